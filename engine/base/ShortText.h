#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How much of a text that came from outside an error line quotes.
inline constexpr size_t kQuotedCharacters = 60;

// The text in double quotes when it is short; else its first `characters` characters (never
// half of one), "…" and how long the whole is, so a line stays readable whatever was read:
//   "tapp"   or   "xxxxxxxx…" (10485760 bytes)
std::string QuotedPrefix(std::string_view text, size_t characters = kQuotedCharacters);

}  // namespace engine
