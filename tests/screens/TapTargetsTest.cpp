#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/CanvasGroup.h"
#include "engine/core/InterfaceOrder.h"
#include "game/PuzzlePaths.h"
#include "screens/PopupAnimation.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

// On a 360-dp-wide phone the 1080-pixel reference is three pixels to a dp; a finger needs
// 48×48 dp.
constexpr float kPixelsPerDp = 3;
constexpr float kSmallestSide = 48 * kPixelsPerDp;
// Rounding of world units to pixels must not count as a fault.
constexpr float kSlack = 0.5f;

// What a tap can reach, in reference pixels (origin top left, y down).
struct Target {
    std::string path;
    float left, top, right, bottom;
    // The answer fields of a long title stand closer than 48 dp: their tap boxes fill their slot
    // of the row instead (the grid is their tag, empty for any other control).
    std::string grid;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool Holds(const Target& other) const {
        return left <= other.left + kSlack && right >= other.right - kSlack &&
               top <= other.top + kSlack && bottom >= other.bottom - kSlack;
    }
};

std::string Dp(float width, float height) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f×%.0f dp", width / kPixelsPerDp, height / kPixelsPerDp);
    return text;
}

bool BlocksTaps(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->Parent()) {
        const auto* group = up->GetComponent<engine::CanvasGroup>();
        if (group && !group->blocksRaycasts) return false;
    }
    return true;
}

// Every shown button and enabled collider that a tap can reach now: inside the top popup
// alone while one is up.
std::vector<Target> TapTargets(engine::Engine& game) {
    std::vector<Target> targets;
    const GameObject* popup = engine::TopModal(game.GetScene());
    const auto add = [&](const GameObject& object, engine::Rect world) {
        const engine::Vec2 a = game.GetCamera().WorldToScreen({world.x, world.y, 0});
        const engine::Vec2 b =
            game.GetCamera().WorldToScreen({world.x + world.width, world.y + world.height, 0});
        const std::string& tag = object.Tag();
        targets.push_back({object.Path(), std::min(a.x, b.x), std::min(a.y, b.y),
                           std::max(a.x, b.x), std::max(a.y, b.y),
                           tag == PuzzlePaths::kAnswerFieldTag ? tag : std::string()});
    };
    game.GetScene().ForEachObject([&](GameObject& object) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy() || !BlocksTaps(object)) return;
        if (popup && !object.IsWithin(*popup)) return;
        const auto* button = object.GetComponent<engine::Button>();
        if (button && button->Enabled() && object.transform.size.x > 0 &&
            object.transform.size.y > 0)
            add(object, object.WorldRect());
        const auto* collider = object.GetComponent<engine::BoxCollider2D>();
        if (collider && collider->Enabled()) add(object, collider->WorldBounds());
    });
    return targets;
}

// How far the next board target of the same kind stands: along its row (`across`), or the next
// row's; `fallback` when there is none.
float BoardPitch(const std::vector<Target>& targets, const Target& target, bool across,
                 float fallback) {
    float pitch = fallback;
    const float x = (target.left + target.right) / 2, y = (target.top + target.bottom) / 2;
    for (const Target& other : targets) {
        if (&other == &target || other.grid != target.grid) continue;
        const float dx = std::abs((other.left + other.right) / 2 - x);
        const float dy = std::abs((other.top + other.bottom) / 2 - y);
        if (across && dy < 1 && dx > 1) pitch = std::min(pitch, dx);
        if (!across && dy > 1) pitch = std::min(pitch, dy);
    }
    return pitch;
}

// One line per target that is too small for a finger, or that lies partly over another one so
// that a finger on it may reach the other. A target that wholly holds another (a popup's panel
// under its buttons) is a backdrop, not a neighbour.
std::vector<std::string> TapTargetFaults(const std::vector<Target>& targets) {
    std::vector<std::string> faults;
    for (const Target& target : targets) {
        float width = kSmallestSide, height = kSmallestSide;
        if (!target.grid.empty()) {
            width = std::min(width, BoardPitch(targets, target, true, kSmallestSide));
            height = std::min(height, BoardPitch(targets, target, false, kSmallestSide));
        }
        if (target.Width() + kSlack < width || target.Height() + kSlack < height) {
            faults.push_back(target.path + ": " + Dp(target.Width(), target.Height()) + ", needs " +
                             Dp(width, height));
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const Target& a = targets[i];
            const Target& b = targets[j];
            const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const float down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (across <= kSlack || down <= kSlack || a.Holds(b) || b.Holds(a)) continue;
            faults.push_back(a.path + " overlaps " + b.path + " by " + Dp(across, down));
        }
    }
    return faults;
}

class TapTargetsTest : public PuzzleTest {
protected:
    void Settle() { Frames(60); }
    // The faults of what is shown now, each line headed by where the player is.
    void Check(const std::string& where) {
        for (const std::string& fault : TapTargetFaults(TapTargets(*game)))
            faults.push_back(where + ": " + fault);
    }
    std::vector<std::string> faults;
};

// On a 9:16 screen and on a 9:19.5 one, whose extra height moves the anchored bars and banner.
class TapTargetsAtShapeTest : public TapTargetsTest,
                              public ::testing::WithParamInterface<engine::Vec2> {};

// Walks every screen and popup a player reaches and checks each control a finger can land on.
TEST_P(TapTargetsAtShapeTest, EveryControlOfEveryScreenAndPopupTakesAFinger) {
    platform.SetScreenSize(GetParam());
    // Two pictures of the first level solved open the second, which holds the long titles; its
    // last picture left open makes its solve complete the level.
    std::vector<bool> level2(11, true);
    level2[3] = false;
    Start(kPuzzleLevels, [&](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", {true, true, false});
        StoreSolved(store, "Level_2_", level2);
    });
    Settle();
    Check("consent");
    Tap("MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept");
    Settle();
    Check("main menu");
    struct Popup {
        const char* where;
        std::vector<std::string> open;
    };
    const Popup popups[] = {
        {"settings", {"MainMenu/Canvas/SettingsButton"}},
        {"reset question",
         {"MainMenu/Canvas/SettingsButton", "MainMenu/Canvas/SettingsPopup/ResetButton"}},
        {"credits",
         {"MainMenu/Canvas/SettingsButton", "MainMenu/Canvas/SettingsPopup/CreditsButton"}},
        {"shop", {"MainMenu/Canvas/ShopButton"}},
        {"purchase sheet",
         {"MainMenu/Canvas/ShopButton", "MainMenu/Canvas/ShopPopup/Hint100Button"}},
    };
    for (const Popup& popup : popups) {
        ASSERT_TRUE(game->LoadScreenNow(0));
        Settle();
        for (const std::string& path : popup.open) {
            Tap(path);
            Settle();
        }
        Check(popup.where);
    }
    ASSERT_TRUE(game->LoadScreenNow(0));
    Settle();
    Find("MainMenu/Canvas/UpdatePopup")->GetComponent<PopupAnimation>()->Open();
    Settle();
    Check("update notice");
    ASSERT_TRUE(game->LoadScreenNow(0));
    Settle();
    platform.QueueBack();
    Frames(1);
    Settle();
    Check("quit question");

    ASSERT_TRUE(game->LoadScreenNow(0));
    Settle();
    Tap("MainMenu/Canvas/PlayButton");
    Settle();
    Check("level select");
    Tap("LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_");
    Settle();
    Check("picture select");

    Open("Level_1_", 2);
    Settle();
    Check("puzzle, short title");
    Tap(std::string(PuzzlePaths::kRevealLetterButton));
    Settle();
    Check("one-letter question");
    SetBalance(0);
    Open("Level_1_", 2);
    Settle();
    Tap(std::string(PuzzlePaths::kSolveTitleButton));
    Settle();
    Check("not-enough-hints question");

    Open("Level_2_", 3);
    Settle();
    Check("puzzle, long title");
    SetBalance(100);
    Tap(std::string(PuzzlePaths::kSolveTitleButton));
    Settle();
    Tap("AreYouSurePopup(Clone)/YesButton");
    Settle();
    ASSERT_NE(game->GetScene().FindByName("WinPopup(Clone)"), nullptr);
    Check("level won");
    Tap("WinPopup(Clone)/ContinueLevelWinButton");
    Settle();
    Check("after the solve");

    // The last picture of the game, and a solve that reaches a rating milestone.
    Start(kPuzzleLevels, [](engine::KeyValueStore& store) {
        StoreSolved(store, "Level_1_", {true, true, false});
        StoreSolved(store, "Level_2_", std::vector<bool>(11, true));
    });
    Open("Level_1_", 2);
    Spell({"A", "L", "I", "E", "N"});
    Settle();
    Tap("WinPopup(Clone)/ContinueLevelWinButton");
    Settle();
    ASSERT_NE(Find("WinPopup(Clone)/ContinueGameWinButton"), nullptr);
    Check("game won");
    Start(WriteRepeatedTitlePack(folder, "rate", 20), [](engine::KeyValueStore& store) {
        std::vector<bool> flags(20, false);
        std::fill_n(flags.begin(), 5, true);
        StoreSolved(store, "Level_1_", flags);
    });
    Open("Level_1_", 5);
    Spell({"J", "A", "W", "S"});
    Settle();
    ASSERT_NE(game->GetScene().FindByName("RateUsPopup(Clone)"), nullptr);
    Check("rate question");

    std::string report;
    for (const std::string& fault : faults)
        report += fault + "\n";
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(Screens, TapTargetsAtShapeTest,
                         ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{1080, 2340}),
                         [](const auto& info) {
                             return "Height" + std::to_string(static_cast<int>(info.param.y));
                         });

// The check finds what it is there to find: a control shrunk below a finger, and two controls
// laid one over the other.
TEST_F(TapTargetsTest, ReportsASmallControlAndControlsOverEachOther) {
    Start();
    Tap("MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept");
    Settle();
    ASSERT_TRUE(TapTargetFaults(TapTargets(*game)).empty());
    GameObject* settings = Find("MainMenu/Canvas/SettingsButton");
    settings->transform.size = {120, 300};
    GameObject* shop = Find("MainMenu/Canvas/ShopButton");
    shop->transform.localPosition = settings->transform.localPosition + engine::Vec3{100, 0, 0};
    EXPECT_EQ(
        TapTargetFaults(TapTargets(*game)),
        (std::vector<std::string>{
            "MainMenu/Canvas/SettingsButton: 40×100 dp, needs 48×48 dp",
            "MainMenu/Canvas/SettingsButton overlaps MainMenu/Canvas/ShopButton by 20×67 dp"}));
}

}  // namespace
}  // namespace stillframe::puzzle_test
