#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/DrawList.h"

namespace engine {

// A box of output pixels: left and top inside it, right and bottom just past it.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
    bool Empty() const { return right <= left || bottom <= top; }
    int64_t Area() const {
        return Empty() ? 0 : static_cast<int64_t>(right - left) * (bottom - top);
    }
    bool Meets(const PixelBox& other) const { return !Intersection(other).Empty(); }
    bool Holds(const PixelBox& other) const {
        return other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    PixelBox Intersection(const PixelBox& other) const;
    // The smallest box holding both; an empty one adds nothing.
    PixelBox Union(const PixelBox& other) const;
};

// What a frame changes on the screen against the one drawn before it, so that only that is
// drawn again: the pixels of every item that appeared, went or differs in anything that shows
// (where it was and where it is now). Items are paired in order, so one added or taken out does
// not count everything after it as changed. The changed pixels are kept as a few boxes, nearby
// ones merged. Knows nothing of the renderer: it is told where each item's pixels lie.
class FrameDamage {
public:
    // An item's pixels as it is drawn, in the output's pixels.
    using Bounds = std::function<PixelBox(const DrawItem&)>;
    // More boxes than this cost more in drawing the items they share than they save.
    static constexpr size_t kMaxBoxes = 8;
    // Changes over more of the area than this are cheaper drawn whole.
    static constexpr double kWholeShare = 0.6;

    // The next frame is drawn whole: the pixels on the screen are no longer the last frame's.
    void Invalidate() { valid_ = false; }

    // Compares `frame` with the last frame compared, which it then replaces. `area` is the
    // pixels frames draw in: every item is cut to it, and a different one redraws everything.
    void Compare(const DrawList& frame, const PixelBox& area, const Bounds& boundsOf);

    // Whether the frame is to be drawn whole.
    bool Whole() const { return whole_; }
    // The boxes to draw again; none (and not Whole) when the frame shows what the last one did.
    const std::vector<PixelBox>& Boxes() const { return boxes_; }
    // Each item's pixels in the frame last compared, inside the area.
    const std::vector<PixelBox>& ItemBounds() const { return bounds_; }

    // Whether two items draw the same pixels (a texture's revision as it was when compared).
    static bool SameDrawing(const DrawItem& before, uint64_t revisionBefore, const DrawItem& after);

private:
    // For every item of `frame`, the index of the last frame's item it pairs with, or -1.
    void Pair(const DrawList& frame);
    void AddBox(PixelBox box);
    void LimitBoxes();

    bool valid_ = false;
    bool whole_ = true;
    PixelBox area_;
    DrawList last_;
    std::vector<uint64_t> revisions_;  // of each last item's texture, when it was compared
    std::vector<PixelBox> bounds_;
    std::vector<PixelBox> boxes_;
    // Scratch, kept between frames.
    std::vector<int> pairs_;
    std::vector<char> lastPaired_;
    std::vector<uint64_t> hashesBefore_, hashesAfter_;
    std::vector<uint16_t> lengths_;
    std::vector<PixelBox> newBounds_;
};

}  // namespace engine
