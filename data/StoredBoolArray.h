#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace stillframe {

// Boolean arrays in the store: the length under its own key, then one stored boolean per
// element under the array key followed by the index in decimal.
class StoredBoolArray {
public:
    StoredBoolArray() = delete;

    // Never deletes keys: elements beyond a shorter array stay in the store, unread.
    static void Set(std::string_view key, const std::vector<bool>& value);
    // Absent elements read as false; an absent or negative length as an empty array.
    static std::vector<bool> Get(std::string_view key);
    // Exactly `count` elements, absent ones false, whatever the stored length says: the element
    // keys are the player's data, and a damaged length may neither drop them nor set how long
    // the read runs.
    static std::vector<bool> Get(std::string_view key, size_t count);
    // Whether the stored length is exactly `count` (not absent, not a text).
    static bool HasLength(std::string_view key, size_t count);
};

}  // namespace stillframe
