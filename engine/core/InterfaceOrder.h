#pragma once

#include <functional>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;
class ScrollRect;

// Canvases in the order they are drawn: those drawn with the world first, then the overlays,
// each group by sortingOrder, then tree order.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);

// The interface object that a tap at this world point lands on: the last drawn shown object
// under it that catches taps (an image with raycastTarget, or a button), or nullptr.
GameObject* InterfaceObjectAt(const Scene& scene, Vec2 worldPoint);

// A shown root canvas marked modal.
bool ModalCanvasShown(const Scene& scene);

// The last drawn shown scroll viewport whose rect holds this world point, or nullptr.
ScrollRect* ScrollRectAt(const Scene& scene, Vec2 worldPoint);

}  // namespace engine
