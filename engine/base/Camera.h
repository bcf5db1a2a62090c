#pragma once

#include "engine/base/Math.h"

namespace engine {

// The orthographic camera. Pointer positions and drawing are in reference pixels: 1080 wide and
// as high as the screen's shape asks, from 1920 (9:16) to 2520 (9:21); a wider screen keeps
// 9:16 with bars at the sides. The world keeps its width: orthographicSize is half the height
// seen at 9:16, and a taller screen shows more above and below.
struct Camera {
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    static constexpr float kTallestReferenceHeight = 2520;

    Vec3 position{0, 0, -10};
    float orthographicSize = 5;
    float referenceHeight = kReferenceHeight;

    // The reference height for a screen of that shape, in any unit.
    static float ReferenceHeightFor(float width, float height);

    float UnitsPerReferencePixel() const { return orthographicSize * 2 / kReferenceHeight; }
    // How much higher than 9:16 the reference screen is.
    float ExtraHeight() const { return referenceHeight - kReferenceHeight; }
    // Reference pixels (origin top left, y down) to a world point at that distance before the
    // camera.
    Vec3 ScreenToWorld(Vec2 referencePoint, float depth = 10) const;
    Vec2 WorldToScreen(Vec3 world) const;
};

}  // namespace engine
