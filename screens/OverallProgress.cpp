#include "screens/OverallProgress.h"

#include <string>

#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"

namespace stillframe {

int OverallProgress::solvedTitles = 0;

const engine::BehaviourClass& OverallProgress::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<OverallProgress>();
    return kClass;
}

void OverallProgress::Start() {
    engine::Engine& engine = engine::Engine::Current();
    solvedTitles = 0;
    if (const engine::GameObject* databases = engine.GetScene().Find(LevelContent::kTemplateName)) {
        for (const auto& level : databases->Children()) {
            const auto* database = level->GetComponent<LevelDatabase>();
            if (!database || level->IsDestroyed()) continue;
            for (const bool solved : database->Solved()) {
                ++titleCount;
                if (solved) ++solvedTitles;
            }
        }
    }
    engine::GameObject* counter = engine.GetScene().Find(kCounterText);
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(solvedTitles) + "/" + std::to_string(titleCount);
    } else {
        engine.GetLog().Error(std::string(kCounterText) + ": the overall counter is missing");
    }
}

}  // namespace stillframe
