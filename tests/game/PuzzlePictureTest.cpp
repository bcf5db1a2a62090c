// The picture as a player sees it: the puzzle screen drawn offscreen exactly as the window and
// screenshots draw it, with the fixture's 48 × 32 still, whose left half is (216, 172, 77) and
// right half (60, 120, 200).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/core/SpriteRenderer.h"
#include "engine/core/UiImage.h"
#include "tests/game/DrawnPuzzleTest.h"
#include "tests/support/PixelText.h"

namespace stillframe::puzzle_test {
namespace {

const fs::path kPicturePack = kFixtures / "puzzle-picture";
const std::string kStill = "pictures/still.png";
// Packed as red, green, blue, alpha from the top byte down: 216, 172, 77 are d8, ac, 4d, and the
// final ff is full opacity.
constexpr uint32_t kLeftHalf = 0xd8ac4dff;
constexpr uint32_t kRightHalf = 0x3c78c8ff;

using testing_support::Hex;

// Equal but for rounding, channel by channel.
bool Near(uint32_t drawn, uint32_t expected) {
    // Each pass isolates one byte, alpha first at shift 0 and red last at shift 24. The bytes
    // become int before the subtraction, since in uint32_t 76 - 77 would wrap to a huge number
    // instead of giving -1.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((drawn >> shift) & 0xff);
        const int b = static_cast<int>((expected >> shift) & 0xff);
        if (std::abs(a - b) > 1) return false;
    }
    return true;
}

// Puts a colour in the same layout as the constants above, so that it can be compared with a drawn
// pixel. Channels must lie in 0 to 1: 1.0 becomes 255, while a larger value would spill into the
// next channel's byte.
uint32_t Packed(engine::Color color) {
    const auto channel = [](float value, int shift) {
        return static_cast<uint32_t>(std::lround(value * 255)) << shift;
    };
    return channel(color.r, 24) | channel(color.g, 16) | channel(color.b, 8) | channel(color.a, 0);
}

using PuzzlePictureTest = DrawnPuzzleTest;

TEST_F(PuzzlePictureTest, TheStillIsDrawnAsItsFileHoldsItSolvedOrNot) {
    ASSERT_TRUE(offscreen.Ready());
    // Only picture 1 is stored as solved, so the two passes below expect the same still from an
    // unsolved and a solved puzzle.
    Start(kPicturePack, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", {false, true, false});
    });
    // Declared outside the loop because the mark is looked for in the frame of the last pass, the
    // solved picture.
    engine::DrawList frame;
    for (const int picture : {0, 1}) {
        SCOPED_TRACE(picture == 0 ? "unsolved" : "solved");
        Open("Level_1_", picture);
        Frames(30);
        frame = Draw();
        const std::optional<engine::DrawItem> still = Showing(frame, kStill);
        ASSERT_TRUE(still);
        const engine::Rect at = still->rect;
        // Its own 3:2, not stretched to another shape.
        EXPECT_NEAR(at.width / at.height, 48.0f / 32.0f, 0.01f);
        EXPECT_GT(at.width, 700);
        const float middle = at.y + at.height / 2;
        // A quarter and three quarters across are the centres of the two halves, well away from
        // the edge where the colours meet.
        EXPECT_TRUE(Near(PixelAt(at.x + at.width / 4, middle), kLeftHalf))
            << Hex(PixelAt(at.x + at.width / 4, middle));
        EXPECT_TRUE(Near(PixelAt(at.x + at.width * 3 / 4, middle), kRightHalf))
            << Hex(PixelAt(at.x + at.width * 3 / 4, middle));
    }

    // The solved mark sits inside the picture, on its lower right.
    const std::optional<engine::DrawItem> still = Showing(frame, kStill);
    const std::optional<engine::DrawItem> mark = Showing(frame, "solved");
    ASSERT_TRUE(still && mark);
    EXPECT_GT(mark->rect.x, still->rect.x + still->rect.width / 2);
    EXPECT_LE(mark->rect.x + mark->rect.width, still->rect.x + still->rect.width);
    EXPECT_GT(mark->rect.y, still->rect.y + still->rect.height / 2);
    EXPECT_LE(mark->rect.y + mark->rect.height, still->rect.y + still->rect.height);
}

TEST_F(PuzzlePictureTest, ATitleWithoutAPictureShowsTheAuthoredCardRatherThanABlank) {
    ASSERT_TRUE(offscreen.Ready());
    Start(kPicturePack);
    Open("Level_1_", 2);  // UP, which names no picture
    Frames(30);
    EXPECT_FALSE(Showing(Draw(), kStill));

    const GameObject* picture = Find("Canvas/PicsImage/Picture");
    const GameObject* card = Find("Canvas/PicsImage/PictureCard");
    ASSERT_TRUE(picture && card);
    // The pixel is read where the picture object would be tapped, so it shows what is drawn in the
    // picture's place.
    const auto centre = SceneDump::TapPoint(*game, *picture);
    ASSERT_TRUE(centre);
    const uint32_t cardColour = Packed(card->GetComponent<engine::UiImage>()->color);
    // Were the card white, the pixel check below could not tell it from a white blank.
    EXPECT_NE(Hex(cardColour), Hex(0xffffffff));
    EXPECT_TRUE(Near(PixelAt(centre->x, centre->y), cardColour))
        << Hex(PixelAt(centre->x, centre->y));
}

}  // namespace
}  // namespace stillframe::puzzle_test
