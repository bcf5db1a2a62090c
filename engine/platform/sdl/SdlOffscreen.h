#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Log;
class SdlRenderer;

// Draws frames into a picture in memory with SDL's software renderer, exactly as the window
// draws them: for screenshots of headless runs and for tests. Needs no display.
class SdlOffscreen {
public:
    // An empty fontFile means the default font.
    SdlOffscreen(Log& log, const std::filesystem::path& fontFile = {}, int width = 1080,
                 int height = 1920);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // False when the picture could not be made (the reason is on the error log).
    bool Ready() const { return renderer_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The whole frame, as a screenshot shows it.
    void Draw(const DrawList& frame);
    // Only what changed since the frame drawn before, as the window draws frames one after
    // another; the share of the picture drawn again: 0 when nothing changed, 1 when whole.
    double DrawChanges(const DrawList& frame);
    // 0xRRGGBBAA of a pixel, counted from the top left; 0 outside the picture.
    uint32_t PixelAt(int x, int y) const;
    // Writes the picture as a PNG, beside the file first and then renamed into place; "" or why
    // it could not.
    std::string SavePng(const std::filesystem::path& file) const;

private:
    Log& log_;
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
};

}  // namespace engine
