#pragma once

#include <string_view>

#include "data/Accessibility.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// A switch of the settings: reduce motion or high contrast, named by the authored field
// "option" ("ReduceMotion" or "HighContrast"). Its face is amber with a tick while on and blue
// and empty while off; the tick is the child "Mark". A tap flips it and stores the choice.
class AccessibilitySwitch : public engine::BehaviourOf<AccessibilitySwitch> {
public:
    static constexpr std::string_view kTypeName = "AccessibilitySwitch";
    static const engine::BehaviourClass& Class();

    static constexpr engine::Color kOnFace{0.949f, 0.694f, 0.204f, 1};
    static constexpr engine::Color kOffFace{0.314f, 0.467f, 0.663f, 1};
    static constexpr std::string_view kMark = "✓";

    void Toggle();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowState();

    AccessibilityOption option_ = AccessibilityOption::ReduceMotion;
};

}  // namespace stillframe
