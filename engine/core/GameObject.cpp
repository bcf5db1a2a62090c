#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    lifetime_->alive = false;
    for (auto& component : components_)
        component->lifetime_->alive = false;
}

void GameObject::RefreshActive(bool always) {
    const bool shown = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    // Below an object whose state stays, every state stays too.
    if (shown == activeInHierarchy_ && !always) return;
    activeInHierarchy_ = shown;
    for (const auto& child : children_)
        child->RefreshActive(always);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActive(false);
    if (scene_) scene_->OnActivityChanged(*this, wasActive);
}

Affine2 GameObject::LocalToWorld() const {
    Affine2 local =
        Affine2::FromTrs(transform.localPosition, transform.localRotation.z, transform.localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 GameObject::WorldPosition() const {
    return parent_ ? parent_->LocalToWorld().Apply(transform.localPosition)
                   : transform.localPosition;
}

Rect GameObject::WorldRect() const {
    const Affine2 world = LocalToWorld();
    const Vec2 scale = world.AxisScale();
    const float width = transform.size.x * scale.x, height = transform.size.y * scale.y;
    return {world.t.x - width / 2, world.t.y - height / 2, width, height};
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_);
    child->parent_ = this;
    child->RefreshActive(true);
    GameObject& added = *child;
    children_.push_back(std::move(child));
    ForgetWhatIsBelow();
    if (scene_) scene_->AttachSubtree(added);
    return added;
}

GameObject& GameObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<GameObject>(std::move(name)));
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (!child->destroyed_ && child->name_ == name) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    auto* current = const_cast<GameObject*>(this);
    while (current && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment == "..") {
            current = current->parent_;
        } else if (!segment.empty() && segment != ".") {
            current = current->FindChild(segment);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current && !current->destroyed_ ? current : nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    ForgetWhatIsBelow();
    if (scene_) scene_->OnComponentAdded(attached);
    return attached;
}

bool GameObject::OnlyBehavioursBelow() const {
    if (below_ == Below::NotFound) {
        // Behaviours are the components with frame hooks; every data component is the engine's.
        const bool only =
            std::all_of(components_.begin(), components_.end(),
                        [](const auto& component) { return component->frameHooks_; }) &&
            std::all_of(children_.begin(), children_.end(),
                        [](const auto& child) { return child->OnlyBehavioursBelow(); });
        below_ = only ? Below::OnlyBehaviours : Below::DataComponents;
    }
    return below_ == Below::OnlyBehaviours;
}

void GameObject::ForgetWhatIsBelow() {
    // An object not yet found has none found above it either: what is found is found for a
    // whole subtree at once.
    for (GameObject* at = this; at && at->below_ != Below::NotFound; at = at->parent_)
        at->below_ = Below::NotFound;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& component : components_) {
        if (component->TypeName() == typeName) return component.get();
    }
    return nullptr;
}

std::unique_ptr<GameObject> GameObject::CloneTree() const {
    auto copy = CloneSubtree();
    copy->RefreshActive(true);
    return copy;
}

std::unique_ptr<GameObject> GameObject::CloneSubtree() const {
    auto copy = std::make_unique<GameObject>(name_);
    copy->tag_ = tag_;
    copy->activeSelf_ = activeSelf_;
    copy->transform = transform;
    for (const auto& component : components_) {
        auto cloned = component->Clone();
        cloned->object_ = copy.get();
        copy->components_.push_back(std::move(cloned));
    }
    for (const auto& child : children_) {
        if (child->destroyed_) continue;
        auto childCopy = child->CloneSubtree();
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

bool GameObject::IsWithin(const GameObject& ancestor) const {
    for (const GameObject* up = this; up; up = up->parent_) {
        if (up == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
