#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FrameDamage.h"

namespace {

using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;
using engine::FrameDamage;
using engine::PixelBox;

constexpr PixelBox kArea{0, 0, 1000, 1000};

DrawItem Block(float x, float y, float size = 20) {
    DrawItem item;
    item.rect = {x, y, size, size};
    item.color = {0.2f, 0.4f, 0.6f, 1};
    return item;
}

// Items lie exactly on their rects, so the boxes are easy to read.
PixelBox BoundsOf(const DrawItem& item) {
    return {static_cast<int>(item.rect.x), static_cast<int>(item.rect.y),
            static_cast<int>(item.rect.x + item.rect.width),
            static_cast<int>(item.rect.y + item.rect.height)};
}

// A row of blocks across the top, one down the left and one at the bottom right: a screen's
// worth of unchanging items around what a case changes.
DrawList Screen() {
    DrawList frame;
    for (int i = 0; i < 20; ++i)
        frame.items.push_back(Block(40.0f * i, 0));
    for (int i = 1; i < 20; ++i)
        frame.items.push_back(Block(0, 40.0f * i));
    frame.items.push_back(Block(900, 900));
    frame.items[7].kind = DrawKind::Text;
    frame.items[7].text = "A";
    return frame;
}

std::vector<PixelBox> Sorted(std::vector<PixelBox> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const PixelBox& a, const PixelBox& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return boxes;
}

TEST(FrameDamageTest, OnlyWhatChangedIsDrawnAgainWhereItWasAndWhereItIs) {
    const struct {
        const char* change;
        std::function<void(DrawList&)> edit;
        std::vector<PixelBox> boxes;
    } cases[] = {
        {"nothing", [](DrawList&) {}, {}},
        {"a colour fades", [](DrawList& f) { f.items[5].color.a = 0.5f; }, {{200, 0, 220, 20}}},
        // Far apart: two boxes, so the middle is not drawn again.
        {"a block moves far",
         [](DrawList& f) { f.items[10].rect.y = 500; },
         {{400, 0, 420, 20}, {400, 500, 420, 520}}},
        // Near: one box over both.
        {"a block moves a little",
         [](DrawList& f) { f.items[10].rect.y = 10; },
         {{400, 0, 420, 30}}},
        // Everything after it in the list is where it was: not counted as changed.
        {"one is taken out",
         [](DrawList& f) { f.items.erase(f.items.begin() + 3); },
         {{120, 0, 140, 20}}},
        {"one is put in",
         [](DrawList& f) { f.items.insert(f.items.begin() + 2, Block(600, 600)); },
         {{600, 600, 620, 620}}},
        {"two come and one goes, apart",
         [](DrawList& f) {
             f.items.insert(f.items.begin() + 30, Block(500, 300));
             f.items.erase(f.items.begin() + 12);
             f.items.push_back(Block(700, 700));
         },
         {{480, 0, 500, 20}, {500, 300, 520, 320}, {700, 700, 720, 720}}},
        {"a text changes", [](DrawList& f) { f.items[7].text = "B"; }, {{280, 0, 300, 20}}},
        {"a block turns", [](DrawList& f) { f.items[0].rotation = 10; }, {{0, 0, 20, 20}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.change);
        FrameDamage damage;
        const DrawList before = Screen();
        damage.Compare(before, kArea, BoundsOf);
        EXPECT_TRUE(damage.Whole());
        DrawList after = Screen();
        each.edit(after);
        damage.Compare(after, kArea, BoundsOf);
        EXPECT_FALSE(damage.Whole());
        EXPECT_EQ(Sorted(damage.Boxes()), Sorted(each.boxes));
        // The next frame compares with this one.
        damage.Compare(after, kArea, BoundsOf);
        EXPECT_TRUE(damage.Boxes().empty());
    }
}

TEST(FrameDamageTest, APictureWhosePixelsChangedIsDrawnAgainWhereverItShows) {
    auto texture = std::make_shared<engine::Texture>(4, 4);
    DrawList frame = Screen();
    for (const int at : {2, 15}) {
        frame.items[at].kind = DrawKind::Image;
        frame.items[at].texture = texture;
        frame.items[at].source = {0, 0, 4, 4};
    }
    FrameDamage damage;
    damage.Compare(frame, kArea, BoundsOf);
    damage.Compare(frame, kArea, BoundsOf);
    EXPECT_TRUE(damage.Boxes().empty());
    texture->SetPixel(1, 1, 0xff0000ff);
    texture->Apply();
    damage.Compare(frame, kArea, BoundsOf);
    EXPECT_EQ(Sorted(damage.Boxes()), Sorted({{80, 0, 100, 20}, {600, 0, 620, 20}}));
}

TEST(FrameDamageTest, TheWholeIsDrawnWhenThePixelsOrTheirPlaceAreNotTheLastFrames) {
    const struct {
        const char* why;
        std::function<void(FrameDamage&, DrawList&, PixelBox&)> change;
    } cases[] = {
        {"the window was uncovered", [](FrameDamage& d, DrawList&, PixelBox&) { d.Invalidate(); }},
        {"the game area moved", [](FrameDamage&, DrawList&, PixelBox& a) { a.left = 20; }},
        {"the clear colour changed", [](FrameDamage&, DrawList& f, PixelBox&) { f.clear.g = 1; }},
        {"most of the screen changed",
         [](FrameDamage&, DrawList& f, PixelBox&) { f.items.push_back(Block(0, 0, 900)); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.why);
        FrameDamage damage;
        DrawList frame = Screen();
        PixelBox area = kArea;
        damage.Compare(frame, area, BoundsOf);
        damage.Compare(frame, area, BoundsOf);
        ASSERT_FALSE(damage.Whole());
        each.change(damage, frame, area);
        damage.Compare(frame, area, BoundsOf);
        EXPECT_TRUE(damage.Whole());
        EXPECT_EQ(damage.Boxes(), std::vector<PixelBox>{area});
    }
}

TEST(FrameDamageTest, SparksAllOverBecomeAFewBoxesThatHoldThemAll) {
    FrameDamage damage;
    DrawList frame = Screen();
    damage.Compare(frame, kArea, BoundsOf);
    // Forty sparks in four far clusters, as four bursts throw them, and a few strays.
    std::vector<PixelBox> sparks;
    for (int cluster = 0; cluster < 4; ++cluster) {
        for (int i = 0; i < 10; ++i) {
            const float x = 150.0f + 500.0f * static_cast<float>(cluster % 2) + 7.0f * i;
            const float y = 150.0f + 500.0f * static_cast<float>(cluster / 2) + 5.0f * (i % 4);
            frame.items.push_back(Block(x, y, 6));
            sparks.push_back(BoundsOf(frame.items.back()));
        }
    }
    for (int i = 0; i < 12; ++i) {
        frame.items.push_back(Block(60.0f + 75.0f * i, 90.0f + 70.0f * i, 4));
        sparks.push_back(BoundsOf(frame.items.back()));
    }
    damage.Compare(frame, kArea, BoundsOf);
    ASSERT_FALSE(damage.Whole());
    EXPECT_LE(damage.Boxes().size(), FrameDamage::kMaxBoxes);
    for (const PixelBox& spark : sparks) {
        EXPECT_TRUE(std::any_of(damage.Boxes().begin(), damage.Boxes().end(),
                                [&](const PixelBox& box) { return box.Holds(spark); }));
    }
    // The far corners do not bring the middle with them: a few hundredths of the screen.
    int64_t drawn = 0;
    for (const PixelBox& box : damage.Boxes())
        drawn += box.Area();
    EXPECT_LT(static_cast<double>(drawn) / static_cast<double>(kArea.Area()), 0.1);
}

}  // namespace
