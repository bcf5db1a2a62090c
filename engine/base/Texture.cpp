#include "engine/base/Texture.h"

#include <algorithm>

namespace engine {

namespace {

// The picture shrunk to width × height by averaging the pixels each new one covers, weighted by
// their alpha so that clear pixels lend no colour to an edge. One row of sums at a time: a
// large picture needs no second copy of its size.
std::vector<uint32_t> Shrunk(const std::vector<uint32_t>& from, int fromWidth, int fromHeight,
                             int width, int height) {
    std::vector<uint32_t> to(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<int> columns(static_cast<size_t>(width) + 1);
    for (int x = 0; x <= width; ++x)
        columns[x] = static_cast<int>(static_cast<int64_t>(x) * fromWidth / width);
    std::vector<uint64_t> sums(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const int top = static_cast<int>(static_cast<int64_t>(y) * fromHeight / height);
        const int bottom =
            std::max(top + 1, static_cast<int>(static_cast<int64_t>(y + 1) * fromHeight / height));
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = top; row < bottom; ++row) {
            const uint32_t* line = from.data() + static_cast<size_t>(row) * fromWidth;
            for (int x = 0; x < width; ++x) {
                uint64_t* sum = &sums[static_cast<size_t>(x) * 4];
                const int end = std::max(columns[x] + 1, columns[x + 1]);
                for (int column = columns[x]; column < end; ++column) {
                    const uint32_t pixel = line[column];
                    const uint64_t alpha = pixel & 0xff;
                    sum[0] += (pixel >> 24) * alpha;
                    sum[1] += ((pixel >> 16) & 0xff) * alpha;
                    sum[2] += ((pixel >> 8) & 0xff) * alpha;
                    sum[3] += alpha;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            const uint64_t* sum = &sums[static_cast<size_t>(x) * 4];
            const uint64_t count =
                static_cast<uint64_t>(bottom - top) *
                static_cast<uint64_t>(std::max(columns[x] + 1, columns[x + 1]) - columns[x]);
            uint32_t pixel = static_cast<uint32_t>((sum[3] + count / 2) / count);
            if (sum[3] > 0) {
                for (int channel = 0; channel < 3; ++channel) {
                    const auto value = static_cast<uint32_t>((sum[channel] + sum[3] / 2) / sum[3]);
                    pixel |= value << (24 - 8 * channel);
                }
            }
            to[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    return to;
}

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(Area(), 0),
      pixelWidth_(width_),
      pixelHeight_(height_) {}

Texture::Texture(int width, int height, std::vector<uint32_t> pixels, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(std::move(pixels)),
      pixelWidth_(width_),
      pixelHeight_(height_) {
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

void Texture::UseCache(std::shared_ptr<PictureCache> cache) {
    if (!decode_ || link_.cache || !cache) return;
    link_.cache = std::move(cache);
    if (decoded_) link_.entry = link_.cache->Add(this, pixels_.size() * sizeof(uint32_t));
}

void Texture::RunMeasure() const {
    // Taken first: it may not run twice, even if it reads the texture.
    const Measure measure = std::move(measure_);
    measure_ = nullptr;
    const Size size = measure ? measure() : Size{};
    width_ = std::max(size.width, 0);
    height_ = std::max(size.height, 0);
}

void Texture::RunDecode(int width, int height) const {
    width = std::clamp(width, std::min(width_, 1), width_);
    height = std::clamp(height, std::min(height_, 1), height_);
    if (decoded_) {
        // A picture drawn ever larger, as a popup grows in, is decoded a few times rather than
        // at every frame of its growth.
        width = std::max(width, std::min(width_, pixelWidth_ * 2));
        height = std::max(height, std::min(height_, pixelHeight_ * 2));
    }
    // Out while it runs, so a decoder that reads the texture does not decode it again.
    Decode decode = std::move(decode_);
    decode_ = nullptr;
    std::vector<uint32_t> decoded = decode();
    decode_ = std::move(decode);

    ReleasePixels();
    if (decoded.empty()) {
        // Clear at the smaller size: a picture that cannot be decoded costs next to nothing.
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } else {
        decoded.resize(Area(), 0);
        pixels_ = width == width_ && height == height_
                      ? std::move(decoded)
                      : Shrunk(decoded, width_, height_, width, height);
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    decoded_ = true;
    ++revision_;
    if (link_.cache) link_.entry = link_.cache->Add(this, pixels_.size() * sizeof(uint32_t));
}

void Texture::ReleasePixels() const {
    if (link_.entry) {
        link_.cache->Remove(*link_.entry);
        link_.entry.reset();
    }
    if (!decode_) return;
    std::vector<uint32_t>().swap(pixels_);
    pixelWidth_ = pixelHeight_ = 0;
    decoded_ = false;
}

void Texture::KeepPixels() {
    if (link_.entry) {
        link_.cache->Remove(*link_.entry);
        link_.entry.reset();
    }
    decode_ = nullptr;
}

const std::vector<uint32_t>& Texture::PixelsToDraw(int width, int height) const {
    MakePixels(width, height);
    if (link_.entry) link_.cache->Touch(*link_.entry);
    return pixels_;
}

std::vector<uint32_t> Texture::TakePixels() {
    MakePixels(width_, height_);
    KeepPixels();
    std::vector<uint32_t> taken = std::move(pixels_);
    pixels_.assign(Area(), 0);
    return taken;
}

uint32_t Texture::GetPixel(int x, int y) const {
    MakePixels(width_, height_);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
    MakePixels(width_, height_);
    KeepPixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgba;
}

std::vector<uint32_t> Texture::GetPixels(int x, int y, int width, int height) const {
    std::vector<uint32_t> block;
    if (width <= 0 || height <= 0) return block;
    MakePixels(width_, height_);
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
    MakePixels(width_, height_);
    KeepPixels();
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
