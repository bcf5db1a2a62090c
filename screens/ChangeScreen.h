#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// Put on a button whose only job is to change screens; its binding passes the screen index.
class ChangeScreen : public engine::BehaviourOf<ChangeScreen> {
public:
    static constexpr std::string_view kTypeName = "ChangeScreen";
    static const engine::BehaviourClass& Class();

    void Load(int screen);
};

}  // namespace stillframe
