#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ActionBinding.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class ActionArgKind { None, Int, Text };

struct BehaviourAction {
    ActionArgKind arg = ActionArgKind::None;
    std::function<void(Component&, const ActionArg&)> invoke;
};

// A behaviour class as layouts know it: how to make one, and its public actions by name.
// Each class builds its own next to its definition:
//   static const BehaviourClass kClass =
//       BehaviourClass::Of<Door>().Action("Open", &Door::Open);
struct BehaviourClass {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::map<std::string, BehaviourAction, std::less<>> actions;

    template <class T>
    static BehaviourClass Of() {
        return {std::string(T::kTypeName), [] { return std::make_unique<T>(); }, {}};
    }
    template <class T>
    BehaviourClass& Action(std::string actionName, void (T::*method)()) {
        actions[std::move(actionName)] = {
            ActionArgKind::None, [method](Component& c, auto&) { (static_cast<T&>(c).*method)(); }};
        return *this;
    }
    template <class T>
    BehaviourClass& Action(std::string actionName, void (T::*method)(int)) {
        actions[std::move(actionName)] = {ActionArgKind::Int,
                                          [method](Component& c, const ActionArg& arg) {
                                              (static_cast<T&>(c).*method)(std::get<int>(arg));
                                          }};
        return *this;
    }
    template <class T>
    BehaviourClass& Action(std::string actionName, void (T::*method)(const std::string&)) {
        actions[std::move(actionName)] = {
            ActionArgKind::Text, [method](Component& c, const ActionArg& arg) {
                (static_cast<T&>(c).*method)(std::get<std::string>(arg));
            }};
        return *this;
    }
};

// Every behaviour class the layouts may name. Filled once at start-up.
class BehaviourRegistry {
public:
    static BehaviourRegistry& Global();

    void Add(const BehaviourClass& behaviourClass);
    const BehaviourClass* Find(std::string_view className) const;
    std::unique_ptr<Behaviour> Create(std::string_view className) const;
    // "Class.Method"; nullptr when nothing registered it.
    const BehaviourAction* FindAction(std::string_view qualifiedName) const;
    // Why a binding cannot work, or "" when it can: an unknown action or a wrong argument.
    std::string CheckBinding(const ActionBinding& binding) const;

private:
    std::map<std::string, BehaviourClass, std::less<>> classes_;
};

}  // namespace engine
