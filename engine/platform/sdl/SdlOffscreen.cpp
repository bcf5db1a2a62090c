#include "engine/platform/sdl/SdlOffscreen.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace engine {

SdlOffscreen::SdlOffscreen(Log& log, const std::filesystem::path& fontFile, int width, int height)
    : log_(log), width_(width), height_(height) {
    // RGBA32 keeps the bytes in R, G, B, A order in memory, as PNG wants them.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log_.Error(std::string("Screenshots cannot be drawn: ") + SDL_GetError());
        return;
    }
    drawing_ = std::make_unique<SdlRenderer>(renderer_, fontFile, log_);
}

SdlOffscreen::~SdlOffscreen() {
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreen::Draw(const DrawList& frame) {
    if (!drawing_) return;
    drawing_->Draw(frame, Letterbox::Fit(static_cast<float>(width_), static_cast<float>(height_)));
    SDL_RenderPresent(renderer_);
}

double SdlOffscreen::DrawChanges(const DrawList& frame) {
    if (!drawing_) return 0;
    const auto& changed = drawing_->DrawChanges(
        frame, Letterbox::Fit(static_cast<float>(width_), static_cast<float>(height_)));
    SDL_RenderFlush(renderer_);
    double area = 0;
    for (const SDL_Rect& rect : changed)
        area += static_cast<double>(rect.w) * rect.h;
    return area / (static_cast<double>(width_) * height_);
}

uint32_t SdlOffscreen::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* pixel = static_cast<const Uint8*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x) * 4;
    return static_cast<uint32_t>(pixel[0]) << 24 | static_cast<uint32_t>(pixel[1]) << 16 |
           static_cast<uint32_t>(pixel[2]) << 8 | pixel[3];
}

std::string SdlOffscreen::SavePng(const std::filesystem::path& file) const {
    if (!surface_) return "there is no picture to save";
    std::string problem;
    const auto png = PngFile::Encode(static_cast<const uint8_t*>(surface_->pixels), surface_->w,
                                     surface_->h, surface_->pitch, problem);
    if (!png) return "cannot make the picture: " + problem;
    return WriteOutputFile(file, *png);
}

}  // namespace engine
