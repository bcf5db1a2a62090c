#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/PictureCache.h"

namespace engine {

// RGBA pixels kept by the engine, rows bottom-up as the classic engines keep them. Drawing
// backends upload a texture again whenever its revision changes.
//
// A deferred texture is a picture read from a file: its size is known on first use, its pixels
// are decoded when something needs them and, once it is in a PictureCache, may be let go and
// decoded again. For drawing it is decoded no larger than it is drawn, so it may hold fewer
// pixels than its size (PixelWidth × PixelHeight); sizes, rects and pixel reads stay in the
// picture's own pixels.
class Texture {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // A deferred texture's size, asked for once, when something first needs it.
    using Measure = std::function<Size()>;
    // A deferred texture's pixels, width × height of them, asked for after its size, again
    // each time they were let go; fewer (none, for a picture that cannot be decoded) leave the
    // rest clear.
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
    // Writes a block; parts outside the texture are dropped. A texture written to keeps its
    // pixels: nothing could decode them again.
    void SetPixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels);
    void SetPixel(int x, int y, uint32_t rgba);
    uint32_t GetPixel(int x, int y) const;
    // Marks the changes as ready to be drawn.
    void Apply() { ++revision_; }
    // Changes also when a deferred texture's pixels are decoded again.
    uint64_t Revision() const { return revision_; }
    // All Width() × Height() of them. Good until the next decode of another picture of the same
    // cache, which may let these go.
    const std::vector<uint32_t>& Pixels() const {
        MakePixels(width_, height_);
        return pixels_;
    }
    // For drawing the whole texture at `width` × `height` pixels: at least that many (its own
    // size at most), PixelWidth() × PixelHeight() of them. Counts as drawn for the cache.
    const std::vector<uint32_t>& PixelsToDraw(int width, int height) const;
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    // Hands the pixels over, leaving the texture clear; for decoders that build one to give.
    std::vector<uint32_t> TakePixels();
    // Whether the size and the pixels exist now (a deferred texture's are made on first use,
    // and may be let go again).
    bool HasSize() const { return !measure_; }
    bool HasPixels() const { return !measure_ && (!decode_ || decoded_); }

    // Keeps the decoded pixels in `cache` from now on; for deferred textures only (others have
    // nothing to decode again), and one cache per texture.
    void UseCache(std::shared_ptr<PictureCache> cache);

private:
    friend class PictureCache;

    // Membership in a cache, which a copy of the texture does not share.
    struct CacheLink {
        std::shared_ptr<PictureCache> cache;
        std::optional<PictureCache::Order::iterator> entry;
        CacheLink() = default;
        CacheLink(const CacheLink&) {}
        CacheLink& operator=(const CacheLink&) { return *this; }
        ~CacheLink() {
            if (cache && entry) cache->Remove(*entry);
        }
    };

    void MakeSize() const {
        if (measure_) RunMeasure();
    }
    // Pixels at least width × height, decoded now if they are not.
    void MakePixels(int width, int height) const {
        MakeSize();
        if (decode_ && (!decoded_ || pixelWidth_ < std::min(width, width_) ||
                        pixelHeight_ < std::min(height, height_))) {
            RunDecode(width, height);
        }
    }
    void RunMeasure() const;
    void RunDecode(int width, int height) const;
    void ReleasePixels() const;
    // Pixels written by code are the texture's own from now on.
    void KeepPixels();
    size_t Area() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    // Known on first use for a deferred texture, hence mutable behind const reads.
    mutable int width_, height_;
    std::string name_;
    mutable std::vector<uint32_t> pixels_;
    mutable int pixelWidth_ = 0, pixelHeight_ = 0;
    mutable bool decoded_ = false;
    mutable Measure measure_;
    mutable Decode decode_;
    mutable uint64_t revision_ = 1;
    mutable CacheLink link_;
};

}  // namespace engine
