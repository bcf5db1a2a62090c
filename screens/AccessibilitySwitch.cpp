#include "screens/AccessibilitySwitch.h"

#include <string>

#include "data/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "screens/HighContrastTheme.h"

namespace stillframe {

const engine::BehaviourClass& AccessibilitySwitch::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<AccessibilitySwitch>().Action("Toggle",
                                                                 &AccessibilitySwitch::Toggle);
    return kClass;
}

void AccessibilitySwitch::Awake() {
    const std::string option = FieldString("option");
    if (option == "HighContrast") {
        option_ = AccessibilityOption::HighContrast;
    } else if (option != "ReduceMotion") {
        ReportField("option", "is \"" + option + "\"; it should be ReduceMotion or HighContrast");
    }
}

void AccessibilitySwitch::OnEnable() {
    ShowState();
}

void AccessibilitySwitch::Toggle() {
    Accessibility::Set(option_, !Accessibility::IsOn(option_));
    ShowState();
    // The new look shows with this frame, not the next.
    if (option_ == AccessibilityOption::HighContrast && GameSession::HasCurrent()) {
        if (auto* theme = GameSession::Current().Find<HighContrastTheme>()) theme->Refresh();
    }
}

void AccessibilitySwitch::ShowState() {
    const bool on = Accessibility::IsOn(option_);
    if (auto* face = Object().GetComponent<engine::UiImage>())
        face->color = on ? kOnFace : kOffFace;
    engine::GameObject* mark = Object().FindChild("Mark");
    if (auto* text = mark ? mark->GetComponent<engine::UiText>() : nullptr) {
        text->text = on ? std::string(kMark) : std::string();
    }
}

}  // namespace stillframe
