#include "engine/content/ContentReference.h"

#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

enum class Outcome { Found, Missing, Unknowable };

struct Resolved {
    Outcome outcome;
    const GameObject* object = nullptr;
};

// Walks "A/./../B" as GameObject::Find does. Climbing above a template's root leaves the tree
// the template knows about.
Resolved Walk(const GameObject* current, std::string_view path, bool inTemplate) {
    while (current && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment == "..") {
            if (!current->Parent() && inTemplate) return {Outcome::Unknowable};
            current = current->Parent();
        } else if (!segment.empty() && segment != ".") {
            current = current->FindChild(segment);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current ? Resolved{Outcome::Found, current} : Resolved{Outcome::Missing};
}

// As Scene::Resolve: "" is the object itself, "." or ".." starts a relative path, anything else
// starts at a root.
Resolved ResolveObject(const GameObject& from, std::string_view path, const ReferenceScope& scope) {
    if (path.empty() || path.front() == '.') return Walk(&from, path, scope.inTemplate);
    if (scope.inTemplate) return {Outcome::Unknowable};
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const GameObject* root : scope.roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return {Outcome::Found, root};
        return Walk(root, path.substr(slash + 1), false);
    }
    return {Outcome::Missing};
}

}  // namespace

std::string CheckReference(const ContentReference& reference, const ReferenceScope& scope) {
    const std::string quoted = "\"" + reference.path + "\"";
    switch (reference.kind) {
        case ContentReference::Kind::FieldTemplate:
            if (scope.assets && scope.assets->FindTemplate(reference.path)) return {};
            return "names the template " + quoted + ", which is not loaded";
        case ContentReference::Kind::ClipTrack:
            // A clip's path always goes down from the animated object.
            if (Walk(reference.from, reference.path, scope.inTemplate).outcome != Outcome::Missing)
                return {};
            return "the clip \"" + reference.detail + "\" animates " + quoted +
                   ", which is not there below this object";
        case ContentReference::Kind::FieldObject:
            if (ResolveObject(*reference.from, reference.path, scope).outcome != Outcome::Missing)
                return {};
            return "names " + quoted + ", which is not there";
        case ContentReference::Kind::ActionTarget:
            break;
    }
    const Resolved target = ResolveObject(*reference.from, reference.path, scope);
    if (target.outcome == Outcome::Missing) return "the target " + quoted + " names no object";
    if (target.outcome == Outcome::Unknowable) return {};
    const std::string className = reference.detail.substr(0, reference.detail.find('.'));
    if (target.object->GetComponentByTypeName(className)) return {};
    return "the target " +
           (reference.path.empty() ? std::string("(the button's own object)") : quoted) +
           " has no " + className + " for the action \"" + reference.detail + "\"";
}

}  // namespace engine
