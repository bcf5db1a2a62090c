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
// under it that catches taps (an image with raycastTarget, or a button), or nullptr. With
// `popup`, only the popup and what is drawn over it count.
GameObject* InterfaceObjectAt(const Scene& scene, Vec2 worldPoint,
                              const GameObject* popup = nullptr);

// The shown popup (Modal) that is on top, or nullptr: an interface one above any in the world,
// as overlays are drawn over it; among interface ones the last drawn, among world ones the
// nearest to the camera (smallest z), as the point query picks.
GameObject* TopModal(const Scene& scene);

// The last drawn shown scroll viewport whose rect holds this world point, or nullptr.
ScrollRect* ScrollRectAt(const Scene& scene, Vec2 worldPoint);

}  // namespace engine
