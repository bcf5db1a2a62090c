#include "engine/core/Button.h"

#include "engine/core/BehaviourRegistry.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* object = &Object(); object; object = object->Parent()) {
        const auto* group = object->GetComponent<CanvasGroup>();
        if (group && !group->interactable) return false;
    }
    return true;
}

void Button::Click() {
    Engine& engine = Engine::Current();
    // Copies: an action may destroy this button, or reload the screen, while it runs.
    const std::vector<ActionBinding> bindings = onClick;
    const auto listeners = listeners_;
    const Handle<Component> self = GetHandle();
    for (const ActionBinding& binding : bindings) {
        if (!self.Get()) return;
        const BehaviourAction* action = BehaviourRegistry::Global().FindAction(binding.action);
        GameObject* target = engine.GetScene().Resolve(Object(), binding.target);
        const std::string className = binding.action.substr(0, binding.action.find('.'));
        Component* component = target ? target->GetComponentByTypeName(className) : nullptr;
        if (!action || !component) {
            engine.GetLog().Error(Object().Path() + ": the button's action \"" + binding.action +
                                  "\" has no " + className + " on \"" + binding.target + "\"");
            continue;
        }
        action->invoke(*component, binding.arg);
    }
    for (const auto& listener : listeners) {
        if (!self.Get()) return;
        listener();
    }
}

}  // namespace engine
