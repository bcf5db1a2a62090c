#include "engine/platform/sdl/SdlImages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

namespace engine {

std::optional<Texture> SdlImages::Decode(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    // RGBA8888 is packed: each pixel is one 0xRRGGBBAA word, whatever the byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return std::nullopt;
    const int width = surface->w, height = surface->h;
    std::optional<Texture> texture;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
        SDL_LockSurface(surface) == 0) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
        for (int row = 0; row < height; ++row) {
            // The file's top row is the texture's last.
            std::memcpy(&pixels[static_cast<size_t>(height - 1 - row) * width],
                        bytes + static_cast<size_t>(row) * surface->pitch,
                        static_cast<size_t>(width) * sizeof(uint32_t));
        }
        SDL_UnlockSurface(surface);
        texture.emplace(width, height, std::move(pixels));
    }
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace engine
