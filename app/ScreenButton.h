#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// Loads a screen by index when its button is tapped: the way between the start screens until
// the game's own screens exist.
class ScreenButton : public engine::BehaviourOf<ScreenButton> {
public:
    static constexpr std::string_view kTypeName = "ScreenButton";
    static const engine::BehaviourClass& Class();

    void Load(int screen);
};

}  // namespace stillframe
