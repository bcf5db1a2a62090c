#include "engine/core/Modal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

bool InsidePopup(const GameObject& object) {
    for (const GameObject* above = object.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<Modal>()) return true;
    }
    return false;
}

}  // namespace

void Modal::OnEnable() {
    if (Scene* scene = Object().GetScene()) scene->CountShownModal(1);
}

void Modal::OnDisable() {
    if (Scene* scene = Object().GetScene()) scene->CountShownModal(-1);
    // A popup opened from another goes when that one goes, hidden with it; left open, it would
    // be back at once the next time the outer one opens.
    GameObject& popup = Object();
    if (popup.ActiveSelf() && !popup.ActiveInHierarchy() && InsidePopup(popup)) {
        popup.SetActive(false);
    }
}

}  // namespace engine
