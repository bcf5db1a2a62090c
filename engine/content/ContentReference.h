#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Why a file that content names may not be opened: the path is empty or absolute, or it leads
// out of the content folder, by ".." or through a link that points elsewhere. "" when the file
// lies inside (whether it exists is for the reader to say). The rule level pictures follow.
std::string ContentPathProblem(const std::filesystem::path& folder, std::string_view path);
// The part of that told by the path alone, without a look at the folder: empty, absolute, or
// leading out by "..".
std::string ContentPathShapeProblem(std::string_view path);

}  // namespace engine
