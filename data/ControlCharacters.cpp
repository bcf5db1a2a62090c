#include "data/ControlCharacters.h"

#include <cstdio>

namespace stillframe {

namespace ControlCharacters {

namespace {

// The code point of a control character starting at `at`, and how many bytes it takes; 0
// bytes when none starts there. C1 characters are two bytes in UTF-8: 0xC2, then 0x80-0x9F.
struct Found {
    unsigned codePoint = 0;
    size_t bytes = 0;
};

Found At(std::string_view utf8, size_t at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x20 || byte == 0x7f) return {byte, 1};
    if (byte == 0xc2 && at + 1 < utf8.size()) {
        const auto next = static_cast<unsigned char>(utf8[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return {next, 2};
    }
    return {};
}

std::string Written(unsigned codePoint) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04X", codePoint);
    return text;
}

}  // namespace

std::string First(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (const Found found = At(utf8, i); found.bytes) return Written(found.codePoint);
    }
    return {};
}

std::string Escaped(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Found found = At(utf8, i);
        if (found.bytes) {
            escaped += Written(found.codePoint);
            i += found.bytes;
        } else {
            escaped += utf8[i++];
        }
    }
    return escaped;
}

}  // namespace ControlCharacters

}  // namespace stillframe
