#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/ImageDecoder.h"

namespace engine {

// Pictures through SDL2_image (PNG, JPEG and the rest it reads), as engine textures: pixels
// 0xRRGGBBAA, rows bottom-up. Needs no display, so the headless run uses it too.
class SdlImages : public ImageDecoder {
public:
    // The largest side a picture may have, as the content rules allow.
    static constexpr int kMaxSide = 8192;

    std::optional<Texture> Decode(const std::filesystem::path& file) override;
};

}  // namespace engine
