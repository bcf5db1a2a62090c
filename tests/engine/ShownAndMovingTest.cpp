#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using testing_support::EngineFixture;

class ShownAndMovingTest : public EngineFixture {
protected:
    engine::Scene& scene = engine.GetScene();
};

// What "shown" means, worked out the long way: the object and every ancestor active, none
// destroyed.
bool ShownWalkingUp(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->Parent()) {
        if (!up->ActiveSelf() || up->IsDestroyed()) return false;
    }
    return true;
}

// Every change on the way up reaches every object below it, at once.
TEST_F(ShownAndMovingTest, ShownFollowsEveryChangeAboveAnObject) {
    GameObject& root = scene.CreateRoot("Root");
    GameObject& a = root.CreateChild("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    GameObject templateRoot("Template");
    templateRoot.CreateChild("Hidden").SetActive(false);
    templateRoot.Find("Hidden")->CreateChild("Below");

    const struct {
        const char* step;
        std::function<void()> apply;
    } steps[] = {
        {"hide A", [&] { a.SetActive(false); }},
        {"hide C under hidden A", [&] { c.SetActive(false); }},
        {"show A again, C stays hidden", [&] { a.SetActive(true); }},
        {"show C", [&] { c.SetActive(true); }},
        {"hide the root", [&] { root.SetActive(false); }},
        {"a child added under the hidden root", [&] { root.CreateChild("Late"); }},
        {"show the root", [&] { root.SetActive(true); }},
        {"a copy with a hidden part, placed under B", [&] { scene.Instantiate(templateRoot, &b); }},
        {"hide B, the copy goes with it", [&] { b.SetActive(false); }},
        {"show B", [&] { b.SetActive(true); }},
        {"destroy A: gone from the screen before the frame ends", [&] { scene.Destroy(a); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.apply();
        scene.ForEachObject([&](GameObject& object) {
            EXPECT_EQ(object.ActiveInHierarchy(), ShownWalkingUp(object)) << object.Path();
        });
        for (const GameObject* object : {&a, &b, &c})
            EXPECT_EQ(object->ActiveInHierarchy(), ShownWalkingUp(*object)) << object->Path();
    }
    RunFrames(1);
    EXPECT_EQ(root.Children().size(), 1u);  // "Late"
}

// Destroys the object of that name from its every-frame hook, the frame it is told to.
class Destroyer : public engine::BehaviourOf<Destroyer> {
public:
    static constexpr std::string_view kTypeName = "Destroyer";
    std::string target;
    bool now = false;
    void Update() override {
        if (!now) return;
        now = false;
        engine::Scene& scene = engine::Engine::Current().GetScene();
        if (GameObject* object = scene.FindByName(target)) scene.Destroy(*object);
    }
};

// Sparks that would go on for ever keep the loop awake only while they are shown and exist;
// an object destroyed in the middle of a frame, or at once between frames, leaves nothing
// behind that a later frame would touch (the sanitizer build would see it).
TEST_F(ShownAndMovingTest, SparksKeepTheLoopAwakeOnlyWhileShownAndAlive) {
    auto sparks = [&](const std::string& name) -> engine::ParticleSystem& {
        auto& system = scene.CreateRoot(name).AddComponent<engine::ParticleSystem>();
        system.loop = true;
        return system;
    };
    sparks("First");
    sparks("Second");
    auto& destroyer = scene.CreateRoot("Destroyer").AddComponent<Destroyer>();
    RunFrames(2);
    EXPECT_FALSE(engine.IsIdle());

    destroyer.target = "First";
    destroyer.now = true;
    RunFrames(1);
    GameObject* second = scene.Find("Second");
    ASSERT_NE(second, nullptr);
    second->SetActive(false);
    RunFrames(2);
    EXPECT_TRUE(engine.IsIdle());

    second->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(engine.IsIdle());
    scene.DestroyImmediate(*second);
    EXPECT_TRUE(engine.IsIdle());
    RunFrames(2);
    EXPECT_TRUE(engine.IsIdle());
    EXPECT_EQ(scene.ParticleSystems().size(), 0u);
}

}  // namespace
