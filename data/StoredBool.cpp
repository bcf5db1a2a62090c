#include "data/StoredBool.h"

#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {
constexpr int kAbsent = 2;
}  // namespace

void StoredBool::Set(std::string_view key, bool value) {
    engine::Engine::Current().Store().SetInt(Keys::Bool(key), value ? 1 : 0);
}

bool StoredBool::Get(std::string_view key) {
    return Get(key, false);
}

bool StoredBool::Get(std::string_view key, bool defaultValue) {
    const int stored = engine::Engine::Current().Store().GetInt(Keys::Bool(key), kAbsent);
    if (stored == kAbsent) return defaultValue;
    return stored == 1;
}

}  // namespace stillframe
