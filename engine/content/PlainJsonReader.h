#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FileBytes.h"

namespace engine {

// Reads a JSON text once through, a value at a time, straight into the caller's own fields: no
// tree, and no copy of every token's characters as a general parser keeps for its messages.
//
// It reads the plain JSON that tools and authors write and declines whatever it is not sure of:
// a "\u" escape, a fraction or an exponent, a whole number of more than 18 digits, a byte order
// mark, and every fault. It never says what is wrong: after the first read that fails every read
// fails, and the caller reads the file the thorough way, which tells the fault. An object's keys
// are not checked for repeats; the caller knows its keys.
//
//   PlainJsonReader json(bytes);
//   json.Open('{');
//   while (json.Next()) {
//       json.Key(key);
//       ...  // reads the member's value
//   }
//   if (json.Failed() || !json.AtEnd()) ...  // read the file the thorough way
class PlainJsonReader {
public:
    explicit PlainJsonReader(FileBytes& bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }
    // Opens an object ('{') or a list ('[') as the next value.
    bool Open(char bracket);
    // Moves on to the next member or entry of the innermost open object or list: true when there
    // is one, false at its end, which closes it, and once the reading has failed.
    bool Next();
    // A member's key and the ':' after it.
    bool Key(std::string& out);
    bool Text(std::string& out);
    bool Integer(int64_t& out);
    bool Boolean(bool& out);
    // The first byte of the next value, which tells its kind: '"', '[', '{', 't', 'f', 'n', '-'
    // or a digit; 0 at the end of the file.
    char Peek();
    // Nothing but white space is left after the document's value.
    bool AtEnd();

private:
    bool Fail();
    bool Expect(char byte);
    // The next byte without skipping white space; -1 at the end.
    int PeekByte();
    bool Escape(std::string& out);

    FileBytes& bytes_;
    // The open objects and lists, innermost last: each one's closing bracket, and whether its
    // first member or entry is still to come.
    std::vector<std::pair<char, bool>> open_;
    bool failed_ = false;
};

}  // namespace engine
