#pragma once

#include <string_view>

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace stillframe {

// Booleans kept in the store as the integers 1 and 0 under their own prefix; 2 is never
// written, so a read uses it to tell an absent key from a stored false.
class StoredBool {
public:
    StoredBool() = delete;

    static void Set(std::string_view key, bool value);
    static bool Get(std::string_view key);
    // Any stored integer other than 1 and the absent marker reads as false.
    static bool Get(std::string_view key, bool defaultValue);
    // The same under a key that is already Keys::Bool(key), for many in a row.
    static void SetStored(engine::KeyValueStore& store, std::string_view storedKey, bool value);
    static bool GetStored(const engine::KeyValueStore& store, std::string_view storedKey,
                          bool defaultValue);
};

}  // namespace stillframe
