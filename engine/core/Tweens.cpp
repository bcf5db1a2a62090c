#include "engine/core/Tweens.h"

#include "engine/core/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Tween& FadeAlpha(CanvasGroup& group, float endAlpha, float duration) {
    // The setters run only while the lifetime is alive, so the raw pointers are safe there.
    CanvasGroup* target = &group;
    return Engine::Current().Tweens().To(
        group.LifetimeToken(), [target] { return target->alpha; },
        [target](float value) { target->alpha = value; }, endAlpha, duration);
}

Tween& MoveLocalY(GameObject& object, float endY, float duration) {
    GameObject* target = &object;
    return Engine::Current().Tweens().To(
        object.LifetimeToken(), [target] { return target->transform.localPosition.y; },
        [target](float value) { target->transform.localPosition.y = value; }, endY, duration);
}

}  // namespace engine
