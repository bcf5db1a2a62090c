#pragma once

#include <algorithm>
#include <optional>

#include "engine/base/Camera.h"
#include "engine/base/Math.h"

namespace engine {

// Where the 9:16 game area sits in a window of any shape: as large as fits, centred, with
// black bars on the two other sides.
struct Letterbox {
    float x = 0, y = 0;  // the game area's top-left corner, window pixels
    float scale = 1;     // window pixels per reference pixel

    static Letterbox Fit(float width, float height) {
        const float scale = std::max(
            0.0f, std::min(width / Camera::kReferenceWidth, height / Camera::kReferenceHeight));
        return {(width - Camera::kReferenceWidth * scale) / 2,
                (height - Camera::kReferenceHeight * scale) / 2, scale};
    }
    // A window point in reference pixels; nothing when it lies on a bar.
    std::optional<Vec2> ToReference(Vec2 window) const {
        if (scale <= 0) return std::nullopt;
        const Vec2 point{(window.x - x) / scale, (window.y - y) / scale};
        if (point.x < 0 || point.y < 0 || point.x > Camera::kReferenceWidth ||
            point.y > Camera::kReferenceHeight) {
            return std::nullopt;
        }
        return point;
    }
};

}  // namespace engine
