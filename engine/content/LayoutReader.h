#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentReader.h"
#include "engine/content/ContentReference.h"
#include "engine/core/GameObject.h"

namespace engine {

class Assets;
class BehaviourRegistry;
class ContentErrors;

// A tree built from a list of authored objects, detached: it is in no scene, so nothing has
// woken and no game code has run on it.
struct BuiltRoot {
    std::unique_ptr<GameObject> object;
    bool persistent = false;  // survives screen loads once it is in the scene
};

// Why an authored object name cannot be used, or "" when it can: names are path segments, so a
// slash or a dot segment would make the object unreachable by path. `name` is nullptr when the
// key is absent.
std::string ObjectNameProblem(const nlohmann::json* name);
// The same for a name read as a text.
std::string ObjectNameProblem(std::string_view name);

// Builds object trees from one file's JSON (a layout's "objects" or a file's "templates").
// An object of a layout may be a copy of a loaded template, {"template": "Name", ...}, with its
// other keys applied on top; templates are looked up as the trees are read, so the game may
// add its own before the first screen is built.
// A faulty object is one error line and the rest goes on: an object without a usable name is
// left out with its children, a bad value or component leaves the rest of the object as built.
class LayoutReader {
public:
    // Persistent roots only mean something in a screen layout.
    enum class Kind { Layout, Templates };

    LayoutReader(const Assets& assets, const BehaviourRegistry& registry, ContentErrors& errors,
                 std::string file, Kind kind);
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    std::vector<BuiltRoot> ReadObjects(const nlohmann::json& list);
    // Reports every reference that points at nothing. The trees built by this reader must still
    // be alive; call once every tree a reference may name is built.
    void CheckReferences(const ReferenceScope& scope);

    const std::string& File() const { return file_; }

private:
    // A named object from its entry, a copy of a template when it names one, or nullptr after
    // an error line. `parent` is where it will be attached, for the name in that line.
    std::unique_ptr<GameObject> MakeObject(const nlohmann::json& entry,
                                           const std::string& unnamedWhere,
                                           const GameObject* parent);
    // Everything else of the entry: flags, transform, components and children.
    void Fill(const nlohmann::json& entry, GameObject& object, bool& persistent);

    const Assets& assets_;
    ContentErrors& errors_;
    std::string file_;
    Kind kind_;
    std::vector<ContentReference> references_;
    ComponentReader components_;
};

}  // namespace engine
