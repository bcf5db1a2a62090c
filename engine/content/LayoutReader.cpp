#include "engine/content/LayoutReader.h"

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"
#include "engine/core/Assets.h"

namespace engine {

std::string ObjectNameProblem(const nlohmann::json* name) {
    if (!name) return "needs a \"name\"";
    if (!name->is_string()) return "\"name\" should be a text, not " + DescribeType(*name);
    return ObjectNameProblem(name->get_ref<const std::string&>());
}

std::string ObjectNameProblem(std::string_view text) {
    if (text.empty()) return "\"name\" should not be empty";
    if (text.find('/') != std::string_view::npos) return "\"name\" should not contain \"/\"";
    if (text == "." || text == "..") return "\"name\" should not be \".\" or \"..\"";
    return {};
}

LayoutReader::LayoutReader(const Assets& assets, const BehaviourRegistry& registry,
                           ContentErrors& errors, std::string file, Kind kind)
    : assets_(assets),
      errors_(errors),
      file_(std::move(file)),
      kind_(kind),
      components_(assets, registry, errors, file_, references_) {}

std::vector<BuiltRoot> LayoutReader::ReadObjects(const nlohmann::json& list) {
    std::vector<BuiltRoot> roots;
    for (size_t i = 0; i < list.size(); ++i) {
        auto root = MakeObject(list[i], "object " + std::to_string(i + 1), nullptr);
        if (!root) continue;
        bool persistent = false;
        Fill(list[i], *root, persistent);
        roots.push_back({std::move(root), persistent});
    }
    return roots;
}

std::unique_ptr<GameObject> LayoutReader::MakeObject(const nlohmann::json& entry,
                                                     const std::string& unnamedWhere,
                                                     const GameObject* parent) {
    if (!entry.is_object()) {
        errors_.Add(file_, unnamedWhere, "should be an object, not " + DescribeType(entry));
        return nullptr;
    }
    const auto name = entry.find("name");
    const auto templateName = entry.find("template");
    const bool copies = templateName != entry.end();
    if (copies && kind_ == Kind::Templates) {
        errors_.Add(file_, unnamedWhere, "\"template\" only works in a screen layout");
        return nullptr;
    }
    if (copies && !templateName->is_string()) {
        errors_.Add(file_, unnamedWhere,
                    "\"template\" should be a text, not " + DescribeType(*templateName));
        return nullptr;
    }
    // A copy keeps its template's name unless it is given one.
    if (name != entry.end() || !copies) {
        const std::string problem = ObjectNameProblem(name == entry.end() ? nullptr : &*name);
        if (!problem.empty()) {
            errors_.Add(file_, unnamedWhere, problem);
            return nullptr;
        }
    }
    if (!copies) return std::make_unique<GameObject>(name->get<std::string>());

    const std::string copyName = (name != entry.end() ? *name : *templateName).get<std::string>();
    const GameObject* original = assets_.FindTemplate(templateName->get<std::string>());
    if (!original) {
        const std::string path = parent ? parent->Path() + "/" + copyName : copyName;
        errors_.Add(file_, "object \"" + path + "\"",
                    "unknown template \"" + templateName->get<std::string>() + "\"");
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = original->CloneTree();
    copy->SetName(copyName);
    return copy;
}

void LayoutReader::Fill(const nlohmann::json& entry, GameObject& object, bool& persistent) {
    const std::string where = "object \"" + object.Path() + "\"";
    JsonFields fields(entry, errors_, file_, where);
    fields.Get("name");
    fields.Get("template");

    std::string tag;
    if (fields.Read("tag", tag)) object.SetTag(tag);
    bool active = true;
    if (fields.Read("active", active)) object.SetActive(active);
    if (fields.Read("persistent", persistent) && persistent &&
        (object.Parent() || kind_ == Kind::Templates)) {
        fields.KeyError("persistent", "only works on a root object of a screen layout");
        persistent = false;
    }
    Transform& transform = object.transform;
    fields.ReadVec3("position", transform.localPosition, 0);
    fields.ReadVec3("scale", transform.localScale, 1);
    fields.ReadRotation("rotation", transform.localRotation);
    fields.Read("size", transform.size);

    const nlohmann::json* components = fields.Get("components");
    const nlohmann::json* children = fields.Get("children");
    fields.ReportUnknownKeys();
    if (components) {
        if (!components->is_array()) {
            fields.KeyError("components", "should be a list, not " + DescribeType(*components));
        } else {
            for (const nlohmann::json& component : *components) {
                components_.Read(component, object, where);
            }
        }
    }
    if (children) {
        if (!children->is_array()) {
            fields.KeyError("children", "should be a list, not " + DescribeType(*children));
        } else {
            for (size_t i = 0; i < children->size(); ++i) {
                const nlohmann::json& childEntry = (*children)[i];
                auto child = MakeObject(
                    childEntry, "object " + std::to_string(i + 1) + " in \"" + object.Path() + "\"",
                    &object);
                if (!child) continue;
                // Attached before it is filled, so its path names its place in the tree.
                GameObject& attached = object.AddChild(std::move(child));
                bool ignored = false;
                Fill(childEntry, attached, ignored);
            }
        }
    }
}

void LayoutReader::CheckReferences(const ReferenceScope& scope) {
    for (const ContentReference& reference : references_) {
        const std::string problem = CheckReference(reference, scope);
        if (!problem.empty()) errors_.Add(file_, reference.where, problem);
    }
    references_.clear();
}

}  // namespace engine
