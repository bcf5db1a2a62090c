#include "engine/platform/sdl/SdlImages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// The reason the PNG's header, read from `in`, refuses the file, or "" for one within bounds.
// The decoder reads the same open file afterwards, so the header it checks is the one decoded.
std::string HeaderProblem(SDL_RWops* in) {
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    unsigned char head[24];
    if (SDL_RWread(in, head, 1, sizeof head) != sizeof head ||
        std::memcmp(head, kStart, sizeof kStart) != 0) {
        return "not a PNG file";
    }
    const uint32_t width = BigEndian(head + 16), height = BigEndian(head + 20);
    if (width == 0 || height == 0 || width > SdlImages::kMaxSide || height > SdlImages::kMaxSide) {
        return "its header declares " + std::to_string(width) + " by " + std::to_string(height) +
               " pixels; a side may have 1 to " + std::to_string(SdlImages::kMaxSide);
    }
    if (SDL_RWseek(in, 0, RW_SEEK_SET) != 0) return "cannot be read again after its header";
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
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        problem = std::string("cannot be opened as a picture: ") + SDL_GetError();
        return std::nullopt;
    }
    if (const std::string header = HeaderProblem(in); !header.empty()) {
        SDL_RWclose(in);
        problem = "cannot be decoded as a picture: " + header;
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(in, 1, "PNG");
    if (!loaded) {
        problem = std::string("cannot be decoded as a picture: ") + IMG_GetError();
        return std::nullopt;
    }
    // RGBA8888 is packed: each pixel is one 0xRRGGBBAA word, whatever the byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface || SDL_LockSurface(surface) != 0) {
        problem = std::string("cannot be decoded as a picture: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    const int width = surface->w, height = surface->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int row = 0; row < height; ++row) {
        // The file's top row is the texture's last.
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - row) * width],
                    bytes + static_cast<size_t>(row) * surface->pitch,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return Texture(width, height, std::move(pixels));
}

}  // namespace engine
