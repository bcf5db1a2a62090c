/*
 * Maps between reference pixels and world units around the camera's centre, with the reference
 * height chosen from the screen's shape.
 */
#include "engine/base/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Camera::ReferenceHeightFor(float width, float height) {
    // A zero, negative or non-finite size falls back to 9:16 before the division below can give
    // infinity or NaN.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        return kReferenceHeight;
    }
    // Whole pixels, so a shape a hair off 9:16 does not leave a sliver of a bar.
    const float followed = std::round(kReferenceWidth * height / width);
    // A 1080 by 2400 screen keeps 2400; 1600 by 1200 comes to 810 and is raised to 1920.
    return std::clamp(followed, kReferenceHeight, kTallestReferenceHeight);
}

Vec3 Camera::ScreenToWorld(Vec2 referencePoint, float depth) const {
    const float unit = UnitsPerReferencePixel();
    return {position.x + (referencePoint.x - kReferenceWidth / 2) * unit,
            position.y + (referenceHeight / 2 - referencePoint.y) * unit, position.z + depth};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const float unit = UnitsPerReferencePixel();
    return {(world.x - position.x) / unit + kReferenceWidth / 2,
            referenceHeight / 2 - (world.y - position.y) / unit};
}

}  // namespace engine
