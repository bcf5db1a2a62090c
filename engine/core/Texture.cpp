#include "engine/core/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgba;
}

std::vector<uint32_t> Texture::GetPixels(int x, int y, int width, int height) const {
    std::vector<uint32_t> block;
    if (width <= 0 || height <= 0) return block;
    block.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            block.push_back(GetPixel(x + column, y + row));
    }
    return block;
}

void Texture::SetPixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0) return;
    const size_t count = std::min(pixels.size(), static_cast<size_t>(width) * height);
    for (size_t i = 0; i < count; ++i) {
        SetPixel(x + static_cast<int>(i % width), y + static_cast<int>(i / width), pixels[i]);
    }
}

}  // namespace engine
