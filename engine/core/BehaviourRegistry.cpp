#include "engine/core/BehaviourRegistry.h"

namespace engine {

BehaviourRegistry& BehaviourRegistry::Global() {
    static BehaviourRegistry registry;
    return registry;
}

void BehaviourRegistry::Add(const BehaviourClass& behaviourClass) {
    classes_.insert_or_assign(behaviourClass.name, behaviourClass);
}

const BehaviourClass* BehaviourRegistry::Find(std::string_view className) const {
    auto found = classes_.find(className);
    return found == classes_.end() ? nullptr : &found->second;
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view className) const {
    const BehaviourClass* behaviourClass = Find(className);
    return behaviourClass ? behaviourClass->create() : nullptr;
}

const BehaviourAction* BehaviourRegistry::FindAction(std::string_view qualifiedName) const {
    const size_t dot = qualifiedName.find('.');
    if (dot == std::string_view::npos) return nullptr;
    const BehaviourClass* behaviourClass = Find(qualifiedName.substr(0, dot));
    if (!behaviourClass) return nullptr;
    auto found = behaviourClass->actions.find(qualifiedName.substr(dot + 1));
    return found == behaviourClass->actions.end() ? nullptr : &found->second;
}

std::string BehaviourRegistry::CheckBinding(const ActionBinding& binding) const {
    const BehaviourAction* action = FindAction(binding.action);
    if (!action) return "no behaviour offers the action \"" + binding.action + "\"";
    const bool fits =
        (action->arg == ActionArgKind::None) ||
        (action->arg == ActionArgKind::Int && std::holds_alternative<int>(binding.arg)) ||
        (action->arg == ActionArgKind::Text && std::holds_alternative<std::string>(binding.arg));
    if (!fits) {
        return "the action \"" + binding.action + "\" needs " +
               (action->arg == ActionArgKind::Int ? "a whole number" : "a text") + " as \"arg\"";
    }
    return {};
}

}  // namespace engine
