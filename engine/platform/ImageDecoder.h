#pragma once

#include <filesystem>
#include <optional>

#include "engine/base/Texture.h"

namespace engine {

// Turns an image file into pixels, so a backend without a window can still show real pictures
// in screenshots. Pixels are 0xRRGGBBAA, rows bottom-up, like every Texture.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Nothing when the file cannot be read as an image.
    virtual std::optional<Texture> Decode(const std::filesystem::path& file) = 0;
};

}  // namespace engine
