#pragma once

#include <string_view>

#include "data/LevelDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace stillframe {

// The level databases of the run, in the order the level select shows them: the levels under
// the live database object "Databases". A view over the scene, cheap to make wherever it is
// needed; it keeps nothing across frames, so hold a handle, never a Levels.
//
//   if (const LevelDatabase* level = Levels::Current().Find(name)) ...
//   const auto [solved, total] = Levels::Current().SolvedAndTotal();
class Levels {
public:
    explicit Levels(const engine::Scene& scene);
    // Over the current engine's scene.
    static Levels Current();

    // The database object itself, or null before the main menu has placed it.
    engine::GameObject* Object() const { return databases_; }
    // Placed, but its levels are not read yet (they are once the main menu is on the screen).
    bool Awaited() const;
    LevelDatabase* Find(std::string_view name) const;
    // The level the screens start from and take the interface texts from.
    LevelDatabase* First() const;

    // Each level that is not being destroyed, in order.
    template <class Each>
    void ForEach(Each&& each) const {
        if (!databases_) return;
        for (const auto& level : databases_->Children()) {
            auto* database = level->GetComponent<LevelDatabase>();
            if (database && !level->IsDestroyed()) each(*database);
        }
    }

    struct Count {
        int solved = 0;
        int total = 0;
    };
    // Titles solved, of all titles of every level: the overall progress.
    Count SolvedAndTotal() const;

private:
    engine::GameObject* databases_;
};

}  // namespace stillframe
