#pragma once

#include "engine/core/GameObject.h"

namespace stillframe {

// Shared handlers that belong to no screen.
class StaticMethods {
public:
    StaticMethods() = delete;

    // The sound button: flips the switch and gives the button its look, the authored colour
    // while sound is on and the same with alpha lowered by 1 while it is off.
    static void SoundsOnOff(engine::GameObject& button);
};

}  // namespace stillframe
