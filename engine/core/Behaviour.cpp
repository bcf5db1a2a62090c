#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

const nlohmann::json* FieldIn(const nlohmann::json& fields, std::string_view name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &*found;
}

}  // namespace

const std::shared_ptr<const nlohmann::json>& Behaviour::NoFields() {
    static const auto kNone = std::make_shared<const nlohmann::json>(nlohmann::json::object());
    return kNone;
}

bool Behaviour::HasField(std::string_view name) const {
    return FieldIn(Fields(), name);
}

void Behaviour::ReportField(std::string_view name, std::string_view problem) const {
    Engine::Current().GetLog().Error(Object().Path() + ": " + std::string(TypeName()) +
                                     " field \"" + std::string(name) + "\" " +
                                     std::string(problem));
}

GameObject* Behaviour::FieldObject(std::string_view name) const {
    const nlohmann::json* field = FieldIn(Fields(), name);
    if (!field || !field->is_object() || !field->contains("object")) {
        ReportField(name, "is not set to an object");
        return nullptr;
    }
    const std::string path = field->value("object", "");
    GameObject* object =
        Object().GetScene() ? Object().GetScene()->Resolve(Object(), path) : Object().Find(path);
    if (!object) ReportField(name, "names \"" + path + "\", which is not there");
    return object;
}

Handle<GameObject> Behaviour::FieldHandle(std::string_view name) const {
    GameObject* object = FieldObject(name);
    return object ? object->GetHandle() : Handle<GameObject>();
}

const GameObject* Behaviour::FieldTemplate(std::string_view name) const {
    const nlohmann::json* field = FieldIn(Fields(), name);
    if (!field || !field->is_object() || !field->contains("template")) {
        ReportField(name, "is not set to a template");
        return nullptr;
    }
    const std::string templateName = field->value("template", "");
    const GameObject* found = Engine::Current().GetAssets().FindTemplate(templateName);
    if (!found)
        ReportField(name, "names the template \"" + templateName + "\", which is not there");
    return found;
}

int Behaviour::FieldInt(std::string_view name, int defaultValue) const {
    const nlohmann::json* field = FieldIn(Fields(), name);
    return field && field->is_number_integer() ? field->get<int>() : defaultValue;
}

float Behaviour::FieldFloat(std::string_view name, float defaultValue) const {
    const nlohmann::json* field = FieldIn(Fields(), name);
    return field && field->is_number() ? field->get<float>() : defaultValue;
}

std::string Behaviour::FieldString(std::string_view name, std::string_view defaultValue) const {
    const nlohmann::json* field = FieldIn(Fields(), name);
    return field && field->is_string() ? field->get<std::string>() : std::string(defaultValue);
}

}  // namespace engine
