/*
 * Exercises the scene through the engine of EngineFixture: finding, creating, cloning and
 * destroying objects, running their hooks, changing screens, hit-testing and modal popups. A test
 * builds a small tree in the fixture's scene, moves time on with RunFrames, and compares the
 * outcome with that tree or with what small probe behaviours noted down. Some changes show at once
 * and others when a frame ends, so the place of a check before or after RunFrames is part of what
 * it proves. The random generator is tested at the end without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/Modal.h"
#include "engine/core/UiImage.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// Records its hooks into a shared journal, each line prefixed with its object's name.
class Recorder : public engine::BehaviourOf<Recorder> {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    // Static, so hooks of different objects land in one list and their order relative to each
    // other can be compared.
    static inline std::vector<std::string> journal;

    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // The name is read when the hook runs, so a clone's lines carry its "(Clone)" name and can be
    // told from its template's.
    void Note(const char* hook) { journal.push_back(Object().Name() + ":" + hook); }
};

// Asks for screen 1 from its every-frame hook.
class Loader : public engine::BehaviourOf<Loader> {
public:
    static constexpr std::string_view kTypeName = "Loader";
    // LoadScreen is called here in the middle of a frame; unlike LoadScreenNow, it leaves the
    // current screen standing until that frame is over.
    void Update() override { engine::Engine::Current().LoadScreen(1); }
};

class SceneTest : public EngineFixture {
protected:
    // The journal outlives each fixture object, and gtest makes a new fixture for every test, so
    // without this a test would read lines left by an earlier one.
    SceneTest() { Recorder::journal.clear(); }
    // Bound after the base class is built, so the engine it refers to already exists.
    engine::Scene& scene = engine.GetScene();
};

TEST_F(SceneTest, PathLookupsFollowTheNameRules) {
    GameObject& canvas = scene.CreateRoot("Canvas");
    GameObject& box = canvas.CreateChild("TopBox");
    GameObject& first = box.CreateChild("Hints");
    box.CreateChild("Hints");  // a second sibling of the same name
    box.SetActive(false);
    // With no parent given, the clone becomes a root of its own, which is why the paths below can
    // start with "Canvas(Clone)".
    GameObject& clone = scene.Instantiate(canvas, nullptr);

    const struct {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"Canvas", &canvas},
        {"Canvas/TopBox/Hints", &first},  // under a hidden parent; the first sibling wins
        {"Canvas/TopBox", &box},
        {"Canvas/Missing", nullptr},
        {"Canvas/TopBox/Hints/Deeper", nullptr},
        {"Canvas(Clone)", &clone},
        {"Canvas(Clone)/TopBox/Hints", clone.Find("TopBox/Hints")},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // Adds the path to a failure's message; the loop's expectation would otherwise not say
        // which case broke.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(scene.Find(c.path), c.expected);
    }
    // Two steps up from Canvas/TopBox/Hints: first to TopBox, then to Canvas.
    EXPECT_EQ(scene.Resolve(first, "../.."), &canvas);
    EXPECT_EQ(scene.Resolve(first, ""), &first);
    EXPECT_EQ(first.Path(), "Canvas/TopBox/Hints");
    // Hiding TopBox left the child's own flag alone: it is still on, yet the object is not shown,
    // because a parent is off.
    EXPECT_FALSE(first.ActiveInHierarchy());
    EXPECT_TRUE(first.ActiveSelf());
}

TEST_F(SceneTest, TagAndNameLookupsFindHiddenObjectsAndSkipDestroyedOnes) {
    GameObject& root = scene.CreateRoot("Board");
    GameObject& a = root.CreateChild("A_buttonLetter");
    GameObject& b = root.CreateChild("B_buttonLetter");
    a.SetTag("LetterButton");
    b.SetTag("LetterButton");
    b.SetActive(false);

    // The order matters here: matches come in child order, and the hidden one is among them.
    EXPECT_EQ(scene.FindAllWithTag("LetterButton"), (std::vector<GameObject*>{&a, &b}));
    scene.Destroy(a);
    // No frame has run since the Destroy, so the lookups themselves must pass over an object that
    // is marked but not yet freed.
    EXPECT_EQ(scene.FindWithTag("LetterButton"), &b);
    EXPECT_EQ(scene.FindByName("A_buttonLetter"), nullptr);
    EXPECT_EQ(scene.Find("Board/A_buttonLetter"), nullptr);
}

TEST_F(SceneTest, DestroyingWhileIteratingIsSafeAndFreesAtTheEndOfTheFrame) {
    GameObject& root = scene.CreateRoot("Board");
    for (int i = 0; i < 5; ++i) {
        GameObject& tile = root.CreateChild("Tile" + std::to_string(i));
        tile.SetTag("LetterButton");
        tile.AddComponent<Recorder>();
    }
    // Taken while Tile2 is alive, to see later what a handle makes of an object that is destroyed
    // but still in memory.
    const auto handle = root.Children()[2]->GetHandle();
    // The pointers gathered here stay usable through the loop, as destroying a tile does not free
    // it before the frame ends.
    for (GameObject* tile : scene.FindAllWithTag("LetterButton")) {
        scene.Destroy(*tile);
        scene.Destroy(*tile);  // twice is harmless
    }
    EXPECT_TRUE(scene.FindAllWithTag("LetterButton").empty());
    EXPECT_FALSE(handle);                   // handles see it gone at once
    EXPECT_EQ(root.Children().size(), 5u);  // still in memory until the frame ends
    RunFrames(1);
    EXPECT_TRUE(root.Children().empty());
    // Destroyed twice, yet the destroy hook ran once.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "Tile3:destroy"), 1);
    // The tile was destroyed before its first frame, so that frame must not update it even though
    // it was still among the children.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "Tile3:update"), 0);
}

TEST_F(SceneTest, DestroyingAParentAndThenItsChildInOneFrameFreesBothOnce) {
    GameObject& root = scene.CreateRoot("Popup");
    GameObject& child = root.CreateChild("Button");
    child.AddComponent<Recorder>();
    scene.Destroy(root);
    // The child is already doomed through its parent; asking again must not free it or run its
    // hooks a second time.
    scene.Destroy(child);
    RunFrames(1);
    EXPECT_TRUE(scene.Roots().empty());
    // There is no "start" line, because both objects were destroyed before any frame had run.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"Button:awake", "Button:enable",
                                                           "Button:disable", "Button:destroy"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    GameObject& spark = scene.CreateRoot("Firework(Clone)");
    scene.Destroy(spark, 2.0);
    // With frames of a sixtieth of a second, 119 frames come to about 1.98 s and the 121 after the
    // next call to about 2.02 s, so the two checks stand just either side of the 2 second delay.
    RunFrames(119);
    EXPECT_NE(scene.Find("Firework(Clone)"), nullptr);
    RunFrames(2);
    EXPECT_EQ(scene.Find("Firework(Clone)"), nullptr);
    // Fails if the engine reports itself idle while a delayed destroy is still waiting: an idle
    // loop would never reach the moment it is due.
    EXPECT_FALSE(engine.IsIdle() && scene.HasDelayedDestroys());
}

// Every start hook of a frame runs before its every-frame hooks.
TEST_F(SceneTest, HooksRunInOrderAndCreationWaitsForTheFirstActivation) {
    GameObject& shown = scene.CreateRoot("Shown");
    shown.AddComponent<Recorder>();
    GameObject& hidden = scene.CreateRoot("Hidden");
    // Switched off before the component is added; the other way round, awake and enable would be
    // noted straight away, as they are for Shown.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>();
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"Shown:awake", "Shown:enable"}));

    RunFrames(1);
    // On, off and on again with no frame between: awake comes once, enable with each switch on,
    // and start waits for the next frame.
    hidden.SetActive(true);
    hidden.SetActive(false);
    hidden.SetActive(true);
    RunFrames(1);
    // Hidden:start stands before the second Shown:update although Shown is the older object, so
    // starts and updates are separate passes over the scene.
    EXPECT_EQ(Recorder::journal,
              (std::vector<std::string>{"Shown:awake", "Shown:enable", "Shown:start",
                                        "Shown:update", "Hidden:awake", "Hidden:enable",
                                        "Hidden:disable", "Hidden:enable", "Hidden:start",
                                        "Shown:update", "Hidden:update"}));
}

TEST_F(SceneTest, ACloneIsNamedAfterItsTemplateAndPlacedInTheWorld) {
    GameObject templateRoot("LetterTile");
    templateRoot.SetTag("LetterButton");
    templateRoot.CreateChild("Letter");
    templateRoot.AddComponent<Recorder>();
    GameObject& parent = scene.CreateRoot("WinPopup(Clone)");
    // Moved and scaled so that the child's world and local positions differ; with a plain parent
    // the test could not tell them apart.
    parent.transform.localPosition = {1, 1, 0};
    parent.transform.localScale = {2, 2, 1};

    GameObject& loose = scene.Instantiate(templateRoot, {-1.925f, -2.3f, 45}, {});
    GameObject& child = scene.Instantiate(templateRoot, {3, 3, 0}, {}, &parent);
    EXPECT_EQ(loose.Name(), "LetterTile(Clone)");
    EXPECT_EQ(loose.Tag(), "LetterButton");
    EXPECT_NE(loose.Find("Letter"), nullptr);
    EXPECT_EQ(loose.WorldPosition(), (engine::Vec3{-1.925f, -2.3f, 45}));
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(child.WorldPosition(), (engine::Vec3{3, 3, 0}));
    // The world position is kept and the local one worked out from it: (3 - 1) / 2 = 1 on x and y.
    EXPECT_EQ(child.transform.localPosition, (engine::Vec3{1, 1, 0}));
    // The template itself is in no scene, so nothing ran on it.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "LetterTile:awake"),
              0);
    // Both clones bear the same name, so their awake lines are counted together.
    EXPECT_EQ(
        std::count(Recorder::journal.begin(), Recorder::journal.end(), "LetterTile(Clone):awake"),
        2);
}

TEST_F(SceneTest, ScreenLoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    engine.RegisterScreen(0, [&](int) {
        scene.CreateRoot("MainMenu").AddComponent<Recorder>();
        GameObject& databases = scene.CreateRoot("Databases");
        // Marks this root to outlive the coming screen change; MainMenu is left unmarked for
        // contrast.
        scene.DontDestroyOnLoad(databases);
        return true;
    });
    engine.RegisterScreen(1, [&](int) {
        scene.CreateRoot("LevelSelect");
        return true;
    });
    // Runs the builder at once, outside any frame, so the objects can be looked up on the next
    // line.
    ASSERT_TRUE(engine.LoadScreenNow(0));
    GameObject* databases = scene.Find("Databases");

    // Asked for from inside a frame: the frame still runs on the old screen.
    auto& loader = scene.Find("MainMenu")->AddComponent<Loader>();
    // The loader goes away with its screen during the next frame, so its reference must not be
    // used after that; the handle can still be asked.
    const auto loaderHandle = loader.HandleAs(&loader);
    RunFrames(1);

    EXPECT_FALSE(loaderHandle);
    EXPECT_EQ(scene.Find("MainMenu"), nullptr);
    EXPECT_NE(scene.Find("LevelSelect"), nullptr);
    // The same address as before, and screen 1 creates no Databases, so the object was carried
    // over and not built anew.
    EXPECT_EQ(scene.Find("Databases"), databases);
    EXPECT_EQ(engine.CurrentScreen(), 1);
    // The one frame still updated the old screen, although the load was asked for during it.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "MainMenu:update"), 1);
    EXPECT_EQ(Recorder::journal.back(), "MainMenu:destroy");
    // A number nobody registered makes the load return false and log an error.
    EXPECT_FALSE(engine.LoadScreenNow(7));
    EXPECT_EQ(log.Errors().back(), "There is no screen 7");
}

TEST_F(SceneTest, PointQueryHitsTheNearestColliderOnAShownObject) {
    // The return type is spelled out because a plain lambda would deduce GameObject and try to
    // return a copy.
    auto addBox = [&](const char* name, float z) -> GameObject& {
        GameObject& object = scene.CreateRoot(name);
        object.transform.localPosition = {0, 0, z};
        object.AddComponent<engine::BoxCollider2D>().size = {1, 1};
        return object;
    };
    addBox("Back", 45);
    GameObject& front = addBox("Front", 40);
    // This box and the next have smaller z than Front, so they would win the query if being hidden
    // or disabled did not rule them out.
    GameObject& hidden = addBox("Hidden", 10);
    hidden.SetActive(false);
    GameObject& disabled = addBox("Disabled", 5);
    disabled.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);

    ASSERT_NE(scene.OverlapPoint({0.4f, -0.4f}), nullptr);
    // Front at z 40 beats Back at 45: the smaller z is the nearer.
    EXPECT_EQ(&scene.OverlapPoint({0.4f, -0.4f})->Object(), &front);
    // A box 1 wide around x = 0 ends at 0.5, so 0.4 hits and 0.6 misses.
    EXPECT_EQ(scene.OverlapPoint({0.6f, 0}), nullptr);
}

// A behaviour with a start and no every-frame work, as a level's database is.
class StartCounter : public engine::BehaviourOf<StartCounter> {
public:
    static constexpr std::string_view kTypeName = "StartCounter";
    void Start() override { ++starts; }
    int starts = 0;
};

// Once it has started, such a behaviour costs a frame nothing; the others' frames go on.
TEST_F(SceneTest, ABehaviourWithoutEveryFrameWorkStartsOnceAndThenIsPassedOver) {
    StartCounter& early = scene.CreateRoot("Early").AddComponent<StartCounter>();
    scene.CreateRoot("Ticking").AddComponent<Recorder>();
    RunFrames(2);
    // Added after frames have already run, to show that a latecomer still gets its start.
    StartCounter& late = scene.CreateRoot("Late").AddComponent<StartCounter>();
    RunFrames(2);
    EXPECT_EQ(early.starts, 1);
    EXPECT_EQ(late.starts, 1);
    // Two frames before Late was added and two after make four updates, so the idle behaviours did
    // not hold up the ticking one.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "Ticking:update"), 4);
}

// The engine's walks pass by a subtree that holds behaviours only, until a drawn or tapped
// component joins it anywhere below.
TEST_F(SceneTest, ASubtreeOfBehavioursOnlyIsPassedByUntilSomethingShownJoinsIt) {
    GameObject& databases = scene.CreateRoot("Databases");
    for (const char* level : {"Level_1_", "Level_2_"})
        databases.CreateChild(level).AddComponent<StartCounter>();
    // Sits two levels below the root, so whatever is added under it has to become noticeable to
    // walks that begin at Databases.
    GameObject& deep = databases.FindChild("Level_2_")->CreateChild("Deep");
    RunFrames(1);
    engine::DrawListBuilder builder;
    // This look and the two after it come first on purpose: the subtree has been passed by before
    // anything shown joins it.
    EXPECT_TRUE(builder.Build(scene, engine.GetCamera()).items.empty());
    EXPECT_EQ(scene.OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(engine.InputCaught());

    GameObject& box = deep.CreateChild("Box");
    box.AddComponent<engine::BoxCollider2D>().size = {1, 1};
    // No frame runs between adding the collider and this query, so the walk must notice the
    // newcomer at once.
    EXPECT_EQ(scene.OverlapPoint({0, 0}), box.GetComponent<engine::BoxCollider2D>());
    GameObject& popup = deep.CreateChild("Popup");
    popup.AddComponent<engine::Canvas>();
    popup.AddComponent<engine::Modal>();
    GameObject& panel = popup.CreateChild("Panel");
    panel.transform.size = {100, 100};
    panel.AddComponent<engine::UiImage>();
    RunFrames(1);
    EXPECT_TRUE(engine.InputCaught());
    EXPECT_FALSE(builder.Build(scene, engine.GetCamera()).items.empty());
}

// Counts the taps its button delivers.
class TapCounter : public engine::BehaviourOf<TapCounter> {
public:
    static constexpr std::string_view kTypeName = "TapCounter";
    // Called by name through the registry, from the button's "TapCounter.Tap" entry.
    void Tap() { ++taps; }
    int taps = 0;
};

TEST_F(SceneTest, InterfaceTapsReachOnlyTheTopmostInteractableButton) {
    // Ties the text "TapCounter.Tap" to the method; it has to be in place before a button delivers
    // a tap.
    engine::BehaviourRegistry::Global().Add(
        engine::BehaviourClass::Of<TapCounter>().Action("Tap", &TapCounter::Tap));
    GameObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto addButton = [&](const char* name) -> TapCounter& {
        // Both buttons get the same size and place, so the order of creation alone decides which
        // is on top: the later sibling.
        GameObject& button = canvas.CreateChild(name);
        button.transform.size = {400, 200};
        button.AddComponent<engine::UiImage>();
        button.AddComponent<engine::Button>().onClick.push_back({"", "TapCounter.Tap", {}});
        return button.AddComponent<TapCounter>();
    };
    TapCounter& below = addButton("Below");
    TapCounter& above = addButton("Above");
    const engine::Vec2 centre{540, 960};

    platform.QueueTap(centre);
    RunFrames(1);
    EXPECT_EQ(above.taps, 1);
    EXPECT_EQ(below.taps, 0);

    // A switched-off button still hides what lies below it.
    above.Object().GetComponent<engine::Button>()->interactable = false;
    platform.QueueTap(centre);
    RunFrames(1);
    EXPECT_EQ(above.taps, 1);
    EXPECT_EQ(below.taps, 0);

    above.Object().SetActive(false);
    platform.QueueTap(centre);
    // Half of 400 is 200, so the rect ends at x = 740 and this tap at 741 falls just beside it.
    platform.QueueTap({540 + 201, 960});  // outside the 400-wide rect
    RunFrames(2);
    // One tap counted out of two: the centre tap now reaches the lower button, as the upper one is
    // hidden, and the outer tap reaches neither.
    EXPECT_EQ(below.taps, 1);
}

// Records, in every frame, whether the frame's input was the modal overlay's; first it takes
// down what it is given, as the ad's close button would.
class CaughtProbe : public engine::BehaviourOf<CaughtProbe> {
public:
    static constexpr std::string_view kTypeName = "CaughtProbe";
    void Update() override {
        engine::Engine& engine = engine::Engine::Current();
        // The exchange clears the pointer as it is used, so a later frame does not destroy an
        // object that has since been freed.
        if (takeDown) engine.GetScene().Destroy(*std::exchange(takeDown, nullptr));
        // Read after the takedown on purpose: the frame that destroys the overlay must still count
        // its input as caught.
        frames.push_back(engine.InputCaught());
    }
    GameObject* takeDown = nullptr;
    std::vector<bool> frames;
};

TEST_F(SceneTest, AModalOverlayCatchesTheInputOfEveryFrameItIsUpIncludingItsLast) {
    CaughtProbe& probe = scene.CreateRoot("Board").AddComponent<CaughtProbe>();
    RunFrames(1);
    // Built outside the scene and handed over whole; AddRoot takes the ownership and the returned
    // reference is what the test goes on with.
    auto overlay = std::make_unique<GameObject>("Ad");
    overlay->AddComponent<engine::Canvas>();
    overlay->AddComponent<engine::Modal>();
    GameObject& ad = scene.AddRoot(std::move(overlay));
    EXPECT_TRUE(engine.InputCaught());  // shown inside a frame: from then on
    RunFrames(1);
    probe.takeDown = &ad;
    RunFrames(2);
    // Frame by frame: no overlay yet, overlay up, overlay destroyed during the frame but still
    // catching, overlay gone.
    EXPECT_EQ(probe.frames, (std::vector<bool>{false, true, true, false}));

    // A canvas that is not modal, or a modal one that is hidden, catches nothing.
    scene.CreateRoot("Menu").AddComponent<engine::Canvas>();
    GameObject& hidden = scene.CreateRoot("Hidden");
    hidden.AddComponent<engine::Canvas>();
    hidden.AddComponent<engine::Modal>();
    hidden.SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(probe.frames.back());
}

// Hidden with the popup it was opened from, a popup closes: it stays shut when the outer one
// opens again, and the count of shown popups follows. Inside a plain container it stays open.
TEST_F(SceneTest, APopupInsideAnotherClosesWhenTheOuterOneIsHidden) {
    GameObject& outer = scene.CreateRoot("Settings");
    outer.AddComponent<engine::Canvas>();
    outer.AddComponent<engine::Modal>();
    // A plain object between the two popups, so closing must reach a nested popup that is not a
    // direct child.
    GameObject& group = outer.CreateChild("Group");
    GameObject& inner = group.CreateChild("Question");
    inner.AddComponent<engine::Modal>();
    GameObject& panel = scene.CreateRoot("Panel");
    panel.AddComponent<engine::Canvas>();
    // Its parent has a Canvas but no Modal, so hiding that parent does not close this popup.
    GameObject& loose = panel.CreateChild("Loose");
    loose.AddComponent<engine::Modal>();
    RunFrames(1);
    ASSERT_TRUE(scene.AnyModalShown());

    outer.SetActive(false);
    panel.SetActive(false);
    // The popup's own flag was switched off, while the next check finds the one in the plain panel
    // still on, merely hidden by its parent.
    EXPECT_FALSE(inner.ActiveSelf());
    EXPECT_TRUE(loose.ActiveSelf());
    EXPECT_FALSE(scene.AnyModalShown());

    outer.SetActive(true);
    EXPECT_FALSE(inner.ActiveInHierarchy());
    // The outer popup alone makes this true: the inner one is closed and the other's panel is
    // still hidden.
    EXPECT_TRUE(scene.AnyModalShown());
    // Switching a shown popup's Modal off is not hiding it.
    inner.SetActive(true);
    inner.GetComponent<engine::Modal>()->SetEnabled(false);
    EXPECT_TRUE(inner.ActiveSelf());

    outer.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(inner.ActiveSelf());  // its Modal is off, so it is not a popup now
    EXPECT_TRUE(loose.ActiveInHierarchy());
    // The last popup still shown: the outer one is hidden and the inner one's Modal is off, so
    // none must be counted after this.
    loose.SetActive(false);
    EXPECT_FALSE(scene.AnyModalShown());
}

// A behaviour class of the game's that another class builds on, as a test double would.
class Base : public engine::BehaviourOf<Base> {
public:
    static constexpr std::string_view kTypeName = "Base";
};
// Inherits kTypeName, so it and its parent class both carry the name "Base"; a lookup by that name
// could not tell them apart.
class Derived : public Base {};

// Components are found by their class without walking type names; a class built on another
// is found as itself and as what it builds on.
TEST_F(SceneTest, ComponentsAreFoundByTheirClassAndByTheClassTheyBuildOn) {
    GameObject& object = scene.CreateRoot("Object");
    object.AddComponent<engine::UiImage>();
    object.AddComponent<Derived>();
    GameObject& plain = scene.CreateRoot("Plain");
    plain.AddComponent<Base>();
    plain.AddComponent<Recorder>();

    EXPECT_NE(object.GetComponent<engine::UiImage>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(object.GetComponent<Derived>(), nullptr);
    // One component found in two ways, not two components: the pointers are equal.
    EXPECT_EQ(object.GetComponent<Base>(), object.GetComponent<Derived>());
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(plain.GetComponent<Base>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Derived>(), nullptr);
    // A template's copy keeps its classes.
    GameObject& copy = scene.Instantiate(object);
    EXPECT_NE(copy.GetComponent<engine::UiImage>(), nullptr);
    EXPECT_NE(copy.GetComponent<Base>(), nullptr);
    // The image is on the copy itself, so the search takes in the object it starts from as well as
    // those below it.
    EXPECT_EQ(copy.GetComponentsInChildren<engine::UiImage>().size(), 1u);
}

TEST(RandomTest, RangesHoldTheirBoundsAndSeedsRepeat) {
    engine::Random random(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        // The upper bound is left out: the results run from 0 to 26.
        const int r = random.Range(0, 27);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 27);
        sawLow = sawLow || r == 0;
        sawHigh = sawHigh || r == 26;
        const float f = random.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // With 10000 draws over 27 values each is expected about 370 times, so missing either end
    // would point to a wrong range and not to bad luck.
    EXPECT_TRUE(sawLow && sawHigh);
    // A range with nothing between its bounds gives back the lower one.
    EXPECT_EQ(random.Range(5, 5), 5);
    // Two generators with the same seed must give the same numbers draw by draw, negative bounds
    // included.
    engine::Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Range(-100, 100), b.Range(-100, 100));
}

}  // namespace
