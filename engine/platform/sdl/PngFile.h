#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Texture.h"

namespace engine {

// PNG decoding and encoding, whole in memory. Natively through libpng, which the font library
// loads anyway, so pictures bring no library of their own; in the browser through SDL2_image.
class PngFile {
public:
    // The picture as a texture (0xRRGGBBAA words, rows bottom-up), or nothing with the reason in
    // `problem`. Every row is decoded and checked, so damaged pixel data is refused.
    static std::optional<Texture> Decode(std::string_view bytes, std::string& problem);
    // A PNG of `width` by `height` pixels whose bytes are R, G, B, A in memory, top row first,
    // `pitch` bytes a row; nothing with the reason in `problem`.
    static std::optional<std::string> Encode(const uint8_t* pixels, int width, int height,
                                             int pitch, std::string& problem);
};

}  // namespace engine
