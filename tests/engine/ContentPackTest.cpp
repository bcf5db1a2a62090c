#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Animation.h"
#include "engine/core/AudioSource.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Counts what its action was asked to add, and keeps the object its "link" field named as the
// creation hook saw it.
class ContentProbe : public BehaviourOf<ContentProbe> {
public:
    static constexpr std::string_view kTypeName = "ContentProbe";
    void Bump(int by) { count += by; }
    int count = 0;
    GameObject* linked = nullptr;

protected:
    void Awake() override {
        if (HasField("link")) linked = FieldObject("link");
    }
};

const std::string kPack = std::string(STILLFRAME_TEST_FIXTURES) + "/content-basic";

class ContentPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        BehaviourRegistry::Global().Add(
            BehaviourClass::Of<ContentProbe>().Action("Bump", &ContentProbe::Bump));
        log.SetEcho(false);
        log.SetCapture(true);
        ASSERT_TRUE(loader.Load());
    }

    GameObject& Get(std::string_view path) {
        GameObject* object = engine.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : engine.GetScene().CreateRoot("missing");
    }
    ContentProbe& ProbeOn(std::string_view path) { return *Get(path).GetComponent<ContentProbe>(); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame();
    }

    Log log;
    HeadlessPlatform platform;
    Engine engine{platform, KeyValueStore::InMemory(log), log};
    ContentLoader loader{engine, kPack};
};

TEST_F(ContentPackTest, LoadsAndValidatesWithoutAFault) {
    EXPECT_TRUE(loader.Errors().Empty()) << loader.Errors().Lines().front();
    EXPECT_EQ(ValidateContent(kPack), std::vector<std::string>{});
    ASSERT_TRUE(engine.LoadScreenNow(0));
    ASSERT_TRUE(engine.LoadScreenNow(1));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(ContentPackTest, AssetsAreNamedAsAuthored) {
    const Assets& assets = engine.GetAssets();
    // Without a decoder the size still comes from the file's header.
    ASSERT_NE(assets.FindTexture("tiles"), nullptr);
    EXPECT_EQ(assets.FindTexture("tiles")->Width(), 64);
    // A texture no sprite is cut from is a sprite of its own; one that is cut from is not.
    ASSERT_NE(assets.FindSprite("tiles"), nullptr);
    EXPECT_EQ(assets.FindSprite("tiles")->texture, assets.FindTexture("tiles"));
    EXPECT_EQ(assets.FindSprite("atlas"), nullptr);
    ASSERT_NE(assets.FindSprite("star"), nullptr);
    EXPECT_EQ(assets.FindSprite("star")->rect, (Rect{0, 16, 16, 16}));

    ASSERT_NE(assets.FindSound("Light Up"), nullptr);
    EXPECT_GE(assets.FindSound("Light Up")->soundId, 0);

    const AnimationClip* pulse = assets.FindClip("Pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->loop);
    EXPECT_FLOAT_EQ(pulse->length, 0.5f);  // no "length": it lasts until its last key
    ASSERT_EQ(pulse->tracks.size(), 1u);
    EXPECT_EQ(pulse->tracks[0].property, ClipProperty::ScaleX);

    const GameObject* sparkle = assets.FindTemplate("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    const auto* particles = sparkle->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->burstCount, 12);
    EXPECT_EQ(particles->startColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(particles->playOnAwake);
    EXPECT_EQ(sparkle->GetScene(), nullptr);
}

TEST_F(ContentPackTest, BuildsTheScreenTreeAsAuthored) {
    ASSERT_TRUE(engine.LoadScreenNow(0));
    Scene& scene = engine.GetScene();
    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[1]->Name(), "Canvas");

    GameObject& title = Get("Canvas/Title");
    EXPECT_EQ(title.transform.localPosition, (Vec3{0, 700, 0}));
    EXPECT_EQ(title.transform.size, (Vec2{900, 200}));
    const auto* text = title.GetComponent<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Stillframe");
    EXPECT_EQ(text->color, (Color{1, 0.8f, 0, 128 / 255.0f}));
    EXPECT_EQ(text->fontSize, 96);
    EXPECT_EQ(text->align, TextAlign::Left);

    // Hidden below an inactive parent, yet found by path and by tag.
    GameObject& star = Get("Canvas/Panel/Star");
    EXPECT_FALSE(Get("Canvas/Panel").ActiveSelf());
    EXPECT_TRUE(star.ActiveSelf());
    EXPECT_FALSE(star.ActiveInHierarchy());
    EXPECT_EQ(scene.FindWithTag("Reward"), &star);
    EXPECT_EQ(star.transform.localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(star.GetComponent<UiImage>()->sprite, engine.GetAssets().FindSprite("star"));
    EXPECT_FALSE(star.GetComponent<UiImage>()->raycastTarget);
    EXPECT_FALSE(Get("Canvas/Panel").GetComponent<CanvasGroup>()->interactable);

    GameObject& play = Get("Canvas/PlayButton");
    EXPECT_EQ(play.Tag(), "LetterButton");
    EXPECT_EQ(play.transform.localPosition, (Vec3{0, -300, 1}));
    EXPECT_EQ(play.transform.localRotation, (Vec3{0, 0, 15}));
    EXPECT_EQ(play.GetComponent<UiImage>()->color.a, 0.9f);
    EXPECT_EQ(Get("Canvas/PlayButton/Label").GetComponent<UiText>()->text, "Play");
    EXPECT_EQ(Get("Canvas").GetComponent<Canvas>()->sortingOrder, 2);

    const auto* music = Get("Keeper").GetComponent<AudioSource>();
    EXPECT_EQ(music->clip, engine.GetAssets().FindSound("Light Up"));
    EXPECT_EQ(music->volume, 0.5f);
    // The behaviour had its fields when it woke.
    EXPECT_EQ(ProbeOn("Canvas/Scorer").linked, &title);
}

TEST_F(ContentPackTest, ButtonRunsItsBoundActions) {
    ASSERT_TRUE(engine.LoadScreenNow(0));
    Get("Canvas/PlayButton").GetComponent<Button>()->Click();
    EXPECT_EQ(ProbeOn("Keeper").count, 2);
    EXPECT_EQ(ProbeOn("Canvas/Scorer").count, 3);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(ContentPackTest, ClipPlaysOnAwakeAndMovesTheChild) {
    ASSERT_TRUE(engine.LoadScreenNow(0));
    GameObject& text = Get("Banner/Text");
    EXPECT_FLOAT_EQ(text.transform.localPosition.x, -4);
    RunFrames(15);  // a quarter of a second: half way
    EXPECT_NEAR(text.transform.localPosition.x, -2, 0.01);
    RunFrames(30);
    EXPECT_FLOAT_EQ(text.transform.localPosition.x, 0);
    EXPECT_FALSE(Get("Banner").GetComponent<Animation>()->IsPlaying());
}

TEST_F(ContentPackTest, TemplateCopiesEachResolveTheirOwnFields) {
    ASSERT_TRUE(engine.LoadScreenNow(0));
    const GameObject* tile = engine.GetAssets().FindTemplate("LetterTile");
    ASSERT_NE(tile, nullptr);
    GameObject& parent = Get("Canvas");
    GameObject& first = engine.GetScene().Instantiate(*tile, &parent);
    GameObject& second = engine.GetScene().Instantiate(*tile, &parent);

    for (GameObject* copy : {&first, &second}) {
        const auto* probe = copy->GetComponent<ContentProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->linked, copy->FindChild("Face"));
        EXPECT_EQ(probe->FieldTemplate("burst"), engine.GetAssets().FindTemplate("Sparkle"));
        EXPECT_EQ(copy->Tag(), "LetterButton");
        EXPECT_EQ(copy->FindChild("Face")->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    }
    EXPECT_NE(first.FindChild("Face"), second.FindChild("Face"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(ContentPackTest, PersistentRootSurvivesTheNextScreen) {
    ASSERT_TRUE(engine.LoadScreenNow(0));
    const Handle<GameObject> keeper = Get("Keeper").GetHandle();
    const Handle<GameObject> canvas = Get("Canvas").GetHandle();

    ASSERT_TRUE(engine.LoadScreenNow(1));
    EXPECT_EQ(canvas.Get(), nullptr);
    ASSERT_NE(keeper.Get(), nullptr);
    EXPECT_EQ(engine.GetScene().Find("Keeper"), keeper.Get());

    GameObject& board = Get("Board");
    EXPECT_EQ(board.GetComponent<MeshRenderer>()->material.mainTexture,
              engine.GetAssets().FindTexture("tiles"));
    EXPECT_EQ(board.GetComponent<BoxCollider2D>()->offset, (Vec2{0.5f, 0}));
    // A button of this screen reaches the root that came along from the last one.
    Get("Board/Back").GetComponent<Button>()->Click();
    EXPECT_EQ(ProbeOn("Keeper").count, 1);
}

}  // namespace
}  // namespace engine
