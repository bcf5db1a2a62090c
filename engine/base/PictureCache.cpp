#include "engine/base/PictureCache.h"

#include "engine/base/Texture.h"

namespace engine {

void PictureCache::ReleaseAll() {
    while (!order_.empty())
        order_.back().texture->ReleasePixels();
}

PictureCache::Order::iterator PictureCache::Add(const Texture* texture, size_t bytes) {
    order_.push_front({texture, bytes});
    bytes_ += bytes;
    Trim(texture);
    return order_.begin();
}

void PictureCache::Touch(Order::iterator entry) {
    order_.splice(order_.begin(), order_, entry);
}

void PictureCache::Remove(Order::iterator entry) {
    bytes_ -= entry->bytes;
    order_.erase(entry);
}

void PictureCache::Trim(const Texture* keep) {
    while (bytes_ > bound_ && !order_.empty() && order_.back().texture != keep)
        order_.back().texture->ReleasePixels();
}

}  // namespace engine
