#include "engine/store/StoreTable.h"

#include <utility>

namespace engine {

StoreTable::StoreTable(std::string name, int fileTable, std::vector<StoreRow> rows)
    : name_(std::move(name)), fileTable_(fileTable) {
    for (StoreRow& row : rows)
        rows_.insert_or_assign(std::move(row.key), std::move(row.value));
}

bool StoreTable::HasKey(std::string_view key) const {
    return rows_.contains(key);
}

int StoreTable::GetInt(std::string_view key, int defaultValue) const {
    const auto found = rows_.find(key);
    if (found == rows_.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

std::string StoreTable::GetString(std::string_view key) const {
    const auto found = rows_.find(key);
    if (found == rows_.end()) return {};
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

void StoreTable::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void StoreTable::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void StoreTable::Set(std::string_view key, StoreValue value) {
    const auto found = rows_.find(key);
    if (found == rows_.end()) {
        rows_.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
    changed_.emplace(key);
}

void StoreTable::Delete(std::string_view key) {
    const auto found = rows_.find(key);
    if (found == rows_.end()) return;
    rows_.erase(found);
    changed_.emplace(key);
}

std::vector<std::string> StoreTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    for (const auto& [key, value] : rows_)
        keys.push_back(key);
    return keys;
}

}  // namespace engine
