#include "engine/core/DrawListBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::DrawKind;
using engine::GameObject;

// Each drawn thing is told apart by its red channel, so an order reads as a list of numbers.
class DrawListBuilderTest : public testing_support::EngineFixture {
protected:
    engine::DrawList Build() {
        return engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera());
    }
    std::vector<int> Order() {
        std::vector<int> order;
        for (const engine::DrawItem& item : Build().items)
            order.push_back(static_cast<int>(item.color.r * 100 + 0.5f));
        return order;
    }
    static Color Marked(int mark) { return {mark / 100.0f, 0, 0, 1}; }

    GameObject& Canvas(const std::string& name, bool overlay, int sortingOrder, float z = 0) {
        GameObject& object = engine.GetScene().CreateRoot(name);
        object.transform.localPosition.z = z;
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.overlay = overlay;
        canvas.sortingOrder = sortingOrder;
        return object;
    }
    GameObject& Image(GameObject& parent, const std::string& name, int mark,
                      engine::Vec2 size = {100, 100}) {
        GameObject& object = parent.CreateChild(name);
        object.transform.size = size;
        object.AddComponent<engine::UiImage>().color = Marked(mark);
        return object;
    }
    // A 1 × 1 world unit quad with no texture.
    GameObject& Quad(const std::string& name, int mark, float z, int sortingOrder = 0) {
        GameObject& object = engine.GetScene().CreateRoot(name);
        object.transform.localPosition.z = z;
        object.transform.size = {1, 1};
        auto& mesh = object.AddComponent<engine::MeshRenderer>();
        mesh.material.color = Marked(mark);
        mesh.sortingOrder = sortingOrder;
        return object;
    }
};

TEST_F(DrawListBuilderTest, WorldIsFarthestFirstThenSortingOrderThenTreeOrderAndOverlaysLast) {
    GameObject& top = Canvas("Top", true, 5);
    Image(top, "A", 1);
    GameObject& under = Canvas("Under", true, 1);
    Image(under, "B", 2);
    Image(under, "C", 3);  // a later sibling draws over an earlier one
    Quad("Near", 10, -1);
    Quad("Far", 11, 3);
    Quad("SameDepthHigherOrder", 12, 0, 2);
    Quad("SameDepthFirst", 13, 0);
    Quad("SameDepthSecond", 14, 0);
    // A canvas that is not an overlay sorts with the world by its depth, as one piece.
    GameObject& inWorld = Canvas("InWorld", false, 0, 1);
    Image(inWorld, "D", 20);
    Image(inWorld, "E", 21);

    EXPECT_EQ(Order(), (std::vector<int>{11, 20, 21, 13, 14, 12, 10, 2, 3, 1}));
}

TEST_F(DrawListBuilderTest, CanvasGroupsMultiplyDownTheTreeAndZeroHidesTheSubtree) {
    GameObject& canvas = Canvas("Canvas", true, 0);
    GameObject& popup = Image(canvas, "Popup", 1);
    popup.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    GameObject& panel = Image(popup, "Panel", 2);
    panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    Image(panel, "Label", 3).GetComponent<engine::UiImage>()->color.a = 0.5f;
    GameObject& gone = Image(canvas, "Gone", 4);
    gone.AddComponent<engine::CanvasGroup>().alpha = 0;
    Image(gone, "GoneChild", 5);
    // A world object under a group fades with it too.
    GameObject& board = Quad("Board", 6, 0);
    board.AddComponent<engine::CanvasGroup>().alpha = 0.25f;

    const engine::DrawList list = Build();
    std::vector<float> alphas;
    for (const engine::DrawItem& item : list.items)
        alphas.push_back(item.color.a);
    EXPECT_EQ(Order(), (std::vector<int>{6, 1, 2, 3}));
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.25f, 0.125f}));
}

TEST_F(DrawListBuilderTest, HiddenObjectsAndDisabledComponentsAreLeftOut) {
    GameObject& canvas = Canvas("Canvas", true, 0);
    Image(canvas, "Shown", 1);
    GameObject& hidden = Image(canvas, "Hidden", 2);
    Image(hidden, "UnderHidden", 3);
    hidden.SetActive(false);
    Image(canvas, "Disabled", 4).GetComponent<engine::UiImage>()->SetEnabled(false);
    Image(canvas, "Empty", 5, {0, 0});  // a rect without size shows nothing
    Quad("HiddenQuad", 6, 0).SetActive(false);
    GameObject& offCanvas = Canvas("OffCanvas", true, 1);
    Image(offCanvas, "OnOffCanvas", 7);
    offCanvas.GetComponent<engine::Canvas>()->SetEnabled(false);
    // Interface parts outside any canvas are not drawn.
    GameObject& loose = engine.GetScene().CreateRoot("Loose");
    loose.transform.size = {10, 10};
    loose.AddComponent<engine::UiImage>().color = Marked(8);

    EXPECT_EQ(Order(), (std::vector<int>{1}));
}

TEST_F(DrawListBuilderTest, PlacesEachKindInReferencePixels) {
    GameObject& canvas = Canvas("Canvas", true, 0);
    GameObject& button = Image(canvas, "Button", 1, {200, 100});
    button.transform.localPosition = {0, -300, 0};
    GameObject& label = button.CreateChild("Label");
    label.transform.size = {200, 100};
    label.transform.localScale = {2, 2, 1};  // a popup growing in scales its texts
    auto& text = label.AddComponent<engine::UiText>();
    text.text = "Play";
    text.fontSize = 40;
    text.align = engine::TextAlign::Right;

    auto sheet = std::make_shared<engine::Texture>(64, 32, "sheet");
    GameObject& star = engine.GetScene().CreateRoot("Star");
    star.transform.localPosition = {1, 2, 0};
    star.transform.localRotation.z = 90;
    auto& renderer = star.AddComponent<engine::SpriteRenderer>();
    renderer.sprite =
        std::make_shared<const engine::Sprite>(engine::Sprite{"star", sheet, {32, 0, 32, 16}});
    renderer.pixelsPerUnit = 16;  // 2 × 1 world units

    GameObject& word = engine.GetScene().CreateRoot("Word");
    word.transform.localScale = {2, 2, 1};
    word.AddComponent<engine::TextMesh>().text = "A\nB";
    word.GetComponent<engine::TextMesh>()->characterSize = 0.5f;  // 1 world unit a line

    const engine::DrawList list = Build();
    ASSERT_EQ(list.items.size(), 4u);
    const engine::DrawItem& sprite = list.items[0];
    EXPECT_EQ(sprite.kind, DrawKind::Image);
    EXPECT_EQ(sprite.source, (engine::Rect{32, 0, 32, 16}));
    EXPECT_EQ(sprite.texture, sheet);
    // 192 reference pixels a world unit; (1, 2) is right of and above the centre.
    EXPECT_NEAR(sprite.rect.x, 540 + 192 - 192, 0.01);
    EXPECT_NEAR(sprite.rect.y, 960 - 384 - 96, 0.01);
    EXPECT_NEAR(sprite.rect.width, 384, 0.01);
    EXPECT_NEAR(sprite.rect.height, 192, 0.01);
    EXPECT_NEAR(sprite.rotation, 90, 0.01);

    const engine::DrawItem& mesh = list.items[1];
    EXPECT_EQ(mesh.kind, DrawKind::Text);
    EXPECT_EQ(mesh.text, "A\nB");
    EXPECT_NEAR(mesh.lineHeight, 192, 0.01);
    EXPECT_NEAR(mesh.rect.x, 540, 0.01);
    EXPECT_NEAR(mesh.rect.y, 960, 0.01);

    const engine::DrawItem& image = list.items[2];
    EXPECT_EQ(image.kind, DrawKind::Rect);
    EXPECT_NEAR(image.rect.x, 440, 0.01);
    EXPECT_NEAR(image.rect.y, 1210, 0.01);
    EXPECT_NEAR(image.rect.width, 200, 0.01);
    EXPECT_NEAR(image.rect.height, 100, 0.01);

    const engine::DrawItem& labelText = list.items[3];
    EXPECT_EQ(labelText.kind, DrawKind::Text);
    EXPECT_NEAR(labelText.fontSize, 80, 0.01);
    EXPECT_NEAR(labelText.rect.width, 400, 0.01);
    EXPECT_EQ(labelText.align, 2);
}

TEST_F(DrawListBuilderTest, ParticlesAreSquaresAroundTheirObject) {
    GameObject& burst = engine.GetScene().CreateRoot("Burst");
    burst.transform.localPosition = {-1, 0, 0};
    auto& system = burst.AddComponent<engine::ParticleSystem>();
    system.startColor = {0, 1, 0, 1};
    system.startSize = 0.5f;
    system.burstCount = 3;
    system.Play();
    system.Advance(0.1f);  // spread out

    const engine::DrawList list = Build();
    ASSERT_EQ(list.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::ParticleSystem::Particle& particle = system.Particles()[i];
        const engine::Vec2 at = particle.position;
        EXPECT_NEAR(list.items[i].rect.width, 96, 0.01);
        EXPECT_NEAR(list.items[i].rect.x + 48, 540 + (at.x - 1) * 192, 0.01);
        EXPECT_NEAR(list.items[i].rect.y + 48, 960 - at.y * 192, 0.01);
        EXPECT_EQ(list.items[i].color, system.ColorOf(particle));
    }
}

}  // namespace
