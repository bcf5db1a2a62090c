/*
 * Drives the hint balance to the ends of an int through a table of cases, each with its own level
 * pack, stored balance, one move by the player and the balance expected after it. WritePack puts
 * the case's numbers into a one-level pack, Start loads it over a store set up for the case, and
 * the move then goes through the same controls or services the game uses. A number out of range
 * must also be told in the log, which is checked before the move.
 */
#include <climits>
#include <fstream>
#include <optional>
#include <string>

#include "services/PurchaseService.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

using BalanceLimitsTest = PuzzleTest;

// How the balance changes in a player's hands.
enum class Move { None, Solve, ShowOneLetter, SolveWithHint, BuyPack, WatchVideo };

// One level, "Level_1_", of JAWS and ALIEN, with these numbers (`numbers` is a JSON fragment
// of keys, each followed by a comma).
fs::path WritePack(const fs::path& folder, const std::string& numbers) {
    // The picture paths in the JSON are relative to the pack, so the pictures are copied in beside
    // it. An empty `numbers` leaves the JSON valid, and the level then runs on its defaults.
    const fs::path pack = folder / "pack";
    fs::create_directories(pack);
    fs::copy(kPuzzleLevels / "pictures", pack / "pictures", fs::copy_options::recursive);
    std::ofstream(pack / "levels.json")
        << R"({"levels": [{"name": "Level_1_", "nameOfLevel": ["1","1","1","1","1","1","1","1","1"],
              "languagesName": ["En","Ru","De","Fr","It","Es","Pt","Nl","Tr"],
              "previewLevel": ["pictures/preview.png"], )"
        << numbers << R"( "words_List": ["JAWS", "ALIEN"], "language1": ["ЧЕЛЮСТИ", "ЧУЖОЙ"],
              "image": ["pictures/01.png", "pictures/02.png"]}]})";
    return pack;
}

// Every path that changes the balance, at the limits of an int and with the level's numbers out
// of range: nothing wraps, and a number the level may not have is replaced by its default.
TEST_F(BalanceLimitsTest, EveryChangeOfTheBalanceHoldsAtTheLimits) {
    // The expected balances show the defaults at work: a refused reward pays 1 (10 becomes 11) and
    // a refused price for one letter costs 2 (10 becomes 8). Where the hint solves the title, the
    // price and the reward for the solve are written apart: INT_MAX - 5 + 1 is 5 taken and 1 paid
    // back.
    const struct {
        const char* name;
        std::string numbers;
        // Empty and 0 are different cases: only without a stored balance does the level's
        // `startHints` count.
        std::optional<int> balance;  // none: a first run
        Move move;
        int after;
        bool numberFault;
    } cases[] = {
        {"a first run takes the level's start",
         R"("startHints": 1000000,)",
         {},
         Move::None,
         1000000,
         false},
        {"a start past the bound is the default",
         R"("startHints": 2147483647,)",
         {},
         Move::None,
         0,
         true},
        {"a solve at the limit", "", INT_MAX, Move::Solve, INT_MAX, false},
        {"a reward past the bound is the default", R"("rewardHints": 2147483647,)", 10, Move::Solve,
         11, true},
        {"the largest reward at the limit", R"("rewardHints": 1000,)", INT_MAX - 1, Move::Solve,
         INT_MAX, false},
        {"one letter at the limit", "", INT_MAX, Move::ShowOneLetter, INT_MAX - 2, false},
        {"the largest price for the whole title", R"("hintSolvePics": 1000,)", INT_MAX,
         Move::SolveWithHint, INT_MAX - 1001 + 1, false},
        {"a price past the bound is the default", R"("hintSolvePics": 2147483647,)", INT_MAX,
         Move::SolveWithHint, INT_MAX - 5 + 1, true},
        {"a negative price is the default", R"("hintAddOneLetter": -2147483648,)", 10,
         Move::ShowOneLetter, 8, true},
        {"a pack at the limit", "", INT_MAX - 10, Move::BuyPack, INT_MAX, false},
        {"a video at the limit", "", INT_MAX, Move::WatchVideo, INT_MAX, false},
        {"a debt edited in stays one", "", INT_MIN, Move::ShowOneLetter, INT_MIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder content{"stillframe-balance-pack"};
        const fs::path pack = WritePack(content.Path(), c.numbers);
        // Cleared before Start, so that the errors looked at below come from loading this case's
        // pack.
        log.Clear();
        Start(pack, [&](engine::KeyValueStore& store) {
            // Drops what the case before it saved, or the first-run cases would find a balance.
            store.DeleteAll();
            store.SetInt(Keys::kPrivacyAccepted, 1);
            if (c.balance) store.SetInt(Keys::kHintBalance, *c.balance);
        });
        // Only the first error is looked at, and only the range message counts, so another error
        // leaves this false and is printed if the check fails.
        const bool faultTold = !log.Errors().empty() &&
                               log.Errors().front().find("should be from") != std::string::npos;
        EXPECT_EQ(faultTold, c.numberFault) << (log.Errors().empty() ? "" : log.Errors().front());

        // The pack is bought without opening a level; an empty string from the purchase means that
        // it went through.
        if (c.move == Move::BuyPack) {
            EXPECT_EQ(run->Purchases().BuyAndConfirm("brenvoy_hints_500"), "");
            Frames(1);
        } else if (c.move != Move::None) {
            Open("Level_1_", 0);  // JAWS
        }
        if (c.move == Move::Solve) Spell({"J", "A", "W", "S"});
        if (c.move == Move::ShowOneLetter || c.move == Move::SolveWithHint) {
            Tap(c.move == Move::ShowOneLetter ? "Canvas/HintAddOneLetter" : "Canvas/HintSolvePics");
            GameObject* popup = game->GetScene().FindByName("AreYouSurePopup(Clone)");
            // A balance short of the price opens the popup without its yes.
            if (popup && popup->FindChild("YesButton")) Tap(popup->FindChild("YesButton"));
        }
        if (c.move == Move::WatchVideo) {
            AdvertisingSdk& ads = run->Advertising();
            // Started, loaded and finished by hand, so the reward comes at once, without the
            // loading delay or the length of the video.
            ads.Start("0123456789abcdef0123456789abcdef0123456789abcdef",
                      {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo}, true);
            ads.MarkLoaded(AdType::RewardedVideo);
            ads.Show(AdType::RewardedVideo);
            ads.FinishShownVideo();
        }
        Frames(1);
        EXPECT_EQ(Balance(), c.after);
    }
}

}  // namespace
}  // namespace stillframe::puzzle_test
