#include "engine/content/LayoutReader.h"

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"

namespace engine {

namespace {

// Names are path segments: a slash or a dot segment would make the object unreachable by path.
std::string NameProblem(const nlohmann::json* name) {
    if (!name) return "needs a \"name\"";
    if (!name->is_string()) return "\"name\" should be a text, not " + DescribeType(*name);
    const std::string text = name->get<std::string>();
    if (text.empty()) return "\"name\" should not be empty";
    if (text.find('/') != std::string::npos) return "\"name\" should not contain \"/\"";
    if (text == "." || text == "..") return "\"name\" should not be \".\" or \"..\"";
    return {};
}

}  // namespace

LayoutReader::LayoutReader(const Assets& assets, const BehaviourRegistry& registry,
                           ContentErrors& errors, std::string file, Kind kind)
    : errors_(errors),
      file_(std::move(file)),
      kind_(kind),
      components_(assets, registry, errors, file_, references_) {}

std::vector<BuiltRoot> LayoutReader::ReadObjects(const nlohmann::json& list) {
    std::vector<BuiltRoot> roots;
    for (size_t i = 0; i < list.size(); ++i) {
        auto root = MakeObject(list[i], "object " + std::to_string(i + 1));
        if (!root) continue;
        bool persistent = false;
        Fill(list[i], *root, persistent);
        roots.push_back({std::move(root), persistent});
    }
    return roots;
}

std::unique_ptr<GameObject> LayoutReader::MakeObject(const nlohmann::json& entry,
                                                     const std::string& unnamedWhere) {
    if (!entry.is_object()) {
        errors_.Add(file_, unnamedWhere, "should be an object, not " + DescribeType(entry));
        return nullptr;
    }
    const auto name = entry.find("name");
    const std::string problem = NameProblem(name == entry.end() ? nullptr : &*name);
    if (!problem.empty()) {
        errors_.Add(file_, unnamedWhere, problem);
        return nullptr;
    }
    return std::make_unique<GameObject>(name->get<std::string>());
}

void LayoutReader::Fill(const nlohmann::json& entry, GameObject& object, bool& persistent) {
    const std::string where = "object \"" + object.Path() + "\"";
    JsonFields fields(entry, errors_, file_, where);
    fields.Get("name");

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
                auto child = MakeObject(childEntry, "object " + std::to_string(i + 1) + " in \"" +
                                                        object.Path() + "\"");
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
