#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/platform/sdl/PngFile.h"

namespace engine {

// The browser build has SDL2_image with its small built-in decoder, and no libpng.
std::optional<Texture> PngFile::Decode(std::string_view bytes, std::string& problem) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr;
    if (!loaded) {
        problem = IMG_GetError();
        return std::nullopt;
    }
    // RGBA8888 is packed: each pixel is one 0xRRGGBBAA word, whatever the byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface || SDL_LockSurface(surface) != 0) {
        problem = SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    const int width = surface->w, height = surface->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* rows = static_cast<const unsigned char*>(surface->pixels);
    for (int row = 0; row < height; ++row) {
        // The file's top row is the texture's last.
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - row) * width],
                    rows + static_cast<size_t>(row) * surface->pitch,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return Texture(width, height, std::move(pixels));
}

std::optional<std::string> PngFile::Encode(const uint8_t*, int, int, int, std::string& problem) {
    problem = "the browser build saves no pictures";
    return std::nullopt;
}

}  // namespace engine
