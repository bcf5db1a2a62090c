#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA pixels kept by the engine, rows bottom-up as the classic engines keep them. Drawing
// backends upload a texture again whenever its revision changes.
class Texture {
public:
    Texture(int width, int height, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }

    // A block of pixels, row by row from (x, y); parts outside the texture read as clear.
    std::vector<uint32_t> GetPixels(int x, int y, int width, int height) const;
    // Writes a block; parts outside the texture are dropped.
    void SetPixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels);
    void SetPixel(int x, int y, uint32_t rgba);
    uint32_t GetPixel(int x, int y) const;
    // Marks the changes as ready to be drawn.
    void Apply() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

private:
    int width_, height_;
    std::string name_;
    std::vector<uint32_t> pixels_;
    uint64_t revision_ = 1;
};

}  // namespace engine
