#include "data/StoredBool.h"

#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

namespace {
constexpr int kAbsent = 2;
}  // namespace

void StoredBool::Set(std::string_view key, bool value) {
    SetStored(engine::Engine::Current().Store(), Keys::Bool(key), value);
}

bool StoredBool::Get(std::string_view key) {
    return Get(key, false);
}

bool StoredBool::Get(std::string_view key, bool defaultValue) {
    return GetStored(engine::Engine::Current().Store(), Keys::Bool(key), defaultValue);
}

void StoredBool::SetStored(engine::KeyValueStore& store, std::string_view storedKey, bool value) {
    store.SetInt(storedKey, value ? 1 : 0);
}

bool StoredBool::GetStored(const engine::KeyValueStore& store, std::string_view storedKey,
                           bool defaultValue) {
    const int stored = store.GetInt(storedKey, kAbsent);
    if (stored == kAbsent) return defaultValue;
    return stored == 1;
}

}  // namespace stillframe
