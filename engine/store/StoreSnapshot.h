#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreFile.h"

// The keys a start read before prefs.sqlite opened, with what the file held for each, kept
// beside it so that the next start answers them without SQLite (KeyValueStore::OpenLater).
namespace engine::storesnapshot {

constexpr std::string_view kFileName = "prefs-start.snapshot";

// A key and its value, or no value for a key the file did not hold.
struct Row {
    std::string key;
    std::optional<StoreValue> value;
};

// Every row, or nullopt with why when the file is missing or is not one this wrote whole.
std::optional<std::vector<Row>> Read(const std::filesystem::path& file, std::string& why);
// Written whole or not at all (WriteOutputFile). False with why, one line naming the file, when
// the disk refused.
bool Write(const std::filesystem::path& file, const std::vector<Row>& rows, std::string& why);

}  // namespace engine::storesnapshot
