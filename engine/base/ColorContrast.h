#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace engine {

// WCAG 2's relative luminance of a colour, its alpha ignored.
inline double RelativeLuminance(Color color) {
    const auto linear = [](float channel) {
        const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

// From 1 (the same) to 21 (black and white), whichever is the lighter.
inline double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `above` laid at `alpha` over an opaque `below`.
inline Color Blended(Color below, Color above, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return {below.r + (above.r - below.r) * alpha, below.g + (above.g - below.g) * alpha,
            below.b + (above.b - below.b) * alpha, 1};
}

}  // namespace engine
