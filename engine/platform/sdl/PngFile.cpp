#include "engine/platform/sdl/PngFile.h"

#include <SDL_endian.h>
#include <png.h>

#include <vector>

namespace engine {

namespace {

// libpng's reason, which names the chunk or the step that failed.
std::string Reason(const png_image& image) {
    return image.message[0] ? image.message : "libpng gives no reason";
}

}  // namespace

std::optional<Texture> PngFile::Decode(std::string_view bytes, std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        problem = Reason(image);
        png_image_free(&image);
        return std::nullopt;
    }
    // Stored so that each pixel, read as one word, is 0xRRGGBBAA.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_ABGR : PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A negative stride puts the bottom row first, as a texture keeps it.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -static_cast<png_int_32>(width * 4),
                               nullptr)) {
        problem = Reason(image);
        png_image_free(&image);
        return std::nullopt;
    }
    return Texture(width, height, std::move(pixels));
}

std::optional<std::string> PngFile::Encode(const uint8_t* pixels, int width, int height, int pitch,
                                           std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, pitch, nullptr)) {
        problem = Reason(image);
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, pitch, nullptr)) {
        problem = Reason(image);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

}  // namespace engine
