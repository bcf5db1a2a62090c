#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/Crc32.h"

namespace testing_support {

inline void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// One PNG chunk: length, type, data and its CRC.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    chunk += body;
    AppendBigEndian(
        chunk, engine::Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    return chunk;
}

// A small file whose whole, well-formed header declares width × height pixels of an 8-bit
// palette picture, with a few bytes of image data: a picture bomb when the size is large.
inline std::string PngDeclaring(uint32_t width, uint32_t height) {
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header += std::string("\x08\x03\x00\x00\x00", 5);
    // An empty zlib stream: far fewer bytes than the size asks for.
    const std::string data("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("PLTE", std::string("\x00\x00\x00", 3)) + PngChunk("IDAT", data) +
           PngChunk("IEND", "");
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The PNG with the middle of its first image data chunk overwritten and that chunk's CRC made
// right again: the header and every chunk check out, but the pixels cannot be decoded.
inline std::string WithCorruptPixels(std::string png) {
    const size_t type = png.find("IDAT");
    if (type == std::string::npos || type < 4) return png;
    const auto length =
        static_cast<size_t>((uint8_t(png[type - 4]) << 24) | (uint8_t(png[type - 3]) << 16) |
                            (uint8_t(png[type - 2]) << 8) | uint8_t(png[type - 1]));
    for (size_t i = 2; i < length; ++i)
        png[type + 4 + i] = static_cast<char>(0xff ^ (i * 37));
    const uint32_t crc =
        engine::Crc32(reinterpret_cast<const unsigned char*>(png.data() + type), 4 + length);
    std::string crcBytes;
    AppendBigEndian(crcBytes, crc);
    png.replace(type + 4 + length, 4, crcBytes);
    return png;
}

}  // namespace testing_support
