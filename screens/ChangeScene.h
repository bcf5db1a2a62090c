#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// Put on a button whose only job is to change screens; its binding passes the screen index.
class ChangeScene : public engine::BehaviourOf<ChangeScene> {
public:
    static constexpr std::string_view kTypeName = "ChangeScene";
    static const engine::BehaviourClass& Class();

    void LoadScene(int scene);
};

}  // namespace stillframe
