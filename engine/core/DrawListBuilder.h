#pragma once

#include <vector>

#include "engine/platform/DrawList.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Scene;
struct Camera;

// Turns the scene into what the screen shows, back to front. The window and the screenshots
// both draw from it, so a screenshot is exactly what a player sees.
//
// World objects (sprites, meshes, text meshes, particles, and canvases that are not overlays,
// each as one piece) are sorted by world z, farthest (largest z) first, then by sortingOrder,
// then in tree order; overlay canvases follow by sortingOrder, then in tree order. Hidden
// objects and disabled components are left out, and canvas groups fade everything below them.
// So is whatever an opaque colour over the whole screen hides.
class DrawListBuilder {
public:
    // `sources`, when given, gets the component each item comes from, item by item, for checks
    // that name what they find.
    DrawList Build(const Scene& scene, const Camera& camera,
                   std::vector<const Component*>* sources = nullptr);

private:
    struct Piece {
        const Component* component;  // a world renderer, or the Canvas of a whole interface
        float alpha;                 // of the canvas groups above it
        float z;
        int sortingOrder;
        int treeIndex;
    };

    void Collect(const GameObject& object, float alpha, bool inCanvas);
    void EmitWorld(const Piece& piece);
    void EmitInterface(const GameObject& object, float alpha);
    // Names `component` as the source of the items added since there were `before` of them.
    void NoteSource(const Component& component, size_t before);
    // Takes out the items under the last one that covers the whole screen with an opaque colour.
    void DropCovered(float screenHeight);

    const Camera* camera_ = nullptr;
    DrawList* list_ = nullptr;
    std::vector<const Component*>* sources_ = nullptr;
    int treeIndex_ = 0;
    std::vector<Piece> world_;
    std::vector<Piece> overlays_;
};

}  // namespace engine
