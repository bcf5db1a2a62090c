#include "data/StoredBoolArray.h"

#include "data/Keys.h"
#include "data/StoredBool.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

void StoredBoolArray::Set(std::string_view key, const std::vector<bool>& value) {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    store.SetInt(Keys::BoolArrayLength(key), static_cast<int>(value.size()));
    Keys::StoredBoolArrayElements element(key);
    for (size_t i = 0; i < value.size(); ++i)
        StoredBool::SetStored(store, element(static_cast<int>(i)), value[i]);
}

std::vector<bool> StoredBoolArray::Get(std::string_view key) {
    const int length = engine::Engine::Current().Store().GetInt(Keys::BoolArrayLength(key), 0);
    // The game never writes a negative length; one edited into the file reads as no flags
    // rather than as a size that cannot be allocated.
    if (length <= 0) return {};
    return Get(key, static_cast<size_t>(length));
}

std::vector<bool> StoredBoolArray::Get(std::string_view key, size_t count) {
    const engine::KeyValueStore& store = engine::Engine::Current().Store();
    Keys::StoredBoolArrayElements element(key);
    std::vector<bool> value(count, false);
    for (size_t i = 0; i < count; ++i)
        value[i] = StoredBool::GetStored(store, element(static_cast<int>(i)), false);
    return value;
}

bool StoredBoolArray::HasLength(std::string_view key, size_t count) {
    const int length = engine::Engine::Current().Store().GetInt(Keys::BoolArrayLength(key), -1);
    return length >= 0 && static_cast<size_t>(length) == count;
}

}  // namespace stillframe
