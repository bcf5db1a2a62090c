#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreFile.h"

namespace engine {

// A service's own keys, kept beside the prefs in the same file and committed in the same
// per-frame transaction (KeyValueStore::Table). Reads and writes behave as the prefs do; a
// table can also delete a single key, since a service's records come and go one by one.
class StoreTable {
public:
    StoreTable(const StoreTable&) = delete;
    StoreTable& operator=(const StoreTable&) = delete;

    const std::string& Name() const { return name_; }
    bool HasKey(std::string_view key) const;
    // The default also when the key holds a text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // Empty when the key is absent or holds an int.
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    void Delete(std::string_view key);
    // Every key, in byte order.
    std::vector<std::string> Keys() const;
    bool Empty() const { return rows_.empty(); }
    // False when kept in memory only: a refused name, a store without a file, or a file that
    // refused the table.
    bool IsPersistent() const { return fileTable_ >= 0; }

private:
    friend class KeyValueStore;

    StoreTable(std::string name, int fileTable, std::vector<StoreRow> rows);
    void Set(std::string_view key, StoreValue value);

    std::string name_;
    int fileTable_;
    std::map<std::string, StoreValue, std::less<>> rows_;
    // Keys written or deleted since the last commit; whether the key is still in rows_ says
    // which.
    std::set<std::string, std::less<>> changed_;
};

}  // namespace engine
