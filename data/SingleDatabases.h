#pragma once

#include <memory>
#include <vector>

#include "data/LevelRecord.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Scene.h"

namespace stillframe {

// The controller of the database object "Databases": keeps it across screen loads, and keeps
// it single — a copy made by a later visit of the main menu removes itself at once. The copy
// that stays makes the level databases, one child per level record it was given, named as the
// level: the template and the copies that go never hold one. The records may come after the
// copy that stays has woken (the main menu shows none of them): it makes the databases then.
class SingleDatabases : public engine::BehaviourOf<SingleDatabases> {
public:
    static constexpr std::string_view kTypeName = "SingleDatabases";
    static const engine::BehaviourClass& Class();

    using Records = std::vector<std::shared_ptr<const LevelRecord>>;

    // Waiting for its records, which GiveLevels gives.
    SingleDatabases();
    explicit SingleDatabases(Records levels);

    std::unique_ptr<engine::Component> Clone() const override;

    bool AwaitsLevels() const { return !shelf_->filled; }
    // To this controller (a template's) and every copy of it, of whatever scene.
    void GiveLevels(Records levels, engine::Scene& scene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The records, shared by a template and its copies, so that records given later reach
    // them all.
    struct Shelf {
        Records levels;
        bool filled = false;
    };

    // Controllers that have woken and are not destroyed, this one included.
    static int LiveCount(const engine::Scene& scene);
    void MakeLevelDatabases();
    // Room in the store for the rows every level writes on a first run.
    void ReserveFirstRunRows() const;

    std::shared_ptr<Shelf> shelf_;
    bool live_ = false;
    bool madeLevels_ = false;
};

}  // namespace stillframe
