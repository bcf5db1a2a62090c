#include "screens/PopupAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Tweens.h"

namespace stillframe {

namespace {

// Below the bottom edge of the screen, wherever the panel sits on it.
float OffScreenY() {
    return static_cast<float>(-engine::Engine::Current().ScreenHeight());
}

}  // namespace

const engine::BehaviourClass& PopupAnimation::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<PopupAnimation>()
                                                     .Action("Open", &PopupAnimation::Open)
                                                     .Action("Close", &PopupAnimation::Close);
    return kClass;
}

void PopupAnimation::Awake() {
    popup = FieldHandle("popup");
    if (engine::GameObject* layer = FieldObject("obscure")) {
        if (auto* group = layer->GetComponent<engine::CanvasGroup>()) {
            obscure = group->HandleAs(group);
        } else {
            ReportField("obscure", "names an object without a CanvasGroup");
        }
    }
}

void PopupAnimation::OnEnable() {
    StopAnimation();
    if (engine::CanvasGroup* group = obscure.Get()) {
        group->alpha = 0;
        engine::FadeAlpha(*group, 1, kSeconds);
    }
    if (engine::GameObject* panel = popup.Get()) {
        panel->transform.localPosition = {0, OffScreenY(), 0};
        engine::MoveLocalY(*panel, 0, kSeconds)
            .SetEase(engine::Ease::OutExpo)
            .SetDelay(kSlideDelay);
    }
}

void PopupAnimation::Open() {
    Object().SetActive(true);
}

void PopupAnimation::Close() {
    StopAnimation();
    if (engine::CanvasGroup* group = obscure.Get()) engine::FadeAlpha(*group, 0, kSeconds);
    engine::Handle<engine::GameObject> self = Object().GetHandle();
    auto deactivate = [self] {
        if (engine::GameObject* object = self.Get()) object->SetActive(false);
    };
    if (engine::GameObject* panel = popup.Get()) {
        engine::MoveLocalY(*panel, OffScreenY(), kSeconds)
            .SetEase(engine::Ease::InExpo)
            .OnComplete(deactivate);
    } else {
        deactivate();
    }
}

void PopupAnimation::StopAnimation() {
    engine::Tweener& tweens = engine::Engine::Current().Tweens();
    if (engine::CanvasGroup* group = obscure.Get()) tweens.Kill(group->LifetimeToken());
    if (engine::GameObject* panel = popup.Get()) tweens.Kill(panel->LifetimeToken());
}

}  // namespace stillframe
