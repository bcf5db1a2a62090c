#include "engine/platform/sdl/SdlOffscreenChanges.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace engine {

SdlOffscreenChanges::SdlOffscreenChanges(Log& log, const std::filesystem::path& fontFile, int width,
                                         int height)
    : width_(width), height_(height) {
    // The screenshots' own format, so the two read back alike.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log.Error(std::string("Frames cannot be drawn offscreen: ") + SDL_GetError());
        return;
    }
    drawing_ = std::make_unique<SdlRenderer>(renderer_, fontFile, log);
}

SdlOffscreenChanges::~SdlOffscreenChanges() {
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

double SdlOffscreenChanges::Draw(const DrawList& frame) {
    if (!drawing_) return 0;
    const auto& changed = drawing_->DrawChanges(
        frame, Letterbox::Fit(static_cast<float>(width_), static_cast<float>(height_)));
    SDL_RenderFlush(renderer_);
    double area = 0;
    for (const SDL_Rect& rect : changed)
        area += static_cast<double>(rect.w) * rect.h;
    return area / (static_cast<double>(width_) * height_);
}

uint32_t SdlOffscreenChanges::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* pixel = static_cast<const Uint8*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x) * 4;
    return static_cast<uint32_t>(pixel[0]) << 24 | static_cast<uint32_t>(pixel[1]) << 16 |
           static_cast<uint32_t>(pixel[2]) << 8 | pixel[3];
}

}  // namespace engine
