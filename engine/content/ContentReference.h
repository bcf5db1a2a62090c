#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentRoot.h"

namespace engine {

class Assets;
class GameObject;

// Something an authored object points at that can only be checked once every tree it may name
// is built: a button's target, a behaviour's object or template field, a clip's animated child.
struct ContentReference {
    enum class Kind { ActionTarget, FieldObject, FieldTemplate, ClipTrack };
    Kind kind;
    const GameObject* from;  // the object the reference is written on
    std::string path;        // an object path, a template name, or a clip track's path
    std::string detail;      // ActionTarget: the action "Class.Method"; ClipTrack: the clip name
    std::string where;       // "object \"Canvas/Play\", Button onClick 1"
};

// What a reference may point at.
struct ReferenceScope {
    // A template's paths can only be checked within its own tree: where a copy lands, and what
    // is around it then, is up to the game.
    bool inTemplate = false;
    // Roots for absolute paths, first match wins as in the scene: those that survive screen
    // loads first, then the layout's own.
    std::vector<const GameObject*> roots;
    const Assets* assets = nullptr;
};

// Why the reference points at nothing it can use, or "" when it is fine or cannot be known.
std::string CheckReference(const ContentReference& reference, const ReferenceScope& scope);

}  // namespace engine
