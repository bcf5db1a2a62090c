#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace engine {

// A rectangle of a texture, in pixels from the texture's lower-left corner.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
};

}  // namespace engine
