#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Animation;
class BoxCollider2D;
class ParticleSystem;
class RoutineRunner;

// The one scene tree of the running screen, plus the objects that survive screen loads.
// Structural changes made while a frame walks the tree (destroys) are applied at one point,
// at the end of the frame.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Puts a tree into the scene as a root: its shown components wake up (creation hook, then
    // enable hook) in tree order, and start before their first frame.
    GameObject& AddRoot(std::unique_ptr<GameObject> root);
    GameObject& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // A copy of a template named after it with "(Clone)", placed at a world position and
    // rotation, as a root or as the last child of a parent.
    GameObject& Instantiate(const GameObject& original, Vec3 position, Vec3 rotation,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // The object leaves every lookup at once, its components get their disable and destroy
    // hooks and their routines end; it is freed at the end of the frame.
    void Destroy(GameObject& object);
    // Destroys after that many seconds of game time, unless it is gone by then.
    void Destroy(GameObject& object, double delaySeconds);
    // Frees at once when no frame is walking the tree; inside a frame it is the same as Destroy.
    void DestroyImmediate(GameObject& object);
    // Keeps a root object when a screen is replaced.
    void DontDestroyOnLoad(GameObject& object);

    // Lookups skip destroyed objects and find shown and hidden objects alike; where two objects
    // match, the first in tree order wins.
    GameObject* Find(std::string_view path) const;  // "A/B/C" from a root
    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // A path from an object: "" is the object itself, one starting with "." or ".." is
    // relative to it, anything else is absolute from a root.
    GameObject* Resolve(const GameObject& from, std::string_view path) const;

    // The nearest enabled box collider under a world point on a shown object: smallest z
    // first, the first in tree order among equals. With `within`, only on that object or below.
    BoxCollider2D* OverlapPoint(Vec2 worldPoint, const GameObject* within = nullptr) const;

    // Every object, roots first then depth first, destroyed ones left out.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // Every object that is not in a subtree of behaviours only (GameObject::OnlyBehavioursBelow):
    // those the engine may draw, hit-test or anchor.
    void ForEachObjectWithData(const std::function<void(GameObject&)>& visit) const;

    // One frame's part of the scene: start hooks, then every-frame hooks.
    void RunStartAndUpdate();
    // End of frame: delayed destroys that are due, then freeing the destroyed objects.
    void EndFrame(double now);
    // Destroys every root that does not survive screen loads, at once.
    void ClearForScreenLoad();
    bool HasDelayedDestroys() const { return !delayed_.empty(); }
    void Clear();

    // Routines of destroyed components end through this runner.
    void SetRoutineRunner(RoutineRunner* runner) { routines_ = runner; }

    // Every animation and particle system in the scene, in the order they came in, so a frame
    // finds what moves without looking at every component; destroyed ones stay listed, marked
    // destroyed, until the end of the frame frees them.
    const std::vector<Animation*>& Animations() const { return animations_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }

    // Whether a popup (an enabled Modal on a shown object) is up: the tap rule looks for the
    // topmost one only then, so a frame without one walks nothing for it.
    bool AnyModalShown() const { return shownModals_ > 0; }

    // Internal: kept up to date by objects and components.
    void AttachSubtree(GameObject& object);
    void CountShownModal(int change) { shownModals_ += change; }
    void OnActivityChanged(GameObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);

private:
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due;
    };
    struct WalkGuard {
        explicit WalkGuard(Scene& scene) : scene_(scene) { ++scene_.walkDepth_; }
        ~WalkGuard() { --scene_.walkDepth_; }
        Scene& scene_;
    };

    void Wake(GameObject& subtree);
    void Sleep(GameObject& subtree);
    void MarkDestroyed(GameObject& object);
    void Register(Component& component);
    // Started, and of a class without every-frame work: no frame has anything more for it.
    static bool Finished(const Component& component);
    void ForgetDestroyedEffects();
    void FreeDestroyed();

    RoutineRunner* routines_ = nullptr;
    int shownModals_ = 0;
    double now_ = 0;  // game time at the last end of frame
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> pendingFree_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<Animation*> animations_;
    std::vector<ParticleSystem*> particleSystems_;
    // The components whose start and every-frame hooks run, in tree order, the finished ones
    // dropped; made again after a change of the tree, not every frame.
    std::vector<Component*> hooked_;
    bool hookedStale_ = true;
    int walkDepth_ = 0;
};

}  // namespace engine
