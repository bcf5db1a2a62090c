#include "engine/core/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Camera.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"

namespace engine {

namespace {

// A line of DejaVu Sans is about 1.17 em high, so a text mesh's line height asks for a font a
// little smaller than itself.
constexpr float kEmPerLine = 0.85f;
constexpr float kDegreesPerRadian = 57.2957795f;

// A transform gone wrong (a zero scale inverted, a tween run wild) must not reach the renderer.
bool Finite(const Rect& rect, float rotation) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height) && std::isfinite(rotation);
}

Color Faded(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// Where a world-space box centred on `centre` lands on the reference screen.
struct Placement {
    Rect rect;
    float rotation = 0;
    float pixelsPerUnitY = 0;  // the transform's vertical scale: reference pixels per local unit
};

Placement Place(const Camera& camera, const Affine2& world, Vec3 centre, Vec2 worldSize) {
    const float unit = camera.UnitsPerReferencePixel();
    const Vec2 screen = camera.WorldToScreen(centre);
    const float width = worldSize.x / unit, height = worldSize.y / unit;
    Placement placement;
    placement.rect = {screen.x - width / 2, screen.y - height / 2, width, height};
    placement.rotation = std::atan2(world.b, world.a) * kDegreesPerRadian;
    placement.pixelsPerUnitY = world.AxisScale().y / unit;
    return placement;
}

// The object's own rect (transform.size) as the camera shows it.
Placement PlaceRect(const Camera& camera, const GameObject& object) {
    const Affine2 world = object.LocalToWorld();
    const Vec2 scale = world.AxisScale();
    return Place(camera, world, world.t,
                 {object.transform.size.x * scale.x, object.transform.size.y * scale.y});
}

bool IsWorldRenderer(const Component& component) {
    return component.As<SpriteRenderer>() || component.As<MeshRenderer>() ||
           component.As<TextMesh>() || component.As<ParticleSystem>();
}

// A plain opaque colour over the whole screen (a full-screen ad's backdrop): nothing drawn
// before it can show. Only a colour counts: a picture may have clear pixels anywhere.
bool CoversScreen(const DrawItem& item, float screenHeight) {
    if (item.kind != DrawKind::Rect || item.rotation != 0 || !(item.color.a >= 1)) return false;
    // A hair of slack for the float arithmetic of a stretched rect's placement, never a pixel.
    constexpr float kSlack = 0.01f;
    const Rect& rect = item.rect;
    return rect.x <= kSlack && rect.y <= kSlack &&
           rect.x + rect.width >= Camera::kReferenceWidth - kSlack &&
           rect.y + rect.height >= screenHeight - kSlack;
}

int SortingOrderOf(const Component& component) {
    if (auto* sprite = component.As<SpriteRenderer>()) return sprite->sortingOrder;
    if (auto* mesh = component.As<MeshRenderer>()) return mesh->sortingOrder;
    if (auto* text = component.As<TextMesh>()) return text->sortingOrder;
    if (auto* canvas = component.As<Canvas>()) return canvas->sortingOrder;
    return 0;
}

// A texture's source rect stretched over the placement, or a plain rect without a texture.
void AddImage(DrawList& list, const Placement& at, std::shared_ptr<const Texture> texture,
              Rect source, Color color) {
    if (!(color.a > 0) || !(at.rect.width > 0) || !(at.rect.height > 0) ||
        !Finite(at.rect, at.rotation)) {
        return;
    }
    DrawItem item;
    item.kind = texture ? DrawKind::Image : DrawKind::Rect;
    item.rect = at.rect;
    item.rotation = at.rotation;
    item.color = color;
    if (texture) {
        item.texture = std::move(texture);
        item.source = source;
    }
    list.items.push_back(std::move(item));
}

void AddText(DrawList& list, const Placement& at, const std::string& text, Color color,
             float fontSize, float minFontSize, float lineHeight, int align) {
    if (text.empty() || !(color.a > 0) || !(fontSize > 0) || !std::isfinite(fontSize) ||
        !Finite(at.rect, at.rotation)) {
        return;
    }
    DrawItem item;
    item.kind = DrawKind::Text;
    item.rect = at.rect;
    item.rotation = at.rotation;
    item.color = color;
    item.text = text;
    item.fontSize = fontSize;
    item.minFontSize = minFontSize;
    item.lineHeight = lineHeight;
    item.align = align;
    list.items.push_back(std::move(item));
}

}  // namespace

DrawList DrawListBuilder::Build(const Scene& scene, const Camera& camera,
                                std::vector<const Component*>* sources) {
    DrawList list;
    camera_ = &camera;
    list_ = &list;
    sources_ = sources;
    if (sources_) sources_->clear();
    treeIndex_ = 0;
    world_.clear();
    overlays_.clear();
    for (const auto& root : scene.Roots())
        Collect(*root, 1, false);

    auto farthestFirst = [](const Piece& a, const Piece& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.treeIndex < b.treeIndex;
    };
    // Stable: two renderers of one object keep their component order.
    std::stable_sort(world_.begin(), world_.end(), farthestFirst);
    for (const Piece& piece : world_)
        EmitWorld(piece);

    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Piece& a, const Piece& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.treeIndex < b.treeIndex;
    });
    for (const Piece& piece : overlays_)
        EmitInterface(piece.component->Object(), piece.alpha);
    DropCovered(camera.referenceHeight);
    list_ = nullptr;
    sources_ = nullptr;
    return list;
}

void DrawListBuilder::DropCovered(float screenHeight) {
    auto& items = list_->items;
    for (size_t i = items.size(); i-- > 0;) {
        if (!CoversScreen(items[i], screenHeight)) continue;
        const auto covered = static_cast<std::ptrdiff_t>(i);
        items.erase(items.begin(), items.begin() + covered);
        if (sources_) sources_->erase(sources_->begin(), sources_->begin() + covered);
        return;
    }
}

void DrawListBuilder::NoteSource(const Component& component, size_t before) {
    if (!sources_) return;
    for (size_t i = before; i < list_->items.size(); ++i)
        sources_->push_back(&component);
}

void DrawListBuilder::Collect(const GameObject& object, float alpha, bool inCanvas) {
    if (!object.ActiveSelf() || object.IsDestroyed() || object.OnlyBehavioursBelow()) return;
    const int treeIndex = treeIndex_++;
    // A canvas applies its own groups again when it draws its tree.
    const float aboveAlpha = alpha;
    for (const auto& component : object.Components()) {
        const auto* group = component->As<CanvasGroup>();
        if (group && group->Enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    // Nothing below a fully faded group can show.
    if (alpha <= 0) return;

    const float z = object.WorldPosition().z;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        const auto* canvas = component->As<Canvas>();
        if (canvas && !inCanvas) {
            // Nested canvases draw with the one above them.
            inCanvas = true;
            Piece piece{canvas, aboveAlpha, z, canvas->sortingOrder, treeIndex};
            (canvas->overlay ? overlays_ : world_).push_back(piece);
        } else if (IsWorldRenderer(*component)) {
            world_.push_back({component.get(), alpha, z, SortingOrderOf(*component), treeIndex});
        }
    }
    for (const auto& child : object.Children())
        Collect(*child, alpha, inCanvas);
}

void DrawListBuilder::EmitWorld(const Piece& piece) {
    const Camera& camera = *camera_;
    DrawList& list = *list_;
    const GameObject& object = piece.component->Object();
    if (piece.component->As<Canvas>()) {
        EmitInterface(object, piece.alpha);
        return;
    }
    const size_t before = list.items.size();
    if (auto* sprite = piece.component->As<SpriteRenderer>()) {
        if (!sprite->sprite || sprite->pixelsPerUnit <= 0) return;
        const Affine2 world = object.LocalToWorld();
        const Vec2 scale = world.AxisScale();
        const Rect source = sprite->sprite->Area();
        const Placement at = Place(camera, world, world.t,
                                   {source.width / sprite->pixelsPerUnit * scale.x,
                                    source.height / sprite->pixelsPerUnit * scale.y});
        AddImage(list, at, sprite->sprite->texture, source, Faded(sprite->color, piece.alpha));
    } else if (auto* mesh = piece.component->As<MeshRenderer>()) {
        const auto& texture = mesh->material.mainTexture;
        const Rect whole = texture ? Rect{0, 0, static_cast<float>(texture->Width()),
                                          static_cast<float>(texture->Height())}
                                   : Rect{};
        AddImage(list, PlaceRect(camera, object), texture, whole,
                 Faded(mesh->material.color, piece.alpha));
    } else if (auto* text = piece.component->As<TextMesh>()) {
        const Affine2 world = object.LocalToWorld();
        const Placement at = Place(camera, world, world.t, {0, 0});
        const float lineHeight = text->characterSize * at.pixelsPerUnitY;
        // No box: a text mesh keeps its size and breaks only at "\n".
        AddText(list, at, text->text, Faded(text->color, piece.alpha), lineHeight * kEmPerLine, 0,
                lineHeight, 1);
    } else if (auto* system = piece.component->As<ParticleSystem>()) {
        const Vec3 origin = object.WorldPosition();
        const float size = system->startSize;
        for (const ParticleSystem::Particle& particle : system->Particles()) {
            const Vec3 centre{origin.x + particle.position.x, origin.y + particle.position.y,
                              origin.z};
            AddImage(list, Place(camera, Affine2{}, centre, {size, size}), nullptr, {},
                     Faded(system->ColorOf(particle), piece.alpha));
        }
    }
    NoteSource(*piece.component, before);
}

void DrawListBuilder::EmitInterface(const GameObject& object, float alpha) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (const auto& component : object.Components()) {
        const auto* group = component->As<CanvasGroup>();
        if (group && group->Enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    if (alpha <= 0) return;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        const size_t before = list_->items.size();
        if (auto* image = component->As<UiImage>()) {
            const bool sprite = image->sprite && image->sprite->texture;
            AddImage(*list_, PlaceRect(*camera_, object), sprite ? image->sprite->texture : nullptr,
                     sprite ? image->sprite->Area() : Rect{}, Faded(image->color, alpha));
        } else if (auto* text = component->As<UiText>()) {
            const Placement at = PlaceRect(*camera_, object);
            // Texts scale with their object, as a popup's do when it grows in.
            AddText(*list_, at, text->text, Faded(text->color, alpha),
                    text->fontSize * at.pixelsPerUnitY,
                    text->SmallestFontSize() * at.pixelsPerUnitY, 0, static_cast<int>(text->align));
        }
        NoteSource(*component, before);
    }
    for (const auto& child : object.Children())
        EmitInterface(*child, alpha);
}

}  // namespace engine
