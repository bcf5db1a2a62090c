#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>

#include "engine/core/Animation.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/ParticleSystem.h"
#include "engine/routine/RoutineRunner.h"

namespace engine {

namespace {

template <class Visit>
void WalkTree(GameObject& object, const Visit& visit) {
    if (object.IsDestroyed()) return;
    visit(object);
    // Children may be added while visiting; index instead of iterating.
    for (size_t i = 0; i < object.Children().size(); ++i)
        WalkTree(*object.Children()[i], visit);
}

template <class Visit>
void WalkTreeWithData(GameObject& object, const Visit& visit) {
    if (object.IsDestroyed() || object.OnlyBehavioursBelow()) return;
    visit(object);
    for (size_t i = 0; i < object.Children().size(); ++i)
        WalkTreeWithData(*object.Children()[i], visit);
}

std::vector<Component*> ComponentsOf(GameObject& subtree) {
    std::vector<Component*> components;
    WalkTree(subtree, [&](GameObject& object) {
        for (const auto& component : object.Components())
            components.push_back(component.get());
    });
    return components;
}

}  // namespace

Scene::~Scene() {
    Clear();
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject& added = *root;
    roots_.push_back(std::move(root));
    AttachSubtree(added);
    return added;
}

GameObject& Scene::CreateRoot(std::string name) {
    return AddRoot(std::make_unique<GameObject>(std::move(name)));
}

void Scene::AttachSubtree(GameObject& subtree) {
    WalkTree(subtree, [&](GameObject& object) {
        object.scene_ = this;
        for (const auto& component : object.Components())
            Register(*component);
    });
    Wake(subtree);
}

void Scene::Register(Component& component) {
    hookedStale_ = true;
    if (auto* animation = component.As<Animation>()) {
        animations_.push_back(animation);
    } else if (auto* system = component.As<ParticleSystem>()) {
        particleSystems_.push_back(system);
    }
}

void Scene::ForgetDestroyedEffects() {
    std::erase_if(animations_, [](Animation* each) { return each->Object().IsDestroyed(); });
    std::erase_if(particleSystems_,
                  [](ParticleSystem* each) { return each->Object().IsDestroyed(); });
}

void Scene::Wake(GameObject& subtree) {
    for (Component* component : ComponentsOf(subtree)) {
        // A hook that ran before this one may have hidden or destroyed what comes next.
        if (!component->lifetime_->alive || !component->Object().ActiveInHierarchy()) continue;
        if (!component->awoken_) {
            component->awoken_ = true;
            component->Awake();
        }
        if (component->enabled_ && !component->enabledCalled_ && component->lifetime_->alive &&
            component->Object().ActiveInHierarchy()) {
            component->enabledCalled_ = true;
            component->OnEnable();
        }
    }
}

void Scene::Sleep(GameObject& subtree) {
    for (Component* component : ComponentsOf(subtree)) {
        if (!component->enabledCalled_) continue;
        component->enabledCalled_ = false;
        component->OnDisable();
    }
}

void Scene::OnActivityChanged(GameObject& object, bool wasActive) {
    const bool isActive = object.ActiveInHierarchy();
    if (isActive && !wasActive) Wake(object);
    if (!isActive && wasActive) Sleep(object);
}

void Scene::OnComponentEnabledChanged(Component& component) {
    if (!component.Object().ActiveInHierarchy()) return;
    if (component.enabled_) {
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        if (!component.enabledCalled_ && component.enabled_) {
            component.enabledCalled_ = true;
            component.OnEnable();
        }
    } else if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
}

void Scene::OnComponentAdded(Component& component) {
    Register(component);
    if (!component.Object().ActiveInHierarchy()) return;
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && !component.enabledCalled_ && component.lifetime_->alive) {
        component.enabledCalled_ = true;
        component.OnEnable();
    }
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Vec3 rotation,
                               GameObject* parent) {
    auto copy = original.CloneTree();
    copy->SetName(original.Name() + "(Clone)");
    copy->transform.localRotation = rotation;
    if (parent) {
        const Affine2 parentToWorld = parent->LocalToWorld();
        copy->transform.localPosition = parentToWorld.Inverse().Apply(position);
        return parent->AddChild(std::move(copy));
    }
    copy->transform.localPosition = position;
    return AddRoot(std::move(copy));
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = original.CloneTree();
    copy->SetName(original.Name() + "(Clone)");
    return parent ? parent->AddChild(std::move(copy)) : AddRoot(std::move(copy));
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    pendingFree_.push_back(&object);
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds <= 0) return Destroy(object);
    delayed_.push_back({object.GetHandle(), now_ + delaySeconds});
}

void Scene::DestroyImmediate(GameObject& object) {
    Destroy(object);
    if (walkDepth_ == 0) FreeDestroyed();
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->persistent_ = true;
}

void Scene::MarkDestroyed(GameObject& object) {
    const std::vector<Component*> components = ComponentsOf(object);
    Sleep(object);
    WalkTree(object, [](GameObject& each) {
        each.destroyed_ = true;
        each.activeInHierarchy_ = false;
        each.lifetime_->alive = false;
    });
    for (Component* component : components) {
        component->lifetime_->alive = false;
        if (routines_) routines_->StopOwnedBy(component);
        if (component->awoken_) component->OnDestroy();
    }
}

void Scene::FreeDestroyed() {
    // Freeing runs destructors only; no hook runs here, so nothing is added meanwhile.
    std::vector<GameObject*> pending;
    pending.swap(pendingFree_);
    if (pending.empty()) return;
    ForgetDestroyedEffects();
    hookedStale_ = true;

    for (GameObject* object : pending) {
        // A destroyed ancestor frees this one with itself.
        bool covered = false;
        for (GameObject* up = object->parent_; up && !covered; up = up->parent_) {
            covered = up->destroyed_;
        }
        if (covered) continue;
        auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
        auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const auto& each) { return each.get() == object; });
        if (found != siblings.end()) siblings.erase(found);
    }
}

void Scene::EndFrame(double now) {
    now_ = now;
    for (size_t i = 0; i < delayed_.size();) {
        GameObject* object = delayed_[i].object.Get();
        if (!object) {
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (delayed_[i].due <= now) {
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(*object);
        } else {
            ++i;
        }
    }
    FreeDestroyed();
}

void Scene::ClearForScreenLoad() {
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i]->persistent_) Destroy(*roots_[i]);
    }
    FreeDestroyed();
}

void Scene::Clear() {
    for (size_t i = 0; i < roots_.size(); ++i)
        Destroy(*roots_[i]);
    FreeDestroyed();
    delayed_.clear();
}

void Scene::RunStartAndUpdate() {
    WalkGuard guard(*this);
    // Components added by this frame's hooks wait for the next frame, as they always have.
    if (hookedStale_) {
        hooked_.clear();
        for (const auto& root : roots_) {
            WalkTree(*root, [&](GameObject& object) {
                for (const auto& component : object.Components()) {
                    if (component->frameHooks_ && !Finished(*component))
                        hooked_.push_back(component.get());
                }
            });
        }
        hookedStale_ = false;
    }
    for (Component* component : hooked_) {
        if (component->started_ || !component->lifetime_->alive || !component->IsActiveAndEnabled())
            continue;
        component->started_ = true;
        component->Start();
    }
    bool finished = false;
    for (Component* component : hooked_) {
        if (!component->started_ || !component->lifetime_->alive ||
            !component->IsActiveAndEnabled())
            continue;
        component->Update();
        finished = finished || !component->hasUpdate_;
    }
    if (finished) std::erase_if(hooked_, [](const Component* each) { return Finished(*each); });
}

bool Scene::Finished(const Component& component) {
    return component.started_ && !component.hasUpdate_;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (const auto& root : roots_)
        WalkTree(*root, visit);
}

void Scene::ForEachObjectWithData(const std::function<void(GameObject&)>& visit) const {
    for (const auto& root : roots_)
        WalkTreeWithData(*root, visit);
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->destroyed_ || root->name_ != rootName) continue;
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

GameObject* Scene::Resolve(const GameObject& from, std::string_view path) const {
    if (path.empty()) return from.destroyed_ ? nullptr : const_cast<GameObject*>(&from);
    if (path.front() == '.') return from.Find(path);
    return Find(path);
}

GameObject* Scene::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& object) {
        if (!found && object.Name() == name) found = &object;
    });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& object) {
        if (!found && object.Tag() == tag) found = &object;
    });
    return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& object) {
        if (object.Tag() == tag) found.push_back(&object);
    });
    return found;
}

BoxCollider2D* Scene::OverlapPoint(Vec2 worldPoint, const GameObject* within) const {
    BoxCollider2D* nearest = nullptr;
    float nearestZ = std::numeric_limits<float>::infinity();
    ForEachObjectWithData([&](GameObject& object) {
        auto* collider = object.GetComponent<BoxCollider2D>();
        if (!collider || !collider->Enabled() || !object.ActiveInHierarchy()) return;
        if (within && !object.IsWithin(*within)) return;
        if (!collider->WorldBounds().Contains(worldPoint)) return;
        const float z = object.WorldPosition().z;
        if (z < nearestZ) {
            nearest = collider;
            nearestZ = z;
        }
    });
    return nearest;
}

}  // namespace engine
