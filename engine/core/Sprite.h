#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"

namespace engine {

// A rectangle of a texture, in pixels from the texture's lower-left corner.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    // The whole texture, whatever its size turns out to be: a picture's size is read only once
    // it is shown, so `rect` is not known when the sprite is made.
    bool whole = false;

    // The rectangle it shows.
    Rect Area() const {
        if (!whole || !texture) return rect;
        return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
};

}  // namespace engine
