#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/CanvasGroup.h"

namespace stillframe {

// The popup animation: each time the popup's object is activated its dimming layer fades in
// and its panel slides up from below the screen; Close plays it backwards and then
// deactivates the popup. Authored fields: "popup" (the panel, {"object": "./Panel"}) and
// "obscure" (the dimming layer, an object with a CanvasGroup). With reduced motion both fade in
// and out instead, in Accessibility::kFadeSeconds.
class PopupAnimation : public engine::BehaviourOf<PopupAnimation> {
public:
    static constexpr std::string_view kTypeName = "PopupAnimation";
    static const engine::BehaviourClass& Class();

    static constexpr float kSeconds = 0.5f;
    static constexpr float kSlideDelay = 0.1f;

    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::CanvasGroup> obscure;

    // Activates the popup, which plays the opening animation; for the controls that open it.
    void Open();
    void Close();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Drops whatever animation still runs, so an opening never fights a closing.
    void StopAnimation();
    void FadeIn();
    void FadeOut();
};

}  // namespace stillframe
