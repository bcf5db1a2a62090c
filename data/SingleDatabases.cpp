#include "data/SingleDatabases.h"

#include "data/Keys.h"
#include "data/LevelDatabase.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

const engine::BehaviourClass& SingleDatabases::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<SingleDatabases>();
    return kClass;
}

SingleDatabases::SingleDatabases() : shelf_(std::make_shared<Shelf>()) {}

SingleDatabases::SingleDatabases(Records levels)
    : shelf_(std::make_shared<Shelf>(Shelf{std::move(levels), true})) {}

std::unique_ptr<engine::Component> SingleDatabases::Clone() const {
    auto copy = std::make_unique<SingleDatabases>();
    copy->shelf_ = shelf_;
    copy->ShareFields(*this);
    copy->SetEnabled(Enabled());
    return copy;
}

void SingleDatabases::GiveLevels(Records levels, engine::Scene& scene) {
    shelf_->levels = std::move(levels);
    shelf_->filled = true;
    scene.ForEachObject([&](engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            auto* controller = dynamic_cast<SingleDatabases*>(component.get());
            if (controller && controller->shelf_ == shelf_) controller->MakeLevelDatabases();
        }
    });
}

void SingleDatabases::Awake() {
    live_ = true;
    engine::Scene& scene = *Object().GetScene();
    scene.DontDestroyOnLoad(Object());
    // Every visit of the main menu brings another copy; the first one holds this run's solved
    // flags, so the newcomer goes before it makes any level database: the survivor's flags are
    // the ones in memory.
    if (LiveCount(scene) >= 2) {
        scene.Destroy(Object());
        return;
    }
    MakeLevelDatabases();
}

void SingleDatabases::MakeLevelDatabases() {
    if (!live_ || madeLevels_ || !shelf_->filled || Object().IsDestroyed()) return;
    madeLevels_ = true;
    ReserveFirstRunRows();
    // Each wakes as it joins, in order, and runs its set-up against the store.
    for (const auto& level : shelf_->levels)
        Object().CreateChild(level->name).Attach(std::make_unique<LevelDatabase>(level));
}

void SingleDatabases::ReserveFirstRunRows() const {
    const Records& levels = shelf_->levels;
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    // A returning player's rows were all read at once; a first run writes every level's.
    if (levels.empty() || store.HasKey(Keys::FlagsWritten(levels.front()->name))) return;
    size_t keys = store.KeyCount();
    for (const auto& level : levels)
        keys += LevelDatabase::FirstRunKeys(*level);
    store.ReserveKeys(keys);
}

void SingleDatabases::OnDestroy() {
    live_ = false;
}

int SingleDatabases::LiveCount(const engine::Scene& scene) {
    // Counted from the scene rather than a static tally, so a reset's destroyed copy drops out
    // at once and no count leaks from one engine to the next. The scene walk skips destroyed
    // objects; the flag leaves out copies that have not woken yet (on a hidden object).
    int count = 0;
    scene.ForEachObject([&](engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            const auto* controller = dynamic_cast<const SingleDatabases*>(component.get());
            if (controller && controller->live_) ++count;
        }
    });
    return count;
}

}  // namespace stillframe
