#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DrawList.h"

namespace engine {

// A text to lay out in a box. Sizes are in pixels; a box width below 1 is no box: the text
// keeps its size and its lines break only at "\n". A box height below 1 bounds only the width.
struct TextRequest {
    std::string_view text;
    float boxWidth = 0;
    float boxHeight = 0;
    float fontSize = 0;
    float minFontSize = 0;  // the smallest size a text that does not fit may shrink to; 0: none
    float lineHeight = 0;   // from one line to the next at fontSize; 0: the font's own

    // A drawn text's request, in reference pixels; it lives as long as the item.
    static TextRequest Of(const DrawItem& item) {
        return {item.text,     item.rect.width,  item.rect.height,
                item.fontSize, item.minFontSize, item.lineHeight};
    }
};

// How a text sits in its box when drawn: lines split at "\n" and between words where a line
// would be wider than the box, at the largest size down to the smallest that fits.
struct TextFit {
    std::vector<std::string> lines;
    int fontSize = 0;  // the size the lines are drawn at
    float pitch = 0;   // from one line to the next
    float width = 0;   // of the widest line
    float height = 0;  // of the block: lines times pitch
    // False when even at the smallest size a line is wider or the block taller than the box.
    bool fits = true;
};

// Lays texts out with the font that draws them, so a check of the content measures exactly
// what a player sees.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual TextFit Fit(const TextRequest& request) = 0;
};

}  // namespace engine
