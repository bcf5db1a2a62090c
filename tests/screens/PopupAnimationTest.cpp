#include <gtest/gtest.h>

#include "engine/core/CanvasGroup.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

// The reset confirmation, opened and closed by its own buttons.
TEST_F(MenuTest, APopupFadesAndSlidesInOnEveryOpeningAndOutOnClose) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Settle();
    const std::string popup = Menu("SettingsPopup/AreYouSurePopup");
    GameObject& panel = *Find(popup + "/AreYouSurePanel");
    const auto& dim = *Find(popup + "/Obscure")->GetComponent<engine::CanvasGroup>();

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // The tap's frame is the first 1/60 s: the fade starts at once, the slide waits 0.1 s
        // below the screen, then eases out.
        Tap(Menu("SettingsPopup/ResetButton"));
        const struct {
            int frames;  // since the opening, the tap's frame included
            float alpha;
            float y;
        } steps[] = {{1, 1 / 30.0f, -1920}, {6, 0.2f, -1920}, {21, 0.7f, -60}, {36, 1, 0}};
        int ran = 1;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.frames);
            Frames(step.frames - ran);
            ran = step.frames;
            EXPECT_NEAR(dim.alpha, step.alpha, 1e-4);
            EXPECT_NEAR(panel.transform.localPosition.y, step.y, 1e-3);
        }

        // Closing fades out and eases the panel back down; the popup goes when the move ends.
        Tap(popup + "/AreYouSurePanel/NoButton");
        Frames(14);
        EXPECT_NEAR(dim.alpha, 0.5f, 1e-4);
        EXPECT_NEAR(panel.transform.localPosition.y, -60, 1e-3);
        EXPECT_TRUE(Shown(popup));
        Frames(14);
        EXPECT_TRUE(Shown(popup));
        Frames(1);
        EXPECT_FALSE(Find(popup)->ActiveSelf());
        EXPECT_EQ(dim.alpha, 0);
        EXPECT_EQ(panel.transform.localPosition.y, -1920);
    }
    EXPECT_EQ(game->Tweens().Count(), 0u);
}

}  // namespace
}  // namespace stillframe::menu_test
