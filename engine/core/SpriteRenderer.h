#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sprite.h"

namespace engine {

// A sprite in the world, centred on its object; pixelsPerUnit turns the sprite's pixel rect
// into world units.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";
    std::shared_ptr<const Sprite> sprite;
    Color color;
    float pixelsPerUnit = 100;
    int sortingOrder = 0;
};

}  // namespace engine
