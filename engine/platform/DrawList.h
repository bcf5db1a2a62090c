#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"

namespace engine {

enum class DrawKind { Rect, Image, Text };

// One thing to draw, in reference pixels (1080 wide, Camera::referenceHeight high, origin top
// left), back to front.
struct DrawItem {
    DrawKind kind = DrawKind::Rect;
    Rect rect;           // x, y of the top-left corner
    float rotation = 0;  // degrees, counter-clockwise, about the rect's centre
    Color color;
    std::shared_ptr<const Texture> texture;
    Rect source;  // pixels of the texture, from its lower-left corner
    std::string text;
    // A text breaks at "\n" and, in a rect that has a width, between words; one that does not
    // fit its rect is drawn at the largest size down to minFontSize that fits (0: fontSize).
    float fontSize = 0;     // reference pixels
    float minFontSize = 0;  // reference pixels
    float lineHeight = 0;   // reference pixels from one line to the next; 0: the font's own
    int align = 1;          // 0 left, 1 centre, 2 right
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

// One large glyph drawn under a smaller text, as a disc under a letter: what the text is read
// against, for the contrast checks and the high-contrast theme alike.
inline bool IsGlyphUnder(const DrawItem& glyph, const DrawItem& text) {
    if (glyph.kind != DrawKind::Text || text.kind != DrawKind::Text) return false;
    const size_t first = glyph.text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    // One character of UTF-8: a lead byte and its continuation bytes.
    size_t end = first + 1;
    while (end < glyph.text.size() && (static_cast<unsigned char>(glyph.text[end]) & 0xc0) == 0x80)
        ++end;
    return glyph.text.find_first_not_of(' ', end) == std::string::npos &&
           glyph.fontSize >= 1.5f * text.fontSize;
}

}  // namespace engine
