// The plain reading of levels.json against the tree's: a file the plain reader reads through
// must be JSON, and each entry must hold what the parser reads from it, key by key. A file it
// declines is read through the tree by the game, so declining is never a fault here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/LevelEntry.h"
#include "data/PlainLevelReader.h"
#include "engine/base/FileBytes.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Json = nlohmann::json;

const stillframe::FuzzFolder& Folder() {
    static const stillframe::FuzzFolder folder("stillframe-fuzz-plain-levels");
    return folder;
}

void Require(bool holds) {
    if (!holds) std::abort();
}

// The entry holds each key the tree has, as the tree has it, and no other.
void RequireSame(const stillframe::LevelEntry& entry, const Json& tree) {
    namespace Key = stillframe::LevelEntryKeys;
    Require(tree.is_object() && tree.value(Key::kName, Json()) == entry.name);
    size_t keys = 1;
    const auto requireKey = [&](std::string_view key, const auto& read) {
        const auto found = tree.find(key);
        Require(read.has_value() == (found != tree.end()));
        if (read) Require(*found == Json(*read));
        keys += read.has_value();
    };
    for (const Key::TextsKey& texts : Key::kTexts)
        requireKey(texts.key, entry.*texts.entry);
    for (const Key::NumberKey& number : Key::kNumbers)
        requireKey(number.key, entry.*number.entry);
    requireKey(Key::kSolved, entry.solved);
    Require(tree.size() == keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Folder().Write("levels.json", data, size)) return 0;
    std::vector<stillframe::LevelEntry> entries;
    {
        engine::FileBytes bytes(Folder().Path() / "levels.json");
        stillframe::PlainLevelReader reader(bytes);
        for (stillframe::LevelEntry entry; reader.Next(entry);)
            entries.push_back(std::move(entry));
        if (!reader.Complete()) return 0;
    }
    const Json tree = Json::parse(data, data + size, nullptr, false);
    Require(!tree.is_discarded() && tree.is_object() && tree.size() == 1);
    const Json& levels = tree.at("levels");
    Require(levels.is_array() && levels.size() == entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        RequireSame(entries[i], levels[i]);
    return 0;
}
