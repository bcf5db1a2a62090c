#include "tests/support/ContrastCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/base/ColorContrast.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Modal.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/UiImage.h"
#include "engine/platform/TextMeasure.h"

namespace testing_support {

namespace {

using engine::Blended;
using engine::Color;
using engine::ContrastRatio;
using engine::DrawItem;
using engine::DrawKind;
using engine::Rect;

// An item laid over a text or control this opaque hides it, as a top bar hides the grid
// scrolled under it; fainter ones, as a locked tile's shade, are blended over both colours.
constexpr float kOpaque = 0.99f;
// Enough texels to find a picture's mean colour under a text without reading every one.
constexpr int kSamplesAcross = 48;

std::string Hex(Color color) {
    auto byte = [](float channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

std::string Ratio(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(ratio * 100) / 100);
    return text;
}

std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return std::nullopt;
    return Rect{left, top, right - left, bottom - top};
}

bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// What an item shows over a part of the screen: its mean colour there and how much of the part
// it covers, from its tint and, for an image, its texels.
struct Paint {
    Color color;
    float alpha;
};

Paint PaintOver(const DrawItem& item, const Rect& part) {
    if (!item.texture) return {item.color, item.color.a};
    const std::optional<Rect> inside = Intersection(item.rect, part);
    if (!inside || !(item.rect.width > 0) || !(item.rect.height > 0)) return {item.color, 0};
    const engine::Texture& texture = *item.texture;
    double sum[4] = {0, 0, 0, 0};
    int samples = 0;
    for (int row = 0; row < kSamplesAcross; ++row) {
        for (int column = 0; column < kSamplesAcross; ++column) {
            const float x = inside->x + (column + 0.5f) * inside->width / kSamplesAcross;
            const float y = inside->y + (row + 0.5f) * inside->height / kSamplesAcross;
            // Texture rows count from the bottom, screen rows from the top.
            const float u = (x - item.rect.x) / item.rect.width;
            const float v = 1 - (y - item.rect.y) / item.rect.height;
            const int tx = static_cast<int>(item.source.x + u * item.source.width);
            const int ty = static_cast<int>(item.source.y + v * item.source.height);
            const uint32_t pixel = texture.GetPixel(tx, ty);
            const double alpha = (pixel & 0xff) / 255.0;
            sum[0] += (pixel >> 24) / 255.0 * alpha;
            sum[1] += ((pixel >> 16) & 0xff) / 255.0 * alpha;
            sum[2] += ((pixel >> 8) & 0xff) / 255.0 * alpha;
            sum[3] += alpha;
            ++samples;
        }
    }
    if (sum[3] <= 0) return {item.color, 0};
    const Color mean{static_cast<float>(sum[0] / sum[3]), static_cast<float>(sum[1] / sum[3]),
                     static_cast<float>(sum[2] / sum[3]), 1};
    return {{item.color.r * mean.r, item.color.g * mean.g, item.color.b * mean.b, 1},
            item.color.a * static_cast<float>(sum[3] / samples)};
}

bool IsWithin(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* at = &object; at; at = at->Parent()) {
        if (at == &root) return true;
    }
    return false;
}

// The popup an object is part of: its nearest ancestor marked as one.
const engine::GameObject* PopupOf(const engine::GameObject& object) {
    for (const engine::GameObject* at = &object; at; at = at->Parent()) {
        if (at->GetComponent<engine::Modal>()) return at;
    }
    return nullptr;
}

// Particles come and go in a moment; nothing is read against them.
bool IsBackground(const DrawItem& item, const engine::Component* source) {
    return item.kind != DrawKind::Text && !dynamic_cast<const engine::ParticleSystem*>(source);
}

class Screen {
public:
    explicit Screen(engine::Engine& engine)
        : list_(engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera(), &sources_)) {
    }

    size_t Size() const { return list_.items.size(); }
    const DrawItem& Item(size_t index) const { return list_.items[index]; }
    const engine::Component* Source(size_t index) const { return sources_[index]; }

    // The colour drawn under `part` before item `index`: the items behind its centre, back to
    // front, each blended over the ones below it.
    Color Under(size_t index, const Rect& part) const {
        Color below = list_.clear;
        const engine::Vec2 centre = part.Center();
        for (size_t i = 0; i < index; ++i) {
            const DrawItem& item = list_.items[i];
            if (!item.rect.Contains(centre)) continue;
            if (IsBackground(item, sources_[i])) {
                const Paint paint = PaintOver(item, part);
                below = Blended(below, paint.color, paint.alpha);
            } else if (engine::IsGlyphUnder(item, list_.items[index])) {
                below = Blended(below, item.color, item.color.a);
            }
        }
        return below;
    }

    // What is laid over `part` after item `index` by others than the item's own object and its
    // children: none when it is hidden, by something opaque or by a popup's shade (what a popup
    // covers is not there to be read), else the faint layers to blend.
    std::optional<std::vector<Paint>> Above(size_t index, const Rect& part) const {
        const engine::GameObject& own = sources_[index]->Object();
        const engine::GameObject* ownPopup = PopupOf(own);
        std::vector<Paint> layers;
        for (size_t i = index + 1; i < list_.items.size(); ++i) {
            const DrawItem& item = list_.items[i];
            if (!IsBackground(item, sources_[i]) || !Holds(item.rect, part)) continue;
            const engine::GameObject& over = sources_[i]->Object();
            if (IsWithin(over, own)) continue;
            const Paint paint = PaintOver(item, part);
            if (paint.alpha <= 0) continue;
            const engine::GameObject* popup = PopupOf(over);
            if (paint.alpha >= kOpaque || (popup && popup != ownPopup && !IsWithin(own, *popup))) {
                return std::nullopt;
            }
            layers.push_back(paint);
        }
        return layers;
    }

private:
    std::vector<const engine::Component*> sources_;
    engine::DrawList list_;
};

Color Through(Color color, const std::vector<Paint>& layers) {
    for (const Paint& layer : layers)
        color = Blended(color, layer.color, layer.alpha);
    return color;
}

bool IsImage(const engine::Component* source) {
    return dynamic_cast<const engine::UiImage*>(source) ||
           dynamic_cast<const engine::MeshRenderer*>(source) ||
           dynamic_cast<const engine::SpriteRenderer*>(source);
}

// An object the player taps: a button that takes taps, or a world collider.
bool IsControl(const engine::GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    if (button && button->Enabled() && button->IsInteractable()) return true;
    const auto* collider = object.GetComponent<engine::BoxCollider2D>();
    return collider && collider->Enabled();
}

bool HasInk(const std::string& text) {
    return text.find_first_not_of(" \n\t") != std::string::npos;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

void ContrastCheck::Check(engine::Engine& engine, std::string_view stop) {
    const Screen screen(engine);

    struct Control {
        size_t index;
        Rect rect;
    };
    std::vector<Control> controls;
    for (size_t i = 0; i < screen.Size(); ++i) {
        const DrawItem& item = screen.Item(i);
        const engine::Component* source = screen.Source(i);
        if (item.kind == DrawKind::Text) {
            if (!HasInk(item.text)) continue;
            Rect part = item.rect;
            // A text without a box is measured over a square of its size about its anchor.
            if (part.width < 1) part = {part.x - item.fontSize / 2, part.y, item.fontSize, 0};
            if (part.height < 1)
                part = {part.x, part.y - item.fontSize / 2, part.width, item.fontSize};
            const auto above = screen.Above(i, part);
            if (!above) continue;
            const Color below = screen.Under(i, part);
            const Color back = Through(below, *above);
            const Color fore = Through(Blended(below, item.color, item.color.a), *above);
            float drawnSize =
                item.rect.width < 1 || item.minFontSize <= 0 ? item.fontSize : item.minFontSize;
            if (measure_ && item.rect.width >= 1) {
                const engine::TextRequest request = engine::TextRequest::Of(item);
                drawnSize = static_cast<float>(measure_->Fit(request).fontSize);
            }
            const double needed = requiredTextRatio_ > 0          ? requiredTextRatio_
                                  : drawnSize >= kLargeTextPixels ? kLargeTextRatio
                                                                  : kTextRatio;
            const double ratio = ContrastRatio(fore, back);
            ++measured_;
            if (ratio < needed) {
                const std::string path = source->Object().Path();
                Report(path + " text", std::string(stop) + ": " + path + " text \"" +
                                           OneLine(item.text) + "\" " + Hex(fore) + " on " +
                                           Hex(back) + ": " + Ratio(ratio) + ", needs " +
                                           Ratio(needed));
            }
        } else if (IsImage(source) && IsControl(source->Object())) {
            controls.push_back({i, item.rect});
        }
    }
    for (const Control& control : controls) {
        // A control holding another one is the backdrop that catches the taps around it.
        const bool backdrop =
            std::any_of(controls.begin(), controls.end(), [&](const Control& other) {
                return &other != &control && control.rect.Contains(other.rect.Center()) &&
                       other.rect.width * other.rect.height <
                           control.rect.width * control.rect.height;
            });
        if (backdrop) continue;
        const auto above = screen.Above(control.index, control.rect);
        if (!above) continue;
        const Color below = screen.Under(control.index, control.rect);
        const Paint paint = PaintOver(screen.Item(control.index), control.rect);
        const Color back = Through(below, *above);
        const Color fore = Through(Blended(below, paint.color, paint.alpha), *above);
        const double ratio = ContrastRatio(fore, back);
        ++measured_;
        if (ratio < kControlRatio) {
            const std::string path = screen.Source(control.index)->Object().Path();
            Report(path + " control", std::string(stop) + ": " + path + " control " + Hex(fore) +
                                          " on " + Hex(back) + ": " + Ratio(ratio) + ", needs " +
                                          Ratio(kControlRatio));
        }
    }
}

void ContrastCheck::Report(const std::string& object, const std::string& line) {
    if (reported_.insert(object).second) faults_.push_back(line);
}

}  // namespace testing_support
