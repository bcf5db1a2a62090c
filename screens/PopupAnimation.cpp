/*
 * Animates a popup in whenever its object is activated and out when Close is called. OnEnable and
 * Close both stop what is running, then either slide the panel and fade the dimming layer or, with
 * reduced motion, fade both. The object stays active throughout the closing and is switched off by
 * the panel's animation when it completes. Because the opening hangs on activation, Open merely
 * activates the object.
 */
#include "screens/PopupAnimation.h"

#include "data/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/core/Tweens.h"

namespace stillframe {

namespace {

// The panel's own fade, for reduced motion; made on first use, as layouts give panels none.
engine::CanvasGroup& PanelFade(engine::GameObject& panel) {
    // Reusing the group keeps repeated openings from adding a second one, and lets StopAnimation
    // find the fade it has to stop.
    if (auto* group = panel.GetComponent<engine::CanvasGroup>()) return *group;
    return panel.AddComponent<engine::CanvasGroup>();
}

// Below the bottom edge of the screen, wherever the panel sits on it.
float OffScreenY() {
    // A screen 1920 high gives -1920: one full screen height below the panel's resting place at 0.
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
            // Without a dimming layer the handle stays empty and the panel animates alone.
            obscure = group->HandleAs(group);
        } else {
            ReportField("obscure", "names an object without a CanvasGroup");
        }
    }
}

void PopupAnimation::OnEnable() {
    StopAnimation();
    if (Accessibility::ReduceMotion()) {
        FadeIn();
        return;
    }
    if (engine::CanvasGroup* group = obscure.Get()) {
        group->alpha = 0;
        // The dimming runs from 0 to 0.5 s and the slide from 0.1 to 0.6 s, so the background
        // starts to darken before the panel moves.
        engine::FadeAlpha(*group, 1, kSeconds);
    }
    if (engine::GameObject* panel = popup.Get()) {
        // The start position is set right away, not by the tween, because the slide waits 0.1 s
        // and the panel would otherwise show at its old place until then.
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
    if (Accessibility::ReduceMotion()) {
        FadeOut();
        return;
    }
    if (engine::CanvasGroup* group = obscure.Get()) engine::FadeAlpha(*group, 0, kSeconds);
    // The callback runs when the slide ends, and the popup may have been destroyed by then. A
    // handle yields null in that case, where a captured pointer would dangle.
    engine::Handle<engine::GameObject> self = Object().GetHandle();
    auto deactivate = [self] {
        if (engine::GameObject* object = self.Get()) object->SetActive(false);
    };
    if (engine::GameObject* panel = popup.Get()) {
        engine::MoveLocalY(*panel, OffScreenY(), kSeconds)
            .SetEase(engine::Ease::InExpo)
            .OnComplete(deactivate);
    } else {
        // With no panel there is no slide to wait for, so the popup goes at once, without waiting
        // for the dimming layer's fade.
        deactivate();
    }
}

void PopupAnimation::FadeIn() {
    if (engine::CanvasGroup* group = obscure.Get()) {
        group->alpha = 0;
        engine::FadeAlpha(*group, 1, Accessibility::kFadeSeconds);
    }
    if (engine::GameObject* panel = popup.Get()) {
        // An earlier sliding Close leaves the panel below the screen. If reduced motion was turned
        // on since, a fade alone would play out of sight.
        panel->transform.localPosition = {0, 0, 0};
        engine::CanvasGroup& fade = PanelFade(*panel);
        fade.alpha = 0;
        engine::FadeAlpha(fade, 1, Accessibility::kFadeSeconds);
    }
}

void PopupAnimation::FadeOut() {
    engine::Handle<engine::GameObject> self = Object().GetHandle();
    auto deactivate = [self] {
        if (engine::GameObject* object = self.Get()) object->SetActive(false);
    };
    if (engine::CanvasGroup* group = obscure.Get()) {
        engine::FadeAlpha(*group, 0, Accessibility::kFadeSeconds);
    }
    if (engine::GameObject* panel = popup.Get()) {
        // StopAnimation has just set the panel's alpha to 1, so this fade starts from full even
        // when it interrupts an opening. The dimming layer fades from wherever it was.
        engine::FadeAlpha(PanelFade(*panel), 0, Accessibility::kFadeSeconds).OnComplete(deactivate);
    } else {
        deactivate();
    }
}

// Three tokens are needed because the tweens belong to different owners: the dimming fade to its
// group, the slide to the panel object, and the panel's fade to the panel's own group. Looking
// that group up here, not through PanelFade, avoids adding one to panels that never faded.
void PopupAnimation::StopAnimation() {
    engine::Tweener& tweens = engine::Engine::Current().Tweens();
    if (engine::CanvasGroup* group = obscure.Get()) tweens.Kill(group->LifetimeToken());
    if (engine::GameObject* panel = popup.Get()) {
        tweens.Kill(panel->LifetimeToken());
        if (auto* fade = panel->GetComponent<engine::CanvasGroup>()) {
            tweens.Kill(fade->LifetimeToken());
            // A slide after a fade must not stay see-through.
            fade->alpha = 1;
        }
    }
}

}  // namespace stillframe
