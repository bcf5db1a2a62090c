#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks the root of a popup, in the world or in an interface. While one is shown, a tap
// reaches only the topmost of them and what lies inside it: the interface's hit test and the
// world's point query (Engine::WorldColliderAt) see nothing else, and the keys stay with it
// (Engine::InputCaught). Its scene counts the shown ones. A popup inside another closes when
// the outer one is hidden, so closing a popup closes whatever was opened from it.
class Modal : public ComponentOf<Modal> {
public:
    static constexpr std::string_view kTypeName = "Modal";

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
