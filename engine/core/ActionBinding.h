#pragma once

#include <string>
#include <variant>

namespace engine {

// What an authored binding passes to an action: nothing, a number or a text.
using ActionArg = std::variant<std::monostate, int, std::string>;

// A tap bound to a public action by name, "Class.Method", on the component of that class on
// the target object ("" the button's own object, "./.." relative to it, else from a root).
struct ActionBinding {
    std::string target;
    std::string action;
    ActionArg arg;
};

}  // namespace engine
