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
// level: the template and the copies that go never hold one.
class SingleDatabases : public engine::BehaviourOf<SingleDatabases> {
public:
    static constexpr std::string_view kTypeName = "SingleDatabases";
    static const engine::BehaviourClass& Class();

    using Records = std::vector<std::shared_ptr<const LevelRecord>>;

    SingleDatabases() = default;
    explicit SingleDatabases(std::shared_ptr<const Records> levels);

    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Controllers that have woken and are not destroyed, this one included.
    static int LiveCount(const engine::Scene& scene);

    std::shared_ptr<const Records> levels_;
    bool live_ = false;
};

}  // namespace stillframe
