// Pictures in memory as a player meets them: the shipped screens drawn offscreen exactly as the
// window draws them, over a level of fifteen 2400 × 1600 stills (15 MB each when decoded whole),
// each with a left half of its own colour and a right half of one blue for all.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/base/PictureCache.h"
#include "engine/content/MediaLoader.h"
#include "engine/core/Assets.h"
#include "tests/game/DrawnPuzzleTest.h"
#include "tests/support/PixelText.h"

namespace stillframe::puzzle_test {
namespace {

const fs::path kBigPictures = kFixtures / "big-pictures";
constexpr int kPictures = 15;
constexpr uint32_t kRightHalf = 0x3c78c8ff;

using testing_support::Hex;

std::string PicturePath(int picture) {
    char path[32];
    std::snprintf(path, sizeof path, "pictures/%02d.png", picture + 1);
    return path;
}

// The left half's colour of that picture, as the fixture was drawn.
uint32_t LeftHalf(int picture) {
    const auto r = static_cast<uint32_t>(40 + picture * 12);
    const auto g = static_cast<uint32_t>(200 - picture * 9);
    const auto b = static_cast<uint32_t>(30 + picture * 5);
    return r << 24 | g << 16 | b << 8 | 0xff;
}

// Equal but for rounding, channel by channel.
bool Near(uint32_t drawn, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((drawn >> shift) & 0xff);
        const int b = static_cast<int>((expected >> shift) & 0xff);
        if (std::abs(a - b) > 2) return false;
    }
    return true;
}

class PictureCacheTest : public DrawnPuzzleTest {
protected:
    std::shared_ptr<engine::Texture> Picture(int picture) const {
        return game->GetAssets().FindTexture(PicturePath(picture));
    }
    // The picture holds no more pixels than the rect it is drawn in.
    static void ExpectDecodedAtMost(const engine::Texture& texture, const engine::Rect& drawn) {
        EXPECT_LE(texture.PixelWidth(), static_cast<int>(std::ceil(drawn.width)));
        EXPECT_LE(texture.PixelHeight(), static_cast<int>(std::ceil(drawn.height)));
        EXPECT_GT(texture.PixelWidth(), 0);
    }
};

// Each puzzle shows its own still, decoded no larger than it is drawn, and however many have
// been seen, the pictures held stay within the cache's bound.
TEST_F(PictureCacheTest, FifteenBigPicturesViewedOneAfterAnotherStayWithinTheBound) {
    ASSERT_TRUE(offscreen.Ready());
    Start(kBigPictures);
    const engine::PictureCache& pictures = game->GetAssets().Pictures();
    for (int picture = 0; picture < kPictures; ++picture) {
        SCOPED_TRACE(PicturePath(picture));
        Open("Level_1_", picture);
        Frames(30);
        const std::optional<engine::DrawItem> still = Showing(Draw(), PicturePath(picture));
        ASSERT_TRUE(still);
        EXPECT_EQ(Picture(picture)->Width(), 2400);
        ExpectDecodedAtMost(*Picture(picture), still->rect);
        const engine::Rect at = still->rect;
        const float middle = at.y + at.height / 2;
        EXPECT_TRUE(Near(PixelAt(at.x + at.width / 4, middle), LeftHalf(picture)))
            << Hex(PixelAt(at.x + at.width / 4, middle));
        EXPECT_TRUE(Near(PixelAt(at.x + at.width * 3 / 4, middle), kRightHalf))
            << Hex(PixelAt(at.x + at.width * 3 / 4, middle));
        EXPECT_LE(pictures.Bytes(), pictures.Bound());
    }
    EXPECT_TRUE(log.Errors().empty()) << testing::PrintToString(log.Errors());
}

// Going from a puzzle back to the picture select screen lets the puzzle's still go; the select
// screen's fifteen tiles are decoded at their tiles' size.
TEST_F(PictureCacheTest, LeavingAScreenReleasesItsPictures) {
    ASSERT_TRUE(offscreen.Ready());
    Start(kBigPictures);
    const engine::PictureCache& pictures = game->GetAssets().Pictures();
    Open("Level_1_", 4);
    Frames(30);
    Draw();
    ASSERT_TRUE(Picture(4)->HasPixels());

    ASSERT_TRUE(game->LoadScreenNow(2));
    EXPECT_FALSE(Picture(4)->HasPixels());
    EXPECT_EQ(pictures.Bytes(), 0u);
    Frames(30);
    const engine::DrawList frame = Draw();
    for (int picture = 0; picture < kPictures; ++picture) {
        SCOPED_TRACE(PicturePath(picture));
        const std::optional<engine::DrawItem> tile = Showing(frame, PicturePath(picture));
        ASSERT_TRUE(tile);
        ExpectDecodedAtMost(*Picture(picture), tile->rect);
    }
    EXPECT_LE(pictures.Bytes(), pictures.Bound());
}

// Within a bound that holds two of them, the picture drawn longest ago goes first, and a picture
// that went is decoded again and shows its own pixels when it is drawn next.
TEST(PictureCacheBoundTest, TheLeastRecentlyDrawnGoesFirstAndComesBackWhenDrawn) {
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    engine::SdlImages images(&log);
    engine::HeadlessPlatform platform;
    platform.SetImageDecoder(&images);
    engine::SdlOffscreen offscreen(log);
    ASSERT_TRUE(offscreen.Ready());
    engine::Assets assets;
    // 600 × 400 pixels drawn: 960,000 bytes each.
    assets.Pictures().SetBound(2'000'000);
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int picture = 0; picture < 3; ++picture) {
        const std::string path = PicturePath(picture);
        textures.push_back(engine::MediaLoader::ReadTexture(platform, kBigPictures / path, path));
        ASSERT_TRUE(textures.back());
        assets.AddTexture(textures.back());
    }
    const auto draw = [&](int picture) {
        engine::DrawList frame;
        engine::DrawItem item;
        item.kind = engine::DrawKind::Image;
        item.rect = {0, 0, 600, 400};
        item.color = {1, 1, 1, 1};
        item.texture = textures[static_cast<size_t>(picture)];
        item.source = {0, 0, 2400, 1600};
        frame.items.push_back(item);
        offscreen.Draw(frame);
    };
    const auto held = [&] {
        std::vector<bool> flags;
        for (const auto& texture : textures)
            flags.push_back(texture->HasPixels());
        return flags;
    };

    draw(0);
    draw(1);
    draw(0);
    draw(2);
    EXPECT_EQ(held(), (std::vector<bool>{true, false, true}));
    EXPECT_LE(assets.Pictures().Bytes(), assets.Pictures().Bound());

    draw(1);
    EXPECT_EQ(held(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(Near(offscreen.PixelAt(150, 200), LeftHalf(1))) << Hex(offscreen.PixelAt(150, 200));
    EXPECT_TRUE(Near(offscreen.PixelAt(450, 200), kRightHalf)) << Hex(offscreen.PixelAt(450, 200));
    EXPECT_EQ(textures[1]->PixelWidth(), 600);
    EXPECT_TRUE(log.Errors().empty()) << testing::PrintToString(log.Errors());
}

}  // namespace
}  // namespace stillframe::puzzle_test
