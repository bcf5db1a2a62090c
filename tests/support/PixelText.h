#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// An RGBA pixel as eight hex digits, so a failed comparison reads as colours, not integers.
inline std::string Hex(uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", pixel);
    return text;
}

}  // namespace testing_support
