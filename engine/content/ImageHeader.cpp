#include "engine/content/ImageHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/content/Crc32.h"

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kHeaderLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;

// Plain system calls rather than a stream: levels.json may name thousands of pictures, and
// setting a stream up costs more than reading a header.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Exactly `count` bytes from `offset`, or false.
bool ReadAt(int fd, unsigned char* into, size_t count, uintmax_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        count -= static_cast<size_t>(got);
        offset += static_cast<uintmax_t>(got);
    }
    return true;
}

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// The bit depths each colour type allows; anything else no decoder would take.
bool KnownFormat(unsigned bitDepth, unsigned colorType) {
    switch (colorType) {
        case 0:
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 ||
                   bitDepth == 16;
        case 3:
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:
        case 4:
        case 6:
            return bitDepth == 8 || bitDepth == 16;
        default:
            return false;
    }
}

}  // namespace

std::optional<ImageHeader> ImageHeader::ReadPng(const std::filesystem::path& file) {
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto size = static_cast<uintmax_t>(info.st_size);

    // Signature, then IHDR: length, type, 13 bytes of data, CRC.
    unsigned char start[8 + 8 + kHeaderLength + 4];
    if (!ReadAt(in.fd, start, sizeof start, 0)) return std::nullopt;
    if (std::memcmp(start, kSignature, sizeof kSignature) != 0) return std::nullopt;
    const unsigned char* chunk = start + 8;
    if (BigEndian(chunk) != kHeaderLength || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const unsigned char* data = chunk + 8;
    if (Crc32(chunk + 4, 4 + kHeaderLength) != BigEndian(data + kHeaderLength)) {
        return std::nullopt;
    }
    const uint32_t width = BigEndian(data);
    const uint32_t height = BigEndian(data + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    if (!KnownFormat(data[8], data[9]) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
        return std::nullopt;
    }

    // The chunks after the header must all be there up to the end mark: a file cut short in
    // copying would otherwise pass as a picture and fail only when a decoder meets it.
    uintmax_t offset = sizeof start;
    bool sawData = false;
    while (true) {
        unsigned char head[8];
        if (!ReadAt(in.fd, head, sizeof head, offset)) return std::nullopt;
        const uint32_t length = BigEndian(head);
        if (length > kMaxChunkLength) return std::nullopt;
        const uintmax_t next = offset + 8 + length + 4;
        if (next > size) return std::nullopt;
        if (std::memcmp(head + 4, "IDAT", 4) == 0) sawData = true;
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        offset = next;
    }
    if (!sawData) return std::nullopt;
    return ImageHeader{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
