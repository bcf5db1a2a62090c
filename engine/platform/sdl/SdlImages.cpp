#include "engine/platform/sdl/SdlImages.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/sdl/PngFile.h"

namespace engine {

namespace {

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// The reason the PNG's header refuses the file, or "" for one within bounds. The decoder reads
// the same bytes afterwards, so the header checked is the one decoded.
std::string HeaderProblem(std::string_view bytes) {
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 24 || std::memcmp(head, kStart, sizeof kStart) != 0) {
        return "not a PNG file";
    }
    const uint32_t width = BigEndian(head + 16), height = BigEndian(head + 20);
    if (width == 0 || height == 0 || width > SdlImages::kMaxSide || height > SdlImages::kMaxSide) {
        return "its header declares " + std::to_string(width) + " by " + std::to_string(height) +
               " pixels; a side may have 1 to " + std::to_string(SdlImages::kMaxSide);
    }
    return {};
}

}  // namespace
std::optional<Texture> SdlImages::Decode(const std::filesystem::path& file) {
    std::string problem;
    std::optional<Texture> texture = Read(file, problem);
    if (!texture) log_->Error(file.string() + ": " + problem);
    return texture;
}

std::string SdlImages::Problem(const std::filesystem::path& file) {
    std::string problem;
    Read(file, problem);
    return problem;
}

std::optional<Texture> SdlImages::Read(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be opened as a picture: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "cannot be read as a picture: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    if (const std::string header = HeaderProblem(bytes); !header.empty()) {
        problem = "cannot be decoded as a picture: " + header;
        return std::nullopt;
    }
    std::optional<Texture> texture = PngFile::Decode(bytes, problem);
    if (!texture) problem = "cannot be decoded as a picture: " + problem;
    return texture;
}

}  // namespace engine
