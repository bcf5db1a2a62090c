#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// The level select screen's overall count: solved titles over all titles of every level.
class OverallProgress : public engine::BehaviourOf<OverallProgress> {
public:
    static constexpr std::string_view kTypeName = "OverallProgress";
    static const engine::BehaviourClass& Class();

    static constexpr std::string_view kCounterText = "LevelSelect/Canvas/TopBox/TotalSolvedWords";

    int titleCount = 0;

protected:
    void Start() override;
};

}  // namespace stillframe
