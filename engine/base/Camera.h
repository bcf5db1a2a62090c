#pragma once

#include "engine/base/Math.h"

namespace engine {

// The orthographic camera: it sees orthographicSize × 2 world units high, in the portrait
// 9:16 shape of the 1080×1920 reference screen that pointer positions are given in.
struct Camera {
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    Vec3 position{0, 0, -10};
    float orthographicSize = 5;

    float UnitsPerReferencePixel() const { return orthographicSize * 2 / kReferenceHeight; }
    // Reference pixels (origin top left, y down) to a world point at that distance before the
    // camera.
    Vec3 ScreenToWorld(Vec2 referencePoint, float depth = 10) const;
    Vec2 WorldToScreen(Vec3 world) const;
};

}  // namespace engine
