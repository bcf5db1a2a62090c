#include "engine/base/Camera.h"

namespace engine {

Vec3 Camera::ScreenToWorld(Vec2 referencePoint, float depth) const {
    const float unit = UnitsPerReferencePixel();
    return {position.x + (referencePoint.x - kReferenceWidth / 2) * unit,
            position.y + (kReferenceHeight / 2 - referencePoint.y) * unit, position.z + depth};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const float unit = UnitsPerReferencePixel();
    return {(world.x - position.x) / unit + kReferenceWidth / 2,
            kReferenceHeight / 2 - (world.y - position.y) / unit};
}

}  // namespace engine
