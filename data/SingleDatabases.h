#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Scene.h"

namespace stillframe {

// The controller of the database object "Databases": keeps it across screen loads, and keeps
// it single — a copy made by a later visit of the main menu removes itself at once.
class SingleDatabases : public engine::BehaviourOf<SingleDatabases> {
public:
    static constexpr std::string_view kTypeName = "SingleDatabases";
    static const engine::BehaviourClass& Class();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Controllers that have woken and are not destroyed, this one included.
    static int LiveCount(const engine::Scene& scene);

    bool live_ = false;
};

}  // namespace stillframe
