#pragma once

#include <algorithm>
#include <optional>

#include "engine/base/Camera.h"
#include "engine/base/Math.h"

namespace engine {

// Where the game area sits in a window of any shape: 1080 reference pixels wide and as high as
// the window's shape asks (Camera::ReferenceHeightFor), as large as fits, centred, with black
// bars beside it on a screen wider than 9:16 or above and below one taller than 9:21. Every
// window, screenshot and browser point goes through here.
struct Letterbox {
    float x = 0, y = 0;  // the game area's top-left corner, window pixels
    float scale = 1;     // window pixels per reference pixel
    float referenceHeight = Camera::kReferenceHeight;

    static Letterbox Fit(float width, float height) {
        const float referenceHeight = Camera::ReferenceHeightFor(width, height);
        const float scale =
            std::max(0.0f, std::min(width / Camera::kReferenceWidth, height / referenceHeight));
        return {(width - Camera::kReferenceWidth * scale) / 2,
                (height - referenceHeight * scale) / 2, scale, referenceHeight};
    }
    // A window point in reference pixels; nothing when it lies on a bar.
    std::optional<Vec2> ToReference(Vec2 window) const {
        if (scale <= 0) return std::nullopt;
        const Vec2 point{(window.x - x) / scale, (window.y - y) / scale};
        if (point.x < 0 || point.y < 0 || point.x > Camera::kReferenceWidth ||
            point.y > referenceHeight) {
            return std::nullopt;
        }
        return point;
    }
};

}  // namespace engine
