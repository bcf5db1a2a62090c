#include "engine/core/InterfaceOrder.h"

#include <algorithm>

#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/GameObject.h"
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

void FindLastUnder(GameObject& object, Vec2 point, GameObject*& found) {
    if (!object.ActiveInHierarchy()) return;
    if (CatchesTaps(object) && object.WorldRect().Contains(point)) found = &object;
    for (const auto& child : object.Children())
        FindLastUnder(*child, point, found);
}

void FindLastScrollUnder(GameObject& object, Vec2 point, ScrollRect*& found) {
    if (!object.ActiveInHierarchy()) return;
    auto* scroll = object.GetComponent<ScrollRect>();
    if (scroll && scroll->Enabled() && object.WorldRect().Contains(point)) found = scroll;
    for (const auto& child : object.Children())
        FindLastScrollUnder(*child, point, found);
}

}  // namespace

bool ModalCanvasShown(const Scene& scene) {
    for (const auto& root : scene.Roots()) {
        if (root->IsDestroyed() || !root->ActiveInHierarchy()) continue;
        const auto* canvas = root->GetComponent<Canvas>();
        if (canvas && canvas->Enabled() && canvas->modal) return true;
    }
    return false;
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    scene.ForEachObject([&](GameObject& object) {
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

GameObject* InterfaceObjectAt(const Scene& scene, Vec2 worldPoint) {
    GameObject* found = nullptr;
    for (Canvas* canvas : CanvasesInDrawOrder(scene))
        FindLastUnder(canvas->Object(), worldPoint, found);
    return found;
}

ScrollRect* ScrollRectAt(const Scene& scene, Vec2 worldPoint) {
    ScrollRect* found = nullptr;
    for (Canvas* canvas : CanvasesInDrawOrder(scene))
        FindLastScrollUnder(canvas->Object(), worldPoint, found);
    return found;
}

}  // namespace engine
