#include "data/Accessibility.h"

#include <string_view>

#include "data/GameSession.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {

std::string_view KeyOf(AccessibilityOption option) {
    return option == AccessibilityOption::ReduceMotion ? Keys::kReduceMotion : Keys::kHighContrast;
}

bool WishOf(AccessibilityOption option) {
    if (!GameSession::HasCurrent()) return false;
    const PlatformWish& wish = GameSession::Current().Wish();
    return option == AccessibilityOption::ReduceMotion ? wish.reduceMotion : wish.highContrast;
}

}  // namespace

bool Accessibility::IsOn(AccessibilityOption option) {
    if (!engine::Engine::HasCurrent()) return WishOf(option);
    const engine::KeyValueStore& store = engine::Engine::Current().Store();
    const std::string_view key = KeyOf(option);
    if (!store.HasKey(key)) return WishOf(option);
    return store.GetInt(key) == 1;
}

void Accessibility::Set(AccessibilityOption option, bool on) {
    engine::Engine::Current().Store().SetInt(KeyOf(option), on ? 1 : 0);
}

}  // namespace stillframe
