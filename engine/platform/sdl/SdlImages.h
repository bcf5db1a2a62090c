#pragma once

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/ImageDecoder.h"

namespace engine {

// Pictures through SDL2_image, as engine textures: pixels 0xRRGGBBAA, rows bottom-up. Needs no
// display, so the headless run uses it too. Only PNG files are taken, as the content rules say.
class SdlImages : public ImageDecoder {
public:
    // The largest side a picture may have, as the content rules allow.
    static constexpr int kMaxSide = 8192;

    // Each file that cannot be decoded is one error line on `log` naming it; without a log the
    // line goes to the console.
    explicit SdlImages(Log* log = nullptr) : log_(log ? log : &console_) {}

    std::optional<Texture> Decode(const std::filesystem::path& file) override;

private:
    Log console_;
    Log* log_;
};

}  // namespace engine
