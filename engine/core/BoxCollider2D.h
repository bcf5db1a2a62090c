#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

// An axis-aligned box for taps, in the object's local units, scaled with the object.
class BoxCollider2D : public ComponentOf<BoxCollider2D> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider2D";
    Vec2 size{1, 1};
    Vec2 offset;

    Rect WorldBounds() const;
};

}  // namespace engine
