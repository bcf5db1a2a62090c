#include "engine/base/ShortText.h"

namespace engine {

std::string QuotedPrefix(std::string_view text, size_t characters) {
    size_t end = 0;
    for (size_t counted = 0; end < text.size(); ++end) {
        // A UTF-8 continuation byte belongs to the character before it.
        const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts && counted++ == characters) break;
    }
    if (end == text.size()) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, end)) + "…\" (" + std::to_string(text.size()) +
           " bytes)";
}

}  // namespace engine
