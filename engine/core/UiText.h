#pragma once

#include <algorithm>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// An interface text, laid out in its object's rect (canvas units): wrapped between words to
// the rect's width, and shrunk, down to its smallest size, until it fits the rect.
class UiText : public ComponentOf<UiText> {
public:
    static constexpr std::string_view kTypeName = "UiText";
    // A text that names no smallest size may shrink to this part of its size, which still
    // reads as the same kind of label.
    static constexpr float kDefaultMinFontFraction = 0.7f;

    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 40;
    float minFontSize = 0;  // 0: kDefaultMinFontFraction of fontSize
    TextAlign align = TextAlign::Center;

    float SmallestFontSize() const {
        return minFontSize > 0 ? std::min(minFontSize, fontSize)
                               : fontSize * kDefaultMinFontFraction;
    }
};

}  // namespace engine
