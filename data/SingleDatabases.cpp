#include "data/SingleDatabases.h"

#include "engine/core/Engine.h"

namespace stillframe {

const engine::BehaviourClass& SingleDatabases::Class() {
    static const engine::BehaviourClass kClass = engine::BehaviourClass::Of<SingleDatabases>();
    return kClass;
}

void SingleDatabases::Awake() {
    live_ = true;
    engine::Scene& scene = *Object().GetScene();
    scene.DontDestroyOnLoad(Object());
    // Every visit of the main menu brings another copy; the first one holds this run's solved
    // flags, so the newcomer goes. Destroying takes its level databases out of every hook at
    // once: they never run their set-up, which is what we want, since the survivor's flags
    // are the ones in memory.
    if (LiveCount(scene) >= 2) scene.Destroy(Object());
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
