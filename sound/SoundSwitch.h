#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace stillframe {

// Shared handlers that belong to no screen.
class SoundSwitch {
public:
    SoundSwitch() = delete;

    // The child of the sound button that crosses out its note while sound is off.
    static constexpr std::string_view kOffMark = "OffMark";

    // The sound button: flips the switch and gives the button its look.
    static void Toggle(engine::GameObject& button);
    // The button's look for the switch: the off mark shows while sound is off. The face keeps
    // its authored colour either way, so the button stays plain to see and reads as off by the
    // crossed-out note.
    static void ShowState(engine::GameObject& button, bool soundOn);
};

}  // namespace stillframe
