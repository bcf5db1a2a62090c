/*
 * Fills the level select counter once, at start, with the solved and total title counts of the
 * current levels, as text such as "12/40".
 */
#include "screens/OverallProgress.h"

#include <string>

#include "data/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"

namespace stillframe {

const engine::BehaviourClass& OverallProgress::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<OverallProgress>();
    return kClass;
}

void OverallProgress::Start() {
    engine::Engine& engine = engine::Engine::Current();
    const auto [solvedTitles, titles] = Levels::Current().SolvedAndTotal();
    titleCount = titles;
    engine::GameObject* counter = engine.GetScene().Find(kCounterText);
    // A missing object and an object without a UiText both end as null here, so they share one log
    // line. titleCount is set in either case.
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(solvedTitles) + "/" + std::to_string(titleCount);
    } else {
        engine.GetLog().Error(std::string(kCounterText) + ": the overall counter is missing");
    }
}

}  // namespace stillframe
