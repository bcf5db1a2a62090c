#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

namespace engine {

Component::~Component() {
    lifetime_->alive = false;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->GetScene()) object_->GetScene()->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::StartRoutine(Routine routine) {
    Engine& engine = Engine::Current();
    engine.Routines().Start(this, lifetime_, std::move(routine), engine.Time());
}

}  // namespace engine
