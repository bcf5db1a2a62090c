#include "engine/base/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(Area(), 0) {}

Texture::Texture(int width, int height, std::vector<uint32_t> pixels, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(std::move(pixels)) {
    pixels_.resize(Area(), 0);
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::string name, Decode decode) {
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    texture->decode_ = std::move(decode);
    return texture;
}

std::shared_ptr<Texture> Texture::Deferred(std::string name, Measure measure, Decode decode) {
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->measure_ = std::move(measure);
    texture->decode_ = std::move(decode);
    return texture;
}

void Texture::RunMeasure() const {
    // Taken first, as the decoder below: neither may run twice, even if it reads the texture.
    const Measure measure = std::move(measure_);
    measure_ = nullptr;
    const Size size = measure ? measure() : Size{};
    width_ = std::max(size.width, 0);
    height_ = std::max(size.height, 0);
}

void Texture::RunDecode() const {
    const Decode decode = std::move(decode_);
    decode_ = nullptr;
    pixels_ = decode ? decode() : std::vector<uint32_t>();
    pixels_.resize(Area(), 0);
}

std::vector<uint32_t> Texture::TakePixels() {
    MakePixels();
    std::vector<uint32_t> taken = std::move(pixels_);
    pixels_.assign(Area(), 0);
    return taken;
}

uint32_t Texture::GetPixel(int x, int y) const {
    MakePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
    MakePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgba;
}

std::vector<uint32_t> Texture::GetPixels(int x, int y, int width, int height) const {
    std::vector<uint32_t> block;
    if (width <= 0 || height <= 0) return block;
    MakePixels();
    block.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Row by row, only the part that lies inside the texture.
    const int left = std::max(x, 0), right = std::min(x + width, width_);
    for (int row = std::max(y, 0); row < std::min(y + height, height_) && left < right; ++row) {
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(row) * width_ + left, right - left,
                    block.begin() + static_cast<ptrdiff_t>(row - y) * width + (left - x));
    }
    return block;
}

void Texture::SetPixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0) return;
    MakePixels();
    const size_t count = std::min(pixels.size(), static_cast<size_t>(width) * height);
    const int rows = static_cast<int>((count + static_cast<size_t>(width) - 1) / width);
    const int left = std::max(x, 0), right = std::min(x + width, width_);
    for (int row = std::max(y, 0); row < std::min(y + rows, height_) && left < right; ++row) {
        // The last row of the block may be given only in part.
        const size_t rowStart = static_cast<size_t>(row - y) * width;
        const size_t from = rowStart + static_cast<size_t>(left - x);
        if (from >= count) break;
        const size_t length = std::min(static_cast<size_t>(right - left), count - from);
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(from), length,
                    pixels_.begin() + static_cast<ptrdiff_t>(row) * width_ + left);
    }
}

}  // namespace engine
