#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/base/Handle.h"

namespace engine {

class GameObject;
class Routine;

// One address per component class: finding a component by its class compares a pointer, where a
// dynamic_cast walks type names (and showed as most of a frame's logic).
template <class T>
struct ComponentClass {
    static constexpr char id = 0;
};

// A class whose components all carry its own id: ComponentOf and BehaviourOf name it, and a
// class derived from one of those does not qualify, so it is looked up the slow way.
template <class T>
concept ExactComponentClass = std::is_same_v<typename T::ExactClass, T>;

// A part of an object. Behaviours override the lifecycle hooks; the data components (texts,
// images, colliders…) only hold state that the engine reads when it draws or hit-tests.
class Component {
public:
    virtual ~Component();

    GameObject& Object() const { return *object_; }
    // The name this component is known by in layouts, dumps and action bindings.
    virtual std::string_view TypeName() const = 0;
    // A copy for a template's clone: authored state only, nothing that happened at run time.
    virtual std::unique_ptr<Component> Clone() const = 0;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object shown in the scene.
    bool IsActiveAndEnabled() const;

    // Routines belong to their component and end at once when it is destroyed.
    void StartRoutine(Routine routine);

    // This component as a T, or nullptr when it is not one.
    template <class T>
    T* As() {
        if constexpr (ExactComponentClass<T>) {
            return classId_ == &ComponentClass<T>::id ? static_cast<T*>(this) : nullptr;
        } else {
            return dynamic_cast<T*>(this);
        }
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    Handle<Component> GetHandle() { return {this, lifetime_}; }
    std::weak_ptr<Lifetime> LifetimeToken() const { return lifetime_; }
    template <class T>
    Handle<T> HandleAs(T* self) {
        return {self, lifetime_};
    }

protected:
    Component() = default;
    Component(const void* classId, bool frameHooks) : classId_(classId), frameHooks_(frameHooks) {}
    Component(const Component& other)
        : classId_(other.classId_), frameHooks_(other.frameHooks_), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    void SetClassId(const void* classId) { classId_ = classId; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Only the base's: the scene passes the component over from then on, so ten thousand
    // behaviours without every-frame work cost a frame nothing.
    virtual void Update() { hasUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* object_ = nullptr;
    const void* classId_ = nullptr;
    // Whether Start and Update may do anything; the data components' do not.
    bool frameHooks_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hasUpdate_ = true;       // until the base's Update runs
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
};

// Gives a data component its name (T::kTypeName) and its copy for templates from its copy
// constructor.
template <class T>
class ComponentOf : public Component {
public:
    using ExactClass = T;

    // Data components have no start or every-frame work.
    ComponentOf() : Component(&ComponentClass<T>::id, false) {}
    ComponentOf(const ComponentOf& other) = default;

    std::string_view TypeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
