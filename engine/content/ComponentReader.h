#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentReference.h"
#include "engine/core/ActionBinding.h"

namespace engine {

class Assets;
class BehaviourRegistry;
class Component;
class ContentErrors;
class GameObject;
class JsonFields;

// Makes the components of a layout object from their JSON: the engine's data components by
// their keys, anything else a behaviour class from the registry. Faults are error lines; a
// component of an unknown type is left out, one with a bad value keeps its other values.
// References to other objects are handed back for checking once the whole layout is built.
class ComponentReader {
public:
    ComponentReader(const Assets& assets, const BehaviourRegistry& registry, ContentErrors& errors,
                    std::string file, std::vector<ContentReference>& references);

    // Adds the component to the object; `where` names the object: "object \"Canvas/Play\"".
    void Read(const nlohmann::json& entry, GameObject& object, const std::string& where);

private:
    using TypeReader = std::unique_ptr<Component> (ComponentReader::*)(JsonFields&, GameObject&);
    static TypeReader Find(std::string_view type);

    std::unique_ptr<Component> ReadUiText(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadUiImage(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadButton(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadTextMesh(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadSpriteRenderer(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadMeshRenderer(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadBoxCollider2D(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadAnimation(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadParticleSystem(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadCanvasGroup(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadModal(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadAnchor(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadCanvas(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadAudioSource(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadScrollRect(JsonFields& fields, GameObject& object);
    std::unique_ptr<Component> ReadBehaviour(const std::string& type, JsonFields& fields,
                                             GameObject& object);

    void ReadBindings(JsonFields& fields, GameObject& object, std::vector<ActionBinding>& out);
    void NoteFieldReferences(const nlohmann::json& value, GameObject& object,
                             const std::string& where);
    void Refer(ContentReference::Kind kind, const GameObject& from, std::string path,
               std::string detail, std::string where);

    const Assets& assets_;
    const BehaviourRegistry& registry_;
    ContentErrors& errors_;
    std::string file_;
    std::vector<ContentReference>& references_;
};

}  // namespace engine
