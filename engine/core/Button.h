#pragma once

#include <functional>
#include <vector>

#include "engine/core/ActionBinding.h"
#include "engine/core/Component.h"

namespace engine {

// An interface button: a tap on its rect runs its authored bindings, then the listeners that
// code added, while it is interactable.
class Button : public ComponentOf<Button> {
public:
    static constexpr std::string_view kTypeName = "Button";
    bool interactable = true;
    std::vector<ActionBinding> onClick;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Interactable itself and not inside a canvas group that turned taps off.
    bool IsInteractable() const;
    // Runs the bindings and listeners as a tap would, whether interactable or not.
    void Click();

    Button() = default;
    // Listeners are code's, not authored: a template's copy starts without them.
    Button(const Button& other)
        : ComponentOf<Button>(other), interactable(other.interactable), onClick(other.onClick) {}

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
