#include "engine/core/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect BoxCollider2D::WorldBounds() const {
    const Affine2 world = Object().LocalToWorld();
    const Vec3 centre = world.Apply({offset.x, offset.y, 0});
    const Vec2 scale = world.AxisScale();
    const float width = size.x * scale.x, height = size.y * scale.y;
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

}  // namespace engine
