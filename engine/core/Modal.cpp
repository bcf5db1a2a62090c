#include "engine/core/Modal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Modal::OnEnable() {
    if (Scene* scene = Object().GetScene()) scene->CountShownModal(1);
}

void Modal::OnDisable() {
    if (Scene* scene = Object().GetScene()) scene->CountShownModal(-1);
}

}  // namespace engine
