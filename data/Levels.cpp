#include "data/Levels.h"

#include "data/LevelContent.h"
#include "data/SingleDatabases.h"
#include "engine/core/Engine.h"

namespace stillframe {

Levels::Levels(const engine::Scene& scene) : databases_(scene.Find(LevelContent::kTemplateName)) {}

Levels Levels::Current() {
    return Levels(engine::Engine::Current().GetScene());
}

LevelDatabase* Levels::Find(std::string_view name) const {
    engine::GameObject* level = databases_ ? databases_->FindChild(name) : nullptr;
    return level ? level->GetComponent<LevelDatabase>() : nullptr;
}

bool Levels::Awaited() const {
    const auto* controller = databases_ ? databases_->GetComponent<SingleDatabases>() : nullptr;
    return controller && controller->AwaitsLevels();
}

LevelDatabase* Levels::First() const {
    return Find(LevelContent::kFirstLevel);
}

Levels::Count Levels::SolvedAndTotal() const {
    Count count;
    ForEach([&count](const LevelDatabase& level) {
        for (const bool solved : level.Solved()) {
            if (solved) ++count.solved;
            ++count.total;
        }
    });
    return count;
}

}  // namespace stillframe
