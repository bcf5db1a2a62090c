#include "screens/OverallProgress.h"

#include <string>

#include "data/LevelContent.h"
#include "data/LevelDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"

namespace stillframe {

int OverallProgress::totalSolvedWords = 0;

const engine::BehaviourClass& OverallProgress::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<OverallProgress>();
    return kClass;
}

void OverallProgress::Start() {
    engine::Engine& engine = engine::Engine::Current();
    totalSolvedWords = 0;
    if (const engine::GameObject* databases = engine.GetScene().Find(LevelContent::kTemplateName)) {
        for (const auto& level : databases->Children()) {
            const auto* database = level->GetComponent<LevelDatabase>();
            if (!database || level->IsDestroyed()) continue;
            for (const bool solved : database->Solved()) {
                ++totalWords;
                if (solved) ++totalSolvedWords;
            }
        }
    }
    engine::GameObject* counter = engine.GetScene().Find(kCounterText);
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(totalSolvedWords) + "/" + std::to_string(totalWords);
    } else {
        engine.GetLog().Error(std::string(kCounterText) + ": the overall counter is missing");
    }
}

}  // namespace stillframe
