#include "engine/content/Crc32.h"

#include <array>

namespace engine {

uint32_t Crc32(const unsigned char* bytes, size_t count) {
    static const std::array<uint32_t, 256> kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < count; ++i)
        crc = kTable[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

}  // namespace engine
