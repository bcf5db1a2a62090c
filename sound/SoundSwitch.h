#pragma once

#include "engine/core/GameObject.h"

namespace stillframe {

// Shared handlers that belong to no screen.
class SoundSwitch {
public:
    SoundSwitch() = delete;

    // The sound button: flips the switch and gives the button its look, the authored colour
    // while sound is on and the same with alpha lowered by 1 while it is off.
    static void Toggle(engine::GameObject& button);
};

}  // namespace stillframe
