#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DrawListBuilder.h"
#include "engine/core/UiImage.h"
#include "services/AdvertisingSdk.h"
#include "services/HouseAds.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// The puzzle screen with the interstitial over it, as a player who gave consent meets it: an
// opaque ad over the whole screen hides the board, so the board is not drawn at all.
class FullScreenAdDrawingTest : public PuzzleTest {
protected:
    FullScreenAdDrawingTest() {
        // Unpaced, so the interstitial is there at once.
        settings = {.advertisingAppKey = "00112233445566778899aabbccddeeff0011223344556677",
                    .interstitialGraceSeconds = 0,
                    .interstitialMinSeconds = 0};
    }

    struct Drawn {
        engine::DrawList list;
        std::vector<const engine::Component*> sources;
        // Items whose component lies outside the ad.
        size_t OutsideAd() const {
            size_t outside = 0;
            for (const engine::Component* source : sources) {
                const engine::GameObject* up = &source->Object();
                while (up->Parent())
                    up = up->Parent();
                outside += up->Name() != HouseAds::kFullScreenName;
            }
            return outside;
        }
    };
    Drawn Draw() {
        Drawn drawn;
        drawn.list =
            engine::DrawListBuilder().Build(game->GetScene(), game->GetCamera(), &drawn.sources);
        EXPECT_EQ(drawn.list.items.size(), drawn.sources.size());
        return drawn;
    }
};

TEST_F(FullScreenAdDrawingTest, AnOpaqueAdHidesTheScreenBelowItAndOnlyThen) {
    Start(kPuzzleLevels,
          [](engine::KeyValueStore& store) { store.SetInt(Keys::kPrivacyAccepted, 1); });
    ASSERT_TRUE(run->Advertising().IsStarted());
    Open("Level_1_", 2);
    Tap("Canvas/ButtonNext");
    Frames(60);
    ASSERT_TRUE(run->Advertising().IsLoaded(AdType::Interstitial));
    const Drawn board = Draw();
    Tap("Canvas/ButtonNext");
    ASSERT_TRUE(run->Advertising().IsShowing(AdType::Interstitial));

    const Drawn covered = Draw();
    ASSERT_FALSE(covered.list.items.empty());
    EXPECT_EQ(covered.sources.front()->Object().Name(), "Backdrop");
    EXPECT_EQ(covered.OutsideAd(), 0u);
    EXPECT_GT(board.OutsideAd(), 30u);

    // Seen through, the backdrop hides nothing: a fading or see-through cover keeps the board.
    GameObject* backdrop = Find(std::string(HouseAds::kFullScreenName) + "/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    auto* image = backdrop->GetComponent<engine::UiImage>();
    image->color.a = 0.99f;
    EXPECT_EQ(Draw().OutsideAd(), board.OutsideAd());
    image->color.a = 1;

    // Nor does a cover that leaves a strip of the screen open.
    backdrop->transform.size.y -= 4;
    EXPECT_EQ(Draw().OutsideAd(), board.OutsideAd());
    backdrop->transform.size.y += 4;

    Tap(std::string(HouseAds::kFullScreenName) + "/CloseButton");
    EXPECT_EQ(Draw().OutsideAd(), board.OutsideAd());
}

}  // namespace
}  // namespace stillframe::puzzle_test
