#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/DrawListBuilder.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PixelText.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr uint32_t kBlack = 0x000000ff;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kGreen = 0x00ff00ff;
constexpr uint32_t kBlue = 0x0000ffff;

using testing_support::Hex;

// Small scenes drawn exactly as the window draws them, read back pixel by pixel.
class OffscreenDrawingTest : public testing_support::EngineFixture {
protected:
    OffscreenDrawingTest() { canvas_ = &Canvas("Canvas"); }

    GameObject& Canvas(const std::string& name) {
        GameObject& object = engine.GetScene().CreateRoot(name);
        object.AddComponent<engine::Canvas>();
        return object;
    }
    // An interface image centred at (x, y) in reference pixels from the top left.
    GameObject& Image(GameObject& parent, float x, float y, float width, float height,
                      Color color) {
        GameObject& object = parent.CreateChild("Image");
        SetScreenPosition(object, x, y);
        object.transform.size = {width, height};
        object.AddComponent<engine::UiImage>().color = color;
        return object;
    }
    static void SetScreenPosition(GameObject& object, float x, float y) {
        object.transform.localPosition = {x - 540, 960 - y, 0};
    }
    GameObject& Text(float x, float y, const std::string& text) {
        GameObject& object = canvas_->CreateChild("Text");
        SetScreenPosition(object, x, y);
        object.transform.size = {800, 300};
        auto& label = object.AddComponent<engine::UiText>();
        label.text = text;
        label.color = {1, 1, 1, 1};
        label.fontSize = 80;
        return object;
    }

    void Draw(engine::SdlOffscreen& target) {
        target.Draw(engine::DrawListBuilder().Build(engine.GetScene(), engine.GetCamera()));
    }
    uint32_t DrawnAt(int x, int y) {
        Draw(offscreen_);
        return offscreen_.PixelAt(x, y);
    }
    // Pixels that are not black inside a box of the last drawing.
    int InkIn(int left, int top, int right, int bottom) const {
        int ink = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                ink += offscreen_.PixelAt(x, y) != kBlack;
        }
        return ink;
    }
    // How many rows of a box hold ink.
    int InkRows(int left, int top, int right, int bottom) const {
        int rows = 0;
        for (int y = top; y < bottom; ++y)
            rows += InkIn(left, y, right, y + 1) > 0;
        return rows;
    }

    GameObject* canvas_ = nullptr;
    engine::SdlOffscreen offscreen_{log};
};

TEST_F(OffscreenDrawingTest, AnImageCoversItsRectAndNothingOutside) {
    ASSERT_TRUE(offscreen_.Ready());
    Image(*canvas_, 540, 960, 200, 100, {1, 0, 0, 1});
    Draw(offscreen_);
    const struct {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {540, 960, kRed},   {441, 911, kRed},   {638, 1008, kRed},  // centre and corners
        {438, 960, kBlack}, {642, 960, kBlack}, {540, 908, kBlack}, {540, 1012, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(Hex(offscreen_.PixelAt(c.x, c.y)), Hex(c.pixel));
    }
}

TEST_F(OffscreenDrawingTest, AWiderPictureKeepsTheGameInItsAreaBetweenBlackBars) {
    // 800 × 960: the 540 × 960 game area sits in the middle, half the reference size.
    engine::SdlOffscreen wide(log, {}, 800, 960);
    ASSERT_TRUE(wide.Ready());
    Image(*canvas_, 540, 960, 4000, 200, {0, 1, 0, 1});  // far wider than the screen
    Image(*canvas_, 0, 0, 20, 20, {1, 0, 0, 1});         // the top-left corner of the game
    Draw(wide);
    EXPECT_EQ(Hex(wide.PixelAt(400, 480)), Hex(kGreen));
    EXPECT_EQ(Hex(wide.PixelAt(131, 480)), Hex(kGreen));
    EXPECT_EQ(Hex(wide.PixelAt(128, 480)), Hex(kBlack));  // the left bar
    EXPECT_EQ(Hex(wide.PixelAt(672, 480)), Hex(kBlack));  // the right bar
    EXPECT_EQ(Hex(wide.PixelAt(132, 2)), Hex(kRed));
}

TEST_F(OffscreenDrawingTest, TurnedImagesTurnCounterClockwise) {
    GameObject& bar = Image(*canvas_, 540, 960, 400, 40, {1, 1, 1, 1});
    bar.transform.localRotation.z = 45;
    Draw(offscreen_);
    // Counter-clockwise on the screen lifts the bar's right end.
    EXPECT_EQ(Hex(offscreen_.PixelAt(540 + 100, 960 - 100)), Hex(kWhite));
    EXPECT_EQ(Hex(offscreen_.PixelAt(540 + 100, 960 + 100)), Hex(kBlack));
    EXPECT_EQ(Hex(offscreen_.PixelAt(540 + 180, 960)), Hex(kBlack));
}

TEST_F(OffscreenDrawingTest, TextsInkWhereTheyStandInEveryAlphabet) {
    const char* texts[] = {"Stillframe", "Кинокадр", "İstanbul ĞŞÇÖÜ ığşçöü"};
    GameObject& label = Text(540, 960, "");
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        label.GetComponent<engine::UiText>()->text = text;
        Draw(offscreen_);
        EXPECT_GT(InkIn(140, 810, 940, 1110), 1000);
        EXPECT_EQ(InkIn(0, 0, 1080, 800), 0);
        EXPECT_EQ(InkIn(0, 1120, 1080, 1920), 0);
    }
    // Lines break at "\n", one below the other.
    label.GetComponent<engine::UiText>()->text = "Ab";
    Draw(offscreen_);
    const int oneLine = InkRows(140, 810, 940, 1110);
    label.GetComponent<engine::UiText>()->text = "Ab\nAb";
    Draw(offscreen_);
    EXPECT_GT(InkRows(140, 810, 940, 1110), oneLine * 9 / 5);
}

TEST_F(OffscreenDrawingTest, APopupsDimmingLayerDarkensWhatIsBehindIt) {
    Image(*canvas_, 540, 960, 1080, 1920, {1, 1, 1, 1});
    GameObject& popup = Canvas("Popup");
    popup.GetComponent<engine::Canvas>()->sortingOrder = 1;
    Image(popup, 540, 480, 1080, 960, {0, 0, 0, 0.5f});  // over the top half only
    Draw(offscreen_);
    const uint32_t dimmed = offscreen_.PixelAt(540, 400);
    EXPECT_NEAR(static_cast<int>(dimmed >> 24), 128, 2);
    EXPECT_EQ(Hex(offscreen_.PixelAt(540, 1400)), Hex(kWhite));
}

// Plain rects in a row are drawn together, by colour where they can be; what comes later still
// lies on top.
TEST_F(OffscreenDrawingTest, RectsDrawnTogetherKeepTheirOrder) {
    Image(*canvas_, 540, 960, 600, 600, {1, 0, 0, 1});
    Image(*canvas_, 390, 960, 300, 600, {0, 0, 1, 1});
    Image(*canvas_, 390, 960, 100, 100, {1, 0, 0, 1});
    Image(*canvas_, 690, 960, 100, 100, {0, 1, 0, 0.5f});
    Draw(offscreen_);
    EXPECT_EQ(Hex(offscreen_.PixelAt(390, 960)), Hex(kRed));
    EXPECT_EQ(Hex(offscreen_.PixelAt(390, 800)), Hex(kBlue));
    EXPECT_EQ(Hex(offscreen_.PixelAt(690, 800)), Hex(kRed));
    const uint32_t mixed = offscreen_.PixelAt(690, 960);
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xff), 128, 2);
}

TEST_F(OffscreenDrawingTest, ACanvasGroupFadesItsWholeSubtree) {
    GameObject& group = canvas_->CreateChild("Group");
    auto& fade = group.AddComponent<engine::CanvasGroup>();
    Image(group, 540, 960, 200, 200, {1, 1, 1, 1});
    Image(group, 540, 1400, 200, 200, {1, 1, 1, 1});
    fade.alpha = 0;
    EXPECT_EQ(Hex(DrawnAt(540, 960)), Hex(kBlack));
    EXPECT_EQ(Hex(offscreen_.PixelAt(540, 1400)), Hex(kBlack));
    fade.alpha = 0.5f;
    EXPECT_NEAR(static_cast<int>(DrawnAt(540, 1400) >> 24), 128, 2);
}

TEST_F(OffscreenDrawingTest, TheNearerWorldObjectCoversTheFartherWhateverTheTreeOrder) {
    auto sheet = std::make_shared<engine::Texture>(1, 1, "dot");
    sheet->SetPixel(0, 0, kWhite);
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first in the tree" : "far first in the tree");
        engine.GetScene().Clear();
        auto addNear = [&] {
            GameObject& sprite = engine.GetScene().CreateRoot("Near");
            sprite.transform.localPosition = {0, 0, 1};
            auto& renderer = sprite.AddComponent<engine::SpriteRenderer>();
            renderer.sprite =
                std::make_shared<const engine::Sprite>(engine::Sprite{"dot", sheet, {0, 0, 1, 1}});
            renderer.pixelsPerUnit = 1;
            renderer.color = {0, 1, 0, 1};
        };
        auto addFar = [&] {
            GameObject& quad = engine.GetScene().CreateRoot("Far");
            quad.transform.localPosition = {0, 0, 5};
            quad.transform.size = {3, 3};
            quad.AddComponent<engine::MeshRenderer>().material.color = {1, 0, 0, 1};
        };
        if (nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        EXPECT_EQ(Hex(DrawnAt(540, 960)), Hex(kGreen));                 // both overlap here
        EXPECT_EQ(Hex(offscreen_.PixelAt(540 + 192, 960)), Hex(kRed));  // only the far one
    }
}

// A picture drawn at the same size frame after frame is scaled once and copied after: every
// frame must look as the first, whole pictures and cut ones, opaque and see-through, tinted.
TEST_F(OffscreenDrawingTest, APictureDrawnFrameAfterFrameLooksAsItDidTheFirstTime) {
    auto picture = std::make_shared<engine::Texture>(7, 5, "gradient");
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const uint32_t alpha = y == 4 ? 0x80u : 0xffu;
            picture->SetPixel(x, y,
                              (static_cast<uint32_t>(x * 36) << 24) |
                                  (static_cast<uint32_t>(y * 60) << 16) | 0x4000u | alpha);
        }
    }
    Image(*canvas_, 540, 960, 1080, 1920, {0.2f, 0.5f, 0.3f, 1});
    const struct {
        float x, y, width, height;
        Color tint;
        engine::Rect part;
    } pictures[] = {{300, 500, 333.3f, 201.7f, {1, 1, 1, 1}, {0, 0, 7, 5}},
                    {700, 500, 150.5f, 410.2f, {1, 0.5f, 1, 0.6f}, {0, 0, 7, 5}},
                    {540, 1300, 601, 97, {1, 1, 1, 1}, {2, 1, 3, 3}}};
    for (const auto& each : pictures) {
        GameObject& object = Image(*canvas_, each.x, each.y, each.width, each.height, each.tint);
        object.GetComponent<engine::UiImage>()->sprite =
            std::make_shared<const engine::Sprite>(engine::Sprite{"part", picture, each.part});
    }
    auto pixels = [&] {
        Draw(offscreen_);
        std::vector<uint32_t> all;
        for (int y = 0; y < offscreen_.Height(); y += 3) {
            for (int x = 0; x < offscreen_.Width(); x += 3)
                all.push_back(offscreen_.PixelAt(x, y));
        }
        return all;
    };
    const std::vector<uint32_t> first = pixels();
    for (int frame = 2; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(pixels() == first);
    }
}

TEST_F(OffscreenDrawingTest, PicturesKeepTheirPixelsTheRightWayUp) {
    engine::SdlImages images;
    std::optional<engine::Texture> decoded =
        images.Decode(STILLFRAME_TEST_FIXTURES "/drawing/red-over-blue.png");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(images.Decode(STILLFRAME_TEST_FIXTURES "/drawing/not-a-picture.png"));
    EXPECT_FALSE(images.Decode(STILLFRAME_TEST_FIXTURES "/drawing/missing.png"));
    // Rows go bottom-up, so the first pixel is the picture's lower-left one.
    EXPECT_EQ(Hex(decoded->GetPixel(0, 0)), Hex(kBlue));
    EXPECT_EQ(Hex(decoded->GetPixel(0, 3)), Hex(kRed));

    auto picture = std::make_shared<engine::Texture>(4, 4, "picture");
    picture->SetPixels(0, 0, 4, 4, decoded->Pixels());
    GameObject& whole = Image(*canvas_, 300, 960, 400, 400, {1, 1, 1, 1});
    whole.GetComponent<engine::UiImage>()->sprite =
        std::make_shared<const engine::Sprite>(engine::Sprite{"whole", picture, {0, 0, 4, 4}});
    // A sprite cut from the lower half.
    GameObject& lower = Image(*canvas_, 800, 960, 200, 200, {1, 1, 1, 1});
    lower.GetComponent<engine::UiImage>()->sprite =
        std::make_shared<const engine::Sprite>(engine::Sprite{"lower", picture, {0, 0, 4, 2}});
    Draw(offscreen_);
    EXPECT_EQ(Hex(offscreen_.PixelAt(300, 800)), Hex(kRed));
    EXPECT_EQ(Hex(offscreen_.PixelAt(300, 1120)), Hex(kBlue));
    EXPECT_EQ(Hex(offscreen_.PixelAt(800, 880)), Hex(kBlue));
    EXPECT_EQ(Hex(offscreen_.PixelAt(800, 1040)), Hex(kBlue));

    // Pixels changed and applied are drawn anew; unapplied ones wait.
    picture->SetPixels(0, 0, 4, 4, std::vector<uint32_t>(16, kGreen));
    EXPECT_EQ(Hex(DrawnAt(300, 800)), Hex(kRed));
    picture->Apply();
    EXPECT_EQ(Hex(DrawnAt(300, 800)), Hex(kGreen));
}

}  // namespace

TEST_F(OffscreenDrawingTest, ATextTooWideForItsBoxIsDrawnSmallerInsideItNotCut) {
    GameObject& label = Text(540, 960, "STILLFRAME");
    auto& text = *label.GetComponent<engine::UiText>();
    text.fontSize = 100;
    // Ink of the word at its full size, in a box it fits.
    Draw(offscreen_);
    const int fullRows = InkRows(0, 700, 1080, 1220);
    ASSERT_GT(fullRows, 50);
    // A box about four fifths of the word's width: it shrinks, within the default smallest size.
    label.transform.size = {560, 300};
    Draw(offscreen_);
    const int rows = InkRows(0, 700, 1080, 1220);
    EXPECT_LT(rows, fullRows * 19 / 20);
    EXPECT_GT(rows, fullRows * 6 / 10);
    EXPECT_EQ(InkIn(0, 700, 540 - 280, 1220), 0);
    EXPECT_EQ(InkIn(540 + 280, 700, 1080, 1220), 0);
    EXPECT_GT(InkIn(540 - 280, 700, 540 - 200, 1220), 0);  // the first letter is there
    EXPECT_GT(InkIn(540 + 200, 700, 540 + 280, 1220), 0);  // and the last
    // A smallest size that the box cannot take: drawn at that size, running past the box.
    text.minFontSize = 95;
    Draw(offscreen_);
    EXPECT_GT(InkIn(0, 700, 540 - 280, 1220) + InkIn(540 + 280, 700, 1080, 1220), 0);
}

TEST_F(OffscreenDrawingTest, WhatReachesPastTheScreensEdgesShowsItsPartInsideWhole) {
    // Texts of four lines, each with one line outside the screen, one across its edge and two
    // inside, and pictures across the edges, plain and turned: drawn once so, and once moved
    // down on a screen tall enough to hold them whole. The rows the two share must match. The
    // lines stand on whole pixels: the software renderer rounds a fraction above the screen's
    // edge another way than one below it.
    std::vector<uint32_t> checks;
    for (int i = 0; i < 16; ++i)
        checks.push_back((i + i / 4) % 2 ? kRed : kBlue);
    const auto picture = std::make_shared<const engine::Texture>(4, 4, checks, "checks");
    const auto frame = [&](float down) {
        engine::DrawList list;
        for (const float centre : {32.0f, 1888.0f}) {
            engine::DrawItem text;
            text.kind = engine::DrawKind::Text;
            text.rect = {140, centre - 120 + down, 800, 240};
            text.color = {1, 1, 1, 1};
            text.text = "ONE\nTWO\nTHREE\nFOUR";
            text.fontSize = 90;
            list.items.push_back(text);
        }
        for (const float top : {-30.0f, 1890.0f}) {
            for (const float rotation : {0.0f, 30.0f}) {
                engine::DrawItem image;
                image.kind = engine::DrawKind::Image;
                image.rect = {rotation == 0 ? 40.0f : 980.0f, top + down, 60, 60};
                image.rotation = rotation;
                image.color = {1, 1, 1, 1};
                image.texture = picture;
                image.source = {0, 0, 4, 4};
                list.items.push_back(image);
            }
        }
        return list;
    };
    constexpr int kDown = 300;
    engine::SdlOffscreen tall(log, {}, 1080, 1920 + 2 * kDown);
    ASSERT_TRUE(offscreen_.Ready() && tall.Ready());
    offscreen_.Draw(frame(0));
    tall.Draw(frame(kDown));
    int differing = 0, ink = 0;
    for (int y = 0; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            differing += offscreen_.PixelAt(x, y) != tall.PixelAt(x, y + kDown);
            ink += (y < 60 || y >= 1860) && offscreen_.PixelAt(x, y) != kBlack;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 0);  // the edges do hold what reaches across them
}
