#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

class Scene;

struct Transform {
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localRotation;  // Euler degrees; only z turns an object on the screen
    Vec2 size;           // width and height of an interface element's rect, local units
};

// A named node of the scene tree. A parent owns its children; everything else refers to an
// object by pointer within a frame or by handle across frames.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    // Shown: active itself and every ancestor active, and not destroyed. Kept up to date by
    // every change of those, as it is asked for every object of every frame.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform transform;
    Affine2 LocalToWorld() const;
    Vec3 WorldPosition() const;
    // The rect of transform.size around the object's position, in world units.
    Rect WorldRect() const;

    GameObject* Parent() const { return parent_; }
    // This object is `ancestor` or lies below it.
    bool IsWithin(const GameObject& ancestor) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Adds a child at the end; the object must not have a parent yet.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    GameObject& CreateChild(std::string name);
    // The first child of that name, shown or hidden; nullptr when there is none.
    GameObject* FindChild(std::string_view name) const;
    // A path of child names "A/B/C" below this object; "." is this object and ".." its parent.
    GameObject* Find(std::string_view path) const;
    // "Canvas/TopBox/Hints", from the topmost ancestor.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& Attach(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = component->template As<T>()) return typed;
        }
        return nullptr;
    }
    // This object's and its descendants' components of type T, in tree order.
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found;
        CollectComponents<T>(found);
        return found;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // A deep copy of this tree for a template's clone: names, tags, flags, transforms and
    // authored component state. The copy belongs to no scene.
    std::unique_ptr<GameObject> CloneTree() const;

    // Whether this object and every one below hold only behaviours, none of the data components
    // that the engine draws, hit-tests, anchors or animates: its walks for those pass such a
    // subtree by (a game's ten thousand level databases, say). Found when first asked, and
    // kept until a component or a child joins below.
    bool OnlyBehavioursBelow() const;

    Scene* GetScene() const { return scene_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsPersistent() const { return persistent_; }
    Handle<GameObject> GetHandle() { return {this, lifetime_}; }
    std::weak_ptr<Lifetime> LifetimeToken() const { return lifetime_; }

private:
    friend class Scene;

    // Works out ActiveInHierarchy again below this object; `always` goes down the whole
    // subtree, else only as far as something changes.
    void RefreshActive(bool always);
    std::unique_ptr<GameObject> CloneSubtree() const;
    // This subtree changed: what OnlyBehavioursBelow found here and above is found again.
    void ForgetWhatIsBelow();

    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (auto* typed = component->template As<T>()) found.push_back(typed);
        }
        for (const auto& child : children_)
            child->CollectComponents(found);
    }

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    enum class Below : uint8_t { NotFound, OnlyBehaviours, DataComponents };
    mutable Below below_ = Below::NotFound;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
};

}  // namespace engine
