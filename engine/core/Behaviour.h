#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// A component with behaviour, made by its class name from a layout. Its authored fields are
// kept as they were written, and read by the behaviour when it wakes:
//   {"popup": {"object": "Panel"}, "buttonPrefab": {"template": "LetterTile"}, "target": 3}
// Object paths are resolved like action targets: "./.." from the behaviour's object, else from
// a root.
class Behaviour : public Component {
public:
    const nlohmann::json& Fields() const { return *fields_; }
    void SetFields(nlohmann::json fields) {
        fields_ = std::make_shared<const nlohmann::json>(std::move(fields));
    }

    bool HasField(std::string_view name) const;
    GameObject* FieldObject(std::string_view name) const;
    // The same object as a handle, for a behaviour that keeps it across frames; empty when the
    // field does not resolve.
    Handle<GameObject> FieldHandle(std::string_view name) const;
    const GameObject* FieldTemplate(std::string_view name) const;
    template <class T>
    T* FieldComponent(std::string_view name) const {
        GameObject* object = FieldObject(name);
        return object ? object->template GetComponent<T>() : nullptr;
    }
    int FieldInt(std::string_view name, int defaultValue = 0) const;
    float FieldFloat(std::string_view name, float defaultValue = 0) const;
    std::string FieldString(std::string_view name, std::string_view defaultValue = {}) const;

protected:
    // A field that is missing or does not resolve is an authoring fault: one error line naming
    // the object, the class and the field.
    void ReportField(std::string_view name, std::string_view problem) const;

    // The same fields, shared: never changed once set, so a copy of a template need not copy
    // them (a thousand levels' worth, in the level databases).
    void ShareFields(const Behaviour& other) { fields_ = other.fields_; }

private:
    static const std::shared_ptr<const nlohmann::json>& NoFields();

    std::shared_ptr<const nlohmann::json> fields_ = NoFields();
};

// Gives a behaviour class its name (T::kTypeName) and its copy for templates: a fresh object
// with the same authored fields.
template <class T>
class BehaviourOf : public Behaviour {
public:
    using ExactClass = T;

    BehaviourOf() { SetClassId(&ComponentClass<T>::id); }

    std::string_view TypeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<T>();
        copy->ShareFields(*this);
        copy->SetEnabled(Enabled());
        return copy;
    }
};

}  // namespace engine
