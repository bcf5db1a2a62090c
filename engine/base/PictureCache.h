#pragma once

#include <cstddef>
#include <list>

namespace engine {

class Texture;

// The decoded pixels of pictures read from files, bounded in bytes: when a decode takes the
// total past the bound, the pictures drawn longest ago let their pixels go, and each is decoded
// again when it is next drawn. Textures whose pixels were made or changed by code are never
// here, as nothing could make them again.
class PictureCache {
public:
    // What a phone can spare for pictures: several screens full of stills. The drawing backend
    // keeps one uploaded copy of each picture held here, so the pictures take about twice this.
    static constexpr size_t kBound = size_t{32} << 20;

    explicit PictureCache(size_t bound = kBound) : bound_(bound) {}
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    size_t Bytes() const { return bytes_; }
    size_t Bound() const { return bound_; }
    // Pictures holding pixels now.
    size_t Count() const { return order_.size(); }
    // Takes effect at the next decode.
    void SetBound(size_t bound) { bound_ = bound; }
    // Every picture lets its pixels go (a screen is gone; what the next shows is decoded when
    // drawn).
    void ReleaseAll();

private:
    friend class Texture;
    struct Entry {
        const Texture* texture;
        size_t bytes;
    };
    using Order = std::list<Entry>;  // most recently drawn first

    Order::iterator Add(const Texture* texture, size_t bytes);
    void Touch(Order::iterator entry);
    void Remove(Order::iterator entry);
    // Lets the longest undrawn pictures go until the total is within the bound; `keep`, just
    // decoded to be drawn, stays even when it alone is larger.
    void Trim(const Texture* keep);

    size_t bound_;
    size_t bytes_ = 0;
    Order order_;
};

}  // namespace engine
