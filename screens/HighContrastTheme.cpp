#include "screens/HighContrastTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/Accessibility.h"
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
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"

namespace stillframe {

namespace {

using engine::Blended;
using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::RelativeLuminance;

// One step off pure black and white, which the game sets itself (a language frame's white): a
// colour equal to the theme's is then the theme's own, and a change by the game always shows.
constexpr float kStep = 1 / 255.0f;
constexpr Color kDark{kStep, kStep, kStep, 1};
constexpr Color kLight{1 - kStep, 1 - kStep, 1 - kStep, 1};
constexpr int kSamplesAcross = 4;

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

bool SameTint(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A control keeps its face while it takes no taps (the hint row under a popup), as it does in
// the authored look.
bool IsControl(const engine::GameObject& object) {
    return object.GetComponent<engine::Button>() || object.GetComponent<engine::BoxCollider2D>();
}

// The popup an object is part of, or null.
const engine::GameObject* PopupOf(const engine::GameObject& object) {
    for (const engine::GameObject* at = &object; at; at = at->Parent()) {
        if (at->GetComponent<engine::Modal>()) return at;
    }
    return nullptr;
}

bool InPopup(const engine::GameObject& object) {
    return PopupOf(object) != nullptr;
}

// A see-through shade over a part of a screen, as a locked tile's, would grey the texts under
// it; a popup's own dimming layer stays, as what it covers is not there to be read.
float ThemedAlpha(const engine::Component& component, float alpha, bool light) {
    if (light || alpha <= 0 || alpha >= 0.99f || InPopup(component.Object())) return alpha;
    return 0;
}

// The colour an item lays over the point, and how much of it: its tint, and for a picture the
// mean of its texels around that point.
Color PaintAt(const DrawItem& item, engine::Vec2 point, float& alpha) {
    alpha = item.color.a;
    if (!item.texture || !(item.rect.width > 0) || !(item.rect.height > 0)) return item.color;
    double sum[4] = {0, 0, 0, 0};
    const float spanX = item.rect.width / 4, spanY = item.rect.height / 4;
    for (int row = 0; row < kSamplesAcross; ++row) {
        for (int column = 0; column < kSamplesAcross; ++column) {
            const float x = point.x + ((column + 0.5f) / kSamplesAcross - 0.5f) * spanX;
            const float y = point.y + ((row + 0.5f) / kSamplesAcross - 0.5f) * spanY;
            const float u = std::clamp((x - item.rect.x) / item.rect.width, 0.0f, 0.999f);
            const float v = std::clamp(1 - (y - item.rect.y) / item.rect.height, 0.0f, 0.999f);
            const int tx = static_cast<int>(item.source.x + u * item.source.width);
            const int ty = static_cast<int>(item.source.y + v * item.source.height);
            const uint32_t pixel = item.texture->GetPixel(tx, ty);
            const double texelAlpha = (pixel & 0xff) / 255.0;
            sum[0] += (pixel >> 24) / 255.0 * texelAlpha;
            sum[1] += ((pixel >> 16) & 0xff) / 255.0 * texelAlpha;
            sum[2] += ((pixel >> 8) & 0xff) / 255.0 * texelAlpha;
            sum[3] += texelAlpha;
        }
    }
    if (sum[3] <= 0) {
        alpha = 0;
        return item.color;
    }
    alpha *= static_cast<float>(sum[3] / (kSamplesAcross * kSamplesAcross));
    return {item.color.r * static_cast<float>(sum[0] / sum[3]),
            item.color.g * static_cast<float>(sum[1] / sum[3]),
            item.color.b * static_cast<float>(sum[2] / sum[3]), 1};
}

engine::Vec2 CentreOf(const DrawItem& item) {
    engine::Vec2 centre = item.rect.Center();
    // A text without a box sits on its anchor.
    if (item.rect.width < 1) centre.x = item.rect.x;
    if (item.rect.height < 1) centre.y = item.rect.y;
    return centre;
}

struct Screen {
    std::vector<const engine::Component*> sources;
    engine::DrawList list;
};

Screen Build(engine::Engine& engine) {
    Screen screen;
    screen.list =
        engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera(), &screen.sources);
    return screen;
}

}  // namespace

HighContrastTheme::HighContrastTheme(engine::Engine& engine) : engine_(&engine) {
    serviceId_ = engine.AddService([this] { Refresh(); }, [] { return false; });
}

HighContrastTheme::~HighContrastTheme() {
    engine_->RemoveService(serviceId_);
}

void HighContrastTheme::Refresh() {
    if (Accessibility::HighContrast()) {
        Apply();
    } else if (!entries_.empty()) {
        Restore();
    }
}

HighContrastTheme::Entry& HighContrastTheme::EntryFor(engine::Component& component,
                                                      const Color& color) {
    auto found = entries_.find(&component);
    if (found != entries_.end() && found->second.lifetime.expired()) {
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        Entry entry;
        entry.lifetime = component.LifetimeToken();
        entry.authored = color;
        entry.applied = color;
        found = entries_.emplace(&component, std::move(entry)).first;
    } else if (!SameTint(color, found->second.applied)) {
        found->second.authored = color;
    } else if (color.a != found->second.applied.a) {
        // A fade moves the alpha alone; the authored tint stays.
        found->second.authored.a = color.a;
    }
    return found->second;
}

Color HighContrastTheme::AuthoredTint(const engine::Component& component,
                                      const Color& color) const {
    const auto found = entries_.find(&component);
    if (found == entries_.end() || found->second.lifetime.expired() ||
        !SameTint(color, found->second.applied)) {
        return color;
    }
    return found->second.authored;
}

HighContrastTheme::Entry& HighContrastTheme::Paint(engine::Component& component, Color& color,
                                                   Color themed) {
    Entry& entry = EntryFor(component, color);
    color = themed;
    entry.applied = themed;
    return entry;
}

void HighContrastTheme::Apply() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.lifetime.expired() ? entries_.erase(it) : std::next(it);
    }

    // Faces first: which controls are backdrops (holding another control) needs their rects.
    // The one draw list is kept in step with what is painted, so the texts are judged on it.
    Screen screen = Build(*engine_);
    std::unordered_map<const engine::Component*, std::vector<size_t>> itemsOf;
    for (size_t i = 0; i < screen.sources.size(); ++i)
        itemsOf[screen.sources[i]].push_back(i);
    auto drawnAs = [&](const engine::Component& component, Color before, Color after) {
        const auto found = itemsOf.find(&component);
        if (found == itemsOf.end()) return;
        for (size_t i : found->second) {
            DrawItem& item = screen.list.items[i];
            // What canvas groups above it fade it by.
            const float fade = before.a > 0 ? item.color.a / before.a : 0;
            item.color = WithAlpha(after, after.a * fade);
        }
    };
    {
        struct Face {
            engine::Component* component;
            engine::Rect rect;
            const engine::GameObject* popup;
        };
        std::vector<Face> controls;
        std::vector<engine::Component*> plain;
        for (size_t i = 0; i < screen.list.items.size(); ++i) {
            auto* component = const_cast<engine::Component*>(screen.sources[i]);
            if (!component || screen.list.items[i].kind == DrawKind::Text) continue;
            const bool image = dynamic_cast<engine::UiImage*>(component) ||
                               dynamic_cast<engine::MeshRenderer*>(component) ||
                               dynamic_cast<engine::SpriteRenderer*>(component);
            if (!image) continue;
            if (IsControl(component->Object())) {
                controls.push_back(
                    {component, screen.list.items[i].rect, PopupOf(component->Object())});
            } else {
                plain.push_back(component);
            }
        }
        auto isBackdrop = [&](const Face& face) {
            // Only its own popup's controls count: the screen's lie under it, out of reach.
            return std::any_of(controls.begin(), controls.end(), [&](const Face& other) {
                return &other != &face && other.popup == face.popup &&
                       face.rect.Contains(other.rect.Center()) &&
                       other.rect.width * other.rect.height < face.rect.width * face.rect.height;
            });
        };
        auto paintFace = [&](engine::Component* component, bool light) {
            const Color tone = light ? kLight : kDark;
            if (auto* image = dynamic_cast<engine::UiImage*>(component)) {
                // Pictures keep their own colours.
                if (!image->sprite) {
                    const Color before = image->color;
                    Paint(*image, image->color,
                          WithAlpha(tone, ThemedAlpha(*image, image->color.a, light)));
                    drawnAs(*image, before, image->color);
                }
            } else if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(component)) {
                const Color before = mesh->material.color;
                Paint(*mesh, mesh->material.color,
                      WithAlpha(tone, ThemedAlpha(*mesh, mesh->material.color.a, light)));
                drawnAs(*mesh, before, mesh->material.color);
            } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(component)) {
                if (!light) return;
                const Color before = sprite->color;
                Entry& entry = Paint(*sprite, sprite->color, WithAlpha(kLight, sprite->color.a));
                drawnAs(*sprite, before, sprite->color);
                const auto card = engine_->GetAssets().FindSprite(kSolidCard);
                if (card && sprite->sprite && sprite->sprite != card && !entry.swappedSprite) {
                    entry.authoredSprite = sprite->sprite;
                    entry.authoredPixelsPerUnit = sprite->pixelsPerUnit;
                    entry.swappedSprite = true;
                    // Drawn as wide as the tile it replaces.
                    const float width = sprite->sprite->Area().width;
                    sprite->pixelsPerUnit *= card->Area().width / std::max(width, 1.0f);
                    sprite->sprite = card;
                }
            }
        };
        for (const Face& face : controls)
            paintFace(face.component, !isBackdrop(face));
        // One face of a row that the game marks in a colour of its own (the current language
        // among the nine) would look like the rest once all are white: it is shown inverted,
        // its inner images light as well.
        std::unordered_map<const engine::GameObject*, std::vector<Color>> rows;
        std::vector<std::pair<const engine::GameObject*, Color>> tints;
        for (const Face& face : controls) {
            auto* image = dynamic_cast<engine::UiImage*>(face.component);
            const engine::GameObject* parent = face.component->Object().Parent();
            if (!image || !parent) continue;
            const Color tint = AuthoredTint(*image, image->color);
            rows[parent].push_back(tint);
            tints.emplace_back(&face.component->Object(), tint);
        }
        std::unordered_map<const engine::GameObject*, bool> marked;
        for (const auto& [object, tint] : tints) {
            const std::vector<Color>& row = rows[object->Parent()];
            int same = 0, others = 0;
            Color other{};
            for (const Color& each : row) {
                if (SameTint(each, tint)) {
                    ++same;
                } else if (others == 0 || SameTint(each, other)) {
                    other = each;
                    ++others;
                } else {
                    others = -1000;
                }
            }
            marked[object] = same == 1 && others >= 2;
        }
        for (engine::Component* component : plain) {
            if (dynamic_cast<engine::SpriteRenderer*>(component)) continue;
            const engine::GameObject* parent = component->Object().Parent();
            const auto found = marked.find(parent);
            paintFace(component, found != marked.end() && found->second);
        }
    }

    // Then every text, against what is now under it.
    std::vector<DrawItem>& items = screen.list.items;
    for (size_t index = 0; index < items.size(); ++index) {
        DrawItem& text = items[index];
        auto* component = const_cast<engine::Component*>(screen.sources[index]);
        if (text.kind != DrawKind::Text || !component) continue;
        const engine::Vec2 centre = CentreOf(text);
        Color below = screen.list.clear;
        for (size_t i = 0; i < index; ++i) {
            const DrawItem& item = items[i];
            if (!item.rect.Contains(centre)) continue;
            if (item.kind != DrawKind::Text) {
                if (dynamic_cast<const engine::ParticleSystem*>(screen.sources[i])) continue;
                float alpha = 0;
                const Color paint = PaintAt(item, centre, alpha);
                below = Blended(below, paint, alpha);
            } else if (engine::IsGlyphUnder(item, text)) {
                below = Blended(below, item.color, item.color.a);
            }
        }
        const Color tone = RelativeLuminance(below) > 0.179 ? kDark : kLight;
        if (auto* uiText = dynamic_cast<engine::UiText*>(component)) {
            Paint(*uiText, uiText->color, WithAlpha(tone, uiText->color.a));
        } else if (auto* mesh = dynamic_cast<engine::TextMesh*>(component)) {
            Paint(*mesh, mesh->color, WithAlpha(tone, mesh->color.a));
        }
        // A glyph under a later text is read in its new colour.
        text.color = WithAlpha(tone, text.color.a);
    }
}

void HighContrastTheme::Restore() {
    for (auto& [component, entry] : entries_) {
        if (entry.lifetime.expired()) continue;
        auto* target = const_cast<engine::Component*>(component);
        Color* color = nullptr;
        if (auto* image = dynamic_cast<engine::UiImage*>(target)) color = &image->color;
        if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(target)) color = &mesh->material.color;
        if (auto* uiText = dynamic_cast<engine::UiText*>(target)) color = &uiText->color;
        if (auto* textMesh = dynamic_cast<engine::TextMesh*>(target)) color = &textMesh->color;
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(target)) {
            color = &sprite->color;
            if (entry.swappedSprite) {
                sprite->sprite = entry.authoredSprite;
                sprite->pixelsPerUnit = entry.authoredPixelsPerUnit;
            }
        }
        // A colour the game set since the theme did is the game's own and stays; a fade keeps
        // the alpha it has reached.
        if (color && *color == entry.applied) {
            *color = entry.authored;
        } else if (color && SameTint(*color, entry.applied)) {
            *color = WithAlpha(entry.authored, color->a);
        }
    }
    entries_.clear();
}

}  // namespace stillframe
