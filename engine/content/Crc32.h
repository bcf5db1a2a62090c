#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The CRC-32 that PNG chunks (and zip, and gzip) carry: reflected, polynomial 0xedb88320.
uint32_t Crc32(const unsigned char* bytes, size_t count);

}  // namespace engine
