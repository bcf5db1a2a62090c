#pragma once

#include <string>
#include <string_view>

namespace stillframe {

// Control characters in authored texts: C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to
// U+009F). None of them is drawn as a letter, and echoed to a terminal they move its cursor or
// change its colours, so a fault line writes them as \uXXXX.
namespace ControlCharacters {

// The first one in a UTF-8 text as \uXXXX; "" when there is none.
std::string First(std::string_view utf8);
// The text with every one of them written as \uXXXX.
std::string Escaped(std::string_view utf8);

}  // namespace ControlCharacters

}  // namespace stillframe
