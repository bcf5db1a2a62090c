#include "engine/platform/FrameDamage.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

// Pairing the changed middle of two frames compares every item with every other; past this
// many pairs the middle is counted changed whole, which is what such a frame mostly is anyway.
constexpr size_t kMaxPairings = 1 << 16;
// Two boxes merge when their union adds no more than this many pixels that neither holds:
// one box's overdraw costs less than another pass over the items.
constexpr int64_t kMergeSlack = 48 * 48;

uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// The float's bits as they are (the browser's library has no std::bit_cast).
uint64_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t HashOf(const DrawItem& item, uint64_t revision) {
    uint64_t hash = static_cast<uint64_t>(item.kind);
    for (const float value :
         {item.rect.x, item.rect.y, item.rect.width, item.rect.height, item.rotation, item.color.r,
          item.color.g, item.color.b, item.color.a})
        hash = Mix(hash, Bits(value));
    if (item.texture) {
        hash = Mix(hash, reinterpret_cast<uintptr_t>(item.texture.get()));
        hash = Mix(hash, revision);
        for (const float value :
             {item.source.x, item.source.y, item.source.width, item.source.height})
            hash = Mix(hash, Bits(value));
    }
    if (item.kind == DrawKind::Text) {
        hash = Mix(hash, std::hash<std::string_view>{}(item.text));
        for (const float value : {item.fontSize, item.minFontSize, item.lineHeight})
            hash = Mix(hash, Bits(value));
        hash = Mix(hash, static_cast<uint64_t>(item.align));
    }
    return hash;
}

uint64_t RevisionOf(const DrawItem& item) {
    return item.texture ? item.texture->Revision() : 0;
}

// The pixels that a union of the two adds beyond what either holds.
int64_t Waste(const PixelBox& a, const PixelBox& b) {
    return a.Union(b).Area() - a.Area() - b.Area() + a.Intersection(b).Area();
}

}  // namespace

PixelBox PixelBox::Intersection(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

bool FrameDamage::SameDrawing(const DrawItem& before, uint64_t revisionBefore,
                              const DrawItem& after) {
    if (before.kind != after.kind || before.rect != after.rect ||
        before.rotation != after.rotation || before.color != after.color ||
        before.texture != after.texture) {
        return false;
    }
    if (after.texture &&
        (revisionBefore != after.texture->Revision() || before.source != after.source)) {
        return false;
    }
    if (after.kind != DrawKind::Text) return true;
    return before.text == after.text && before.fontSize == after.fontSize &&
           before.minFontSize == after.minFontSize && before.lineHeight == after.lineHeight &&
           before.align == after.align;
}

void FrameDamage::Pair(const DrawList& frame) {
    const auto& before = last_.items;
    const auto& after = frame.items;
    pairs_.assign(after.size(), -1);
    lastPaired_.assign(before.size(), 0);
    const auto same = [&](size_t i, size_t j) {
        return SameDrawing(before[i], revisions_[i], after[j]);
    };
    // What did not change at either end pairs in place; only the middle needs searching.
    size_t head = 0;
    while (head < before.size() && head < after.size() && same(head, head)) {
        pairs_[head] = static_cast<int>(head);
        lastPaired_[head] = 1;
        ++head;
    }
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           same(before.size() - 1 - tail, after.size() - 1 - tail)) {
        pairs_[after.size() - 1 - tail] = static_cast<int>(before.size() - 1 - tail);
        lastPaired_[before.size() - 1 - tail] = 1;
        ++tail;
    }
    const size_t rows = before.size() - head - tail;
    const size_t columns = after.size() - head - tail;
    if (rows == 0 || columns == 0 || rows * columns > kMaxPairings) return;

    // The longest run of unchanged items in order (a longest common subsequence), by hashes
    // first; a pair is made only of items that are the same.
    hashesBefore_.resize(rows);
    hashesAfter_.resize(columns);
    for (size_t i = 0; i < rows; ++i)
        hashesBefore_[i] = HashOf(before[head + i], revisions_[head + i]);
    for (size_t j = 0; j < columns; ++j)
        hashesAfter_[j] = HashOf(after[head + j], RevisionOf(after[head + j]));
    // lengths_[i][j]: the longest run in the rows from i and the columns from j.
    const size_t width = columns + 1;
    lengths_.assign((rows + 1) * width, 0);
    for (size_t i = rows; i-- > 0;) {
        for (size_t j = columns; j-- > 0;) {
            lengths_[i * width + j] =
                hashesBefore_[i] == hashesAfter_[j]
                    ? static_cast<uint16_t>(lengths_[(i + 1) * width + j + 1] + 1)
                    : std::max(lengths_[(i + 1) * width + j], lengths_[i * width + j + 1]);
        }
    }
    for (size_t i = 0, j = 0; i < rows && j < columns;) {
        if (hashesBefore_[i] == hashesAfter_[j] &&
            lengths_[i * width + j] == lengths_[(i + 1) * width + j + 1] + 1) {
            if (same(head + i, head + j)) {
                pairs_[head + j] = static_cast<int>(head + i);
                lastPaired_[head + i] = 1;
            }
            ++i;
            ++j;
        } else if (lengths_[(i + 1) * width + j] >= lengths_[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

void FrameDamage::AddBox(PixelBox box) {
    if (box.Empty()) return;
    // A box that joins another may now join a third: merge until none is near.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (Waste(boxes_[i], box) <= kMergeSlack) {
                box = box.Union(boxes_[i]);
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                merged = true;
                break;
            }
        }
    }
    boxes_.push_back(box);
}

void FrameDamage::LimitBoxes() {
    while (boxes_.size() > kMaxBoxes) {
        size_t first = 0, second = 1;
        int64_t least = Waste(boxes_[0], boxes_[1]);
        for (size_t i = 0; i < boxes_.size(); ++i) {
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                const int64_t waste = Waste(boxes_[i], boxes_[j]);
                if (waste < least) {
                    least = waste;
                    first = i;
                    second = j;
                }
            }
        }
        const PixelBox merged = boxes_[first].Union(boxes_[second]);
        boxes_[second] = boxes_.back();
        boxes_.pop_back();
        // The merged box may now overlap others.
        boxes_[first] = boxes_.back();
        boxes_.pop_back();
        AddBox(merged);
    }
}

void FrameDamage::Compare(const DrawList& frame, const PixelBox& area, const Bounds& boundsOf) {
    const auto& items = frame.items;
    whole_ = !valid_ || area != area_ || frame.clear != last_.clear;
    boxes_.clear();
    if (whole_) {
        pairs_.assign(items.size(), -1);
        lastPaired_.assign(last_.items.size(), 0);
    } else {
        Pair(frame);
    }
    // An item that did not change lies where it lay.
    newBounds_.resize(items.size());
    for (size_t j = 0; j < items.size(); ++j) {
        if (pairs_[j] >= 0) {
            newBounds_[j] = bounds_[static_cast<size_t>(pairs_[j])];
            continue;
        }
        newBounds_[j] = boundsOf(items[j]).Intersection(area);
        if (!whole_) AddBox(newBounds_[j]);
    }
    if (!whole_) {
        for (size_t i = 0; i < last_.items.size(); ++i) {
            if (!lastPaired_[i]) AddBox(bounds_[i]);
        }
        LimitBoxes();
        int64_t changed = 0;
        for (const PixelBox& box : boxes_)
            changed += box.Area();
        whole_ = static_cast<double>(changed) > kWholeShare * static_cast<double>(area.Area());
    }
    if (whole_) boxes_.assign(1, area);

    bounds_.swap(newBounds_);
    last_ = frame;
    revisions_.resize(items.size());
    for (size_t j = 0; j < items.size(); ++j)
        revisions_[j] = RevisionOf(items[j]);
    area_ = area;
    valid_ = true;
}

}  // namespace engine
