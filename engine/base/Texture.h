#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// RGBA pixels kept by the engine, rows bottom-up as the classic engines keep them. Drawing
// backends upload a texture again whenever its revision changes.
class Texture {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // A deferred texture's size, asked for once, when something first needs it.
    using Measure = std::function<Size()>;
    // A deferred texture's pixels, width × height of them, asked for once after its size; fewer
    // (none, for a picture that cannot be decoded) leave the rest clear.
    using Decode = std::function<std::vector<uint32_t>()>;

    Texture(int width, int height, std::string name = {});
    // Takes the pixels as they are, padded clear or cut to width × height.
    Texture(int width, int height, std::vector<uint32_t> pixels, std::string name = {});
    // A texture whose pixels are made when something first reads or writes them: pictures are
    // loaded at start, but only those shown cost memory and decoding time.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::string name,
                                             Decode decode);
    // The same when even the size waits: thousands of pictures cost no file reads at start.
    static std::shared_ptr<Texture> Deferred(std::string name, Measure measure, Decode decode);

    int Width() const {
        MakeSize();
        return width_;
    }
    int Height() const {
        MakeSize();
        return height_;
    }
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
    const std::vector<uint32_t>& Pixels() const {
        MakePixels();
        return pixels_;
    }
    // Hands the pixels over, leaving the texture clear; for decoders that build one to give.
    std::vector<uint32_t> TakePixels();
    // Whether the size and the pixels exist yet (a deferred texture's are made on first use).
    bool HasSize() const { return !measure_; }
    bool HasPixels() const { return !measure_ && !decode_; }

private:
    void MakeSize() const {
        if (measure_) RunMeasure();
    }
    void MakePixels() const {
        MakeSize();
        if (decode_) RunDecode();
    }
    void RunMeasure() const;
    void RunDecode() const;
    size_t Area() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    // Known on first use for a deferred texture, hence mutable behind const reads.
    mutable int width_, height_;
    std::string name_;
    mutable std::vector<uint32_t> pixels_;
    mutable Measure measure_;
    mutable Decode decode_;
    uint64_t revision_ = 1;
};

}  // namespace engine
