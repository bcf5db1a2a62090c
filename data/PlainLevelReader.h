#pragma once

#include <cstdint>
#include <string>

#include "data/LevelEntry.h"
#include "engine/base/FileBytes.h"
#include "engine/content/PlainJsonReader.h"

namespace stillframe {

// Reads levels.json as it is read from the file, one level's entry at a time, straight into a
// LevelEntry: a document {"levels": [ENTRY, ...]} and nothing else. It declines, telling nothing,
// whatever the plain JSON reader declines, and an entry with a key it does not know, a key twice,
// a value of the wrong kind, a name that cannot name an object or a number out of its range;
// the file is then read through its tree, which tells each fault.
//
//   PlainLevelReader levels(bytes);
//   LevelEntry entry;
//   while (levels.Next(entry)) ...
//   if (!levels.Complete()) ...  // read the file the thorough way
class PlainLevelReader {
public:
    explicit PlainLevelReader(engine::FileBytes& bytes);

    // The next entry; false after the last one, and when the reading declines.
    bool Next(LevelEntry& entry);
    // After the last entry: the whole file was read and held nothing else.
    bool Complete();

private:
    bool Decline();
    bool ReadEntry(LevelEntry& entry);
    bool ReadMember(LevelEntry& entry, uint32_t& seen);
    bool ReadTexts(LevelEntry::Texts& out);
    bool ReadFlags(std::vector<bool>& out);

    engine::PlainJsonReader json_;
    std::string key_;
    bool declined_ = false;
};

}  // namespace stillframe
