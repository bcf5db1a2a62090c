/*
 * Checks that an open menu popup keeps taps from whatever lies behind it. For each popup the test
 * restarts the game, opens the popup and notes the visible state, then taps at the points of
 * buttons elsewhere in the menu and expects that state unchanged. Last it taps the popup's own
 * button, which must close it, so a menu deaf to all input would not pass. The runs share one
 * store folder, so consent given in the first case carries over to the later ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Button.h"
#include "screens/PopupAnimation.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// Paths below the menu canvas. PopupsShown returns its flags in this order.
const std::vector<std::string> kPopups = {"PopupGDPR",
                                          "SettingsPopup",
                                          "SettingsPopup/AreYouSurePopup",
                                          "SettingsPopup/CreditsPopup",
                                          "ShopPopup",
                                          "UpdatePopup",
                                          "QuitPopup"};

class MenuPopupTapsTest : public MenuTest {
protected:
    // A nested popup counts as shown only while its parent is active too. With the reset question
    // open, the flags at 1 and 2 are both true.
    std::vector<bool> PopupsShown() const {
        std::vector<bool> shown;
        for (const std::string& popup : kPopups)
            shown.push_back(Shown(Menu(popup)));
        return shown;
    }
    // Taps at that object's point unless one of the popup's own buttons lies there.
    void TapOver(const std::string& path, const std::string& popup) {
        // Unlike Tap, this does not demand that the object is shown: a missing object or one
        // without a tap point is skipped without failing the test.
        GameObject* object = Find(path);
        if (!object) return;
        const auto point = SceneDump::TapPoint(*game, *object);
        if (!point) return;
        const engine::Vec3 world = game->GetCamera().ScreenToWorld(*point);
        bool onOwnButton = false;
        // The list of targets also holds buttons of the popup under test, and a button behind may
        // share its point with one of the popup's own. Such a tap would rightly act, so it is left
        // out. Only active buttons count: those of a closed inner popup block nothing.
        game->GetScene().ForEachObject([&](GameObject& inside) {
            if (inside.IsWithin(*Find(Menu(popup))) && inside.ActiveInHierarchy() &&
                inside.GetComponent<engine::Button>() &&
                inside.WorldRect().Contains({world.x, world.y}))
                onOwnButton = true;
        });
        if (onOwnButton) return;
        platform->QueueTap(*point);
        game->RunFrame();
    }
};

// While a menu popup is open a tap reaches only that popup: its button acts, a tap on the
// menu behind it or on an outer popup does nothing.
TEST_F(MenuPopupTapsTest, EachPopupTakesTheTapsOnItsButtonAndNothingBehindItHearsTheRest) {
    const auto openSettings = [&] { Tap(Menu("SettingsButton")); };
    struct Case {
        std::string popup;
        std::function<void()> open;
        std::string button;
    };
    // Each entry gives the popup, how to open it and the button that closes it. The consent popup
    // needs no opening, as a first start shows it. UpdatePopup is opened through its component
    // rather than by a tap. The openers look objects up when called, since every Start builds a
    // new scene.
    const Case cases[] = {
        {"PopupGDPR", [] {}, "PopupGDPR/PanelGDPR/ButtonAccept"},
        {"SettingsPopup", openSettings, "SettingsPopup/CloseButton"},
        {"SettingsPopup/AreYouSurePopup",
         [&] {
             openSettings();
             Settle();
             Tap(Menu("SettingsPopup/ResetButton"));
         },
         "SettingsPopup/AreYouSurePopup/AreYouSurePanel/NoButton"},
        {"SettingsPopup/CreditsPopup",
         [&] {
             openSettings();
             Settle();
             Tap(Menu("SettingsPopup/CreditsButton"));
         },
         "SettingsPopup/CreditsPopup/CreditsPanel/CloseButton"},
        {"ShopPopup", [&] { Tap(Menu("ShopButton")); }, "ShopPopup/CloseButton"},
        {"UpdatePopup", [&] { Find(Menu("UpdatePopup"))->GetComponent<PopupAnimation>()->Open(); },
         "UpdatePopup/UpdatePanel/CloseButton"},
        {"QuitPopup", [&] { Back(); }, "QuitPopup/QuitPanel/NoButton"},
    };
    // The menu's buttons and the settings popup's, behind the popups opened from it.
    const std::vector<std::string> behind = {"PlayButton",
                                             "SettingsButton",
                                             "ShopButton",
                                             "SettingsPopup/SoundsButton",
                                             "SettingsPopup/ResetButton",
                                             "SettingsPopup/RateUsButton",
                                             "SettingsPopup/PrivacyButton",
                                             "SettingsPopup/CreditsButton",
                                             "SettingsPopup/CloseButton",
                                             "SettingsPopup/LangPopup/RussianLangFrame",
                                             "ShopPopup/CloseButton",
                                             "QuitPopup/QuitPanel/YesButton"};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        ASSERT_NO_FATAL_FAILURE(Start());
        // The first case needs the consent popup left open. Later cases accept it if it still
        // shows, as it would cover the menu they have to tap.
        if (!first && Shown(Menu("PopupGDPR"))) Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
        first = false;
        Settle();
        c.open();
        Settle();
        ASSERT_TRUE(Shown(Menu(c.popup)));
        // Taken after the opening animation has ended, as the reference for the checks after the
        // taps.
        const std::vector<bool> shown = PopupsShown();
        const std::string language = Text(Menu("SettingsPopup/LangText"));
        const size_t urls = platform->OpenedUrls().size();
        for (const std::string& path : behind) {
            SCOPED_TRACE(path);
            TapOver(Menu(path), c.popup);
            // A closing popup stays shown until its slide ends, so a wrongly closed one would go
            // unnoticed without these frames.
            Settle();
        }
        EXPECT_EQ(game->CurrentScreen(), 0);
        EXPECT_FALSE(game->QuitRequested());
        EXPECT_EQ(PopupsShown(), shown);
        // Would change if the tap at RussianLangFrame got through. Text reads the label even while
        // the settings are hidden.
        EXPECT_EQ(Text(Menu("SettingsPopup/LangText")), language);
        EXPECT_EQ(platform->OpenedUrls().size(), urls);

        // In the first case this is the accept button, which stores the consent for the later
        // starts.
        Tap(Menu(c.button));
        Settle();
        EXPECT_FALSE(Shown(Menu(c.popup)));
    }
}

}  // namespace
}  // namespace stillframe::menu_test
