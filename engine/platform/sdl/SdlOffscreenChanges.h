#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/platform/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Log;
class SdlRenderer;

// Frames drawn into a picture in memory with SDL's software renderer as the window draws them
// one after another: only what changed since the frame before. For tests that hold it against
// SdlOffscreen's whole drawing of the same frame. Needs no display.
class SdlOffscreenChanges {
public:
    // An empty fontFile means the default font.
    SdlOffscreenChanges(Log& log, const std::filesystem::path& fontFile = {}, int width = 1080,
                        int height = 1920);
    ~SdlOffscreenChanges();
    SdlOffscreenChanges(const SdlOffscreenChanges&) = delete;
    SdlOffscreenChanges& operator=(const SdlOffscreenChanges&) = delete;

    bool Ready() const { return renderer_ != nullptr; }
    // The share of the picture this frame drew again: 0 when nothing changed, 1 when whole.
    double Draw(const DrawList& frame);
    // 0xRRGGBBAA of a pixel, counted from the top left; 0 outside the picture.
    uint32_t PixelAt(int x, int y) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
};

}  // namespace engine
