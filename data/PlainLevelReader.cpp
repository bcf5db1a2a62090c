#include "data/PlainLevelReader.h"

#include "data/LevelChecks.h"
#include "engine/content/LayoutReader.h"

namespace stillframe {

namespace {

constexpr std::string_view kLevelsKey = "levels";

// An entry's keys by bit, to find one read twice: the name, the flags, the lists of texts, then
// the numbers.
constexpr uint32_t kNameBit = 1u << 0;
constexpr uint32_t kSolvedBit = 1u << 1;
constexpr int kFirstTextsBit = 2;
constexpr int kFirstNumberBit = kFirstTextsBit + std::size(LevelEntryKeys::kTexts);

// Marks the key's bit; false when it was marked already.
bool FirstTime(uint32_t& seen, uint32_t bit) {
    if (seen & bit) return false;
    seen |= bit;
    return true;
}

}  // namespace

PlainLevelReader::PlainLevelReader(engine::FileBytes& bytes) : json_(bytes) {
    const bool opened =
        json_.Open('{') && json_.Next() && json_.Key(key_) && key_ == kLevelsKey && json_.Open('[');
    if (!opened) Decline();
}

bool PlainLevelReader::Decline() {
    declined_ = true;
    return false;
}

bool PlainLevelReader::Next(LevelEntry& entry) {
    if (declined_ || !json_.Next()) return false;
    return ReadEntry(entry) || Decline();
}

bool PlainLevelReader::Complete() {
    if (declined_ || json_.Failed()) return false;
    const bool anotherKey = json_.Next();
    return !anotherKey && json_.AtEnd();
}

bool PlainLevelReader::ReadEntry(LevelEntry& entry) {
    entry = LevelEntry{};
    if (!json_.Open('{')) return false;
    uint32_t seen = 0;
    while (json_.Next()) {
        if (!json_.Key(key_) || !ReadMember(entry, seen)) return false;
    }
    return !json_.Failed() && !entry.name.empty();
}

bool PlainLevelReader::ReadMember(LevelEntry& entry, uint32_t& seen) {
    if (key_ == LevelEntryKeys::kName) {
        return FirstTime(seen, kNameBit) && json_.Text(entry.name) &&
               engine::ObjectNameProblem(entry.name).empty();
    }
    if (key_ == LevelEntryKeys::kSolved) {
        return FirstTime(seen, kSolvedBit) && ReadFlags(entry.solved.emplace());
    }
    int bit = kFirstTextsBit;
    for (const LevelEntryKeys::TextsKey& texts : LevelEntryKeys::kTexts) {
        if (key_ == texts.key) {
            return FirstTime(seen, 1u << bit) && ReadTexts((entry.*texts.entry).emplace());
        }
        ++bit;
    }
    bit = kFirstNumberBit;
    for (const LevelEntryKeys::NumberKey& number : LevelEntryKeys::kNumbers) {
        if (key_ == number.key) {
            const LevelChecks::NumberRange range = LevelChecks::RangeOf(number.key);
            int64_t value = 0;
            if (!FirstTime(seen, 1u << bit) || !json_.Integer(value) || value < range.min ||
                value > range.max) {
                return false;
            }
            entry.*number.entry = static_cast<int>(value);
            return true;
        }
        ++bit;
    }
    return false;
}

bool PlainLevelReader::ReadTexts(LevelEntry::Texts& out) {
    if (!json_.Open('[')) return false;
    while (json_.Next()) {
        if (!json_.Text(out.emplace_back())) return false;
    }
    return !json_.Failed();
}

bool PlainLevelReader::ReadFlags(std::vector<bool>& out) {
    if (!json_.Open('[')) return false;
    bool flag = false;
    while (json_.Next()) {
        if (!json_.Boolean(flag)) return false;
        out.push_back(flag);
    }
    return !json_.Failed();
}

}  // namespace stillframe
