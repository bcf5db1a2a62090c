#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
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

// Builds object trees from one file's JSON (a layout's "objects" or a file's "templates").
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
    // A named object from its entry, or nullptr after an error line.
    std::unique_ptr<GameObject> MakeObject(const nlohmann::json& entry,
                                           const std::string& unnamedWhere);
    // Everything else of the entry: flags, transform, components and children.
    void Fill(const nlohmann::json& entry, GameObject& object, bool& persistent);

    ContentErrors& errors_;
    std::string file_;
    Kind kind_;
    std::vector<ContentReference> references_;
    ComponentReader components_;
};

}  // namespace engine
