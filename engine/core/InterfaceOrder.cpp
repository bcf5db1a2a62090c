#include "engine/core/InterfaceOrder.h"

#include <algorithm>
#include <limits>

#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Modal.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollRect.h"
#include "engine/core/UiImage.h"

namespace engine {

namespace {

bool CatchesTaps(const GameObject& object) {
    const auto* image = object.GetComponent<UiImage>();
    const bool target = (image && image->Enabled() && image->raycastTarget) ||
                        object.GetComponent<Button>() != nullptr;
    if (!target || object.transform.size.x <= 0 || object.transform.size.y <= 0) return false;
    for (const GameObject* up = &object; up; up = up->Parent()) {
        const auto* group = up->GetComponent<CanvasGroup>();
        if (group && !group->blocksRaycasts) return false;
    }
    return true;
}

// A walk in draw order that counts only what comes from the popup on, if there is one.
struct TapSearch {
    Vec2 point;
    const GameObject* popup = nullptr;
    bool counting = true;
    GameObject* found = nullptr;
};

void FindLastUnder(GameObject& object, TapSearch& search) {
    if (!object.ActiveInHierarchy()) return;
    if (&object == search.popup) search.counting = true;
    if (search.counting && CatchesTaps(object) && object.WorldRect().Contains(search.point))
        search.found = &object;
    for (const auto& child : object.Children())
        FindLastUnder(*child, search);
}

void FindLastScrollUnder(GameObject& object, Vec2 point, ScrollRect*& found) {
    if (!object.ActiveInHierarchy()) return;
    auto* scroll = object.GetComponent<ScrollRect>();
    if (scroll && scroll->Enabled() && object.WorldRect().Contains(point)) found = scroll;
    for (const auto& child : object.Children())
        FindLastScrollUnder(*child, point, found);
}

bool IsShownModal(const GameObject& object) {
    const auto* modal = object.GetComponent<Modal>();
    return modal && modal->Enabled() && !object.IsDestroyed() && object.ActiveInHierarchy();
}

void FindLastModal(GameObject& object, GameObject*& found) {
    if (!object.ActiveInHierarchy()) return;
    if (IsShownModal(object)) found = &object;
    for (const auto& child : object.Children())
        FindLastModal(*child, found);
}

bool InsideCanvas(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->Parent()) {
        if (up->GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

GameObject* TopModal(const Scene& scene) {
    if (!scene.AnyModalShown()) return nullptr;
    GameObject* found = nullptr;
    for (Canvas* canvas : CanvasesInDrawOrder(scene))
        FindLastModal(canvas->Object(), found);
    if (found) return found;
    float nearestZ = std::numeric_limits<float>::infinity();
    scene.ForEachObjectWithData([&](GameObject& object) {
        if (!IsShownModal(object) || InsideCanvas(object)) return;
        const float z = object.WorldPosition().z;
        if (z < nearestZ) {
            found = &object;
            nearestZ = z;
        }
    });
    return found;
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    scene.ForEachObjectWithData([&](GameObject& object) {
        auto* canvas = object.GetComponent<Canvas>();
        if (!canvas || !object.ActiveInHierarchy()) return;
        for (GameObject* up = object.Parent(); up; up = up->Parent()) {
            if (up->GetComponent<Canvas>()) return;  // nested canvases draw with their parent
        }
        canvases.push_back(canvas);
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->overlay != b->overlay) return !a->overlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

GameObject* InterfaceObjectAt(const Scene& scene, Vec2 worldPoint, const GameObject* popup) {
    TapSearch search{worldPoint, popup, popup == nullptr};
    const bool worldPopup = popup && !InsideCanvas(*popup);
    for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
        // A popup in the world lies over the canvases drawn with the world, under the overlays.
        if (worldPopup && canvas->overlay) search.counting = true;
        FindLastUnder(canvas->Object(), search);
    }
    return search.found;
}

ScrollRect* ScrollRectAt(const Scene& scene, Vec2 worldPoint) {
    ScrollRect* found = nullptr;
    for (Canvas* canvas : CanvasesInDrawOrder(scene))
        FindLastScrollUnder(canvas->Object(), worldPoint, found);
    return found;
}

}  // namespace engine
