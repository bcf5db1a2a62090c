#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PurchaseCommands.h"
#include "app/ScriptRunner.h"
#include "engine/core/Button.h"
#include "screens/MenuPaths.h"
#include "services/AdvertisingSdk.h"
#include "services/HouseAds.h"
#include "services/PurchaseService.h"
#include "services/PurchaseSheet.h"
#include "tests/screens/MenuTestSupport.h"

namespace stillframe::menu_test {
namespace {

constexpr std::string_view kSheet = PurchaseSheet::kName;

// The shop of the shipped menu with the purchase stand-in and the advertising stand-in of a
// run, priced in euros, after the player accepted the consent: every step a tap through the
// real hit test or the back key.
class ShopTest : public MenuTest {
protected:
    ShopTest() {
        settings.prices = {{"brenvoy_hints_100", {99, "EUR"}},
                           {"brenvoy_hints_250", {199, "EUR"}},
                           {"brenvoy_hints_500", {299, "EUR"}},
                           {"brenvoy_remove_ads", {399, "EUR"}}};
    }
    void Launch() {
        Start();
        Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
        Settle();
    }
    void OpenShop() {
        Tap(Menu("ShopButton"));
        Settle();
    }
    int Balance() const { return game->Store().GetInt(Keys::kHintBalance); }
    std::string SheetText(std::string_view part) const {
        return Text(std::string(kSheet) + "/Panel/" + std::string(part));
    }
    AdvertisingSdk& Ads() { return run->Advertising(); }
    PurchaseService& Store() { return run->Purchases(); }
};

TEST_F(ShopTest, BuyShowsTheSheetAndEachAnswerEndsIt) {
    Launch();
    OpenShop();
    const int balance = Balance();
    Tap(Menu("ShopPopup/Hint100Button"));
    ASSERT_TRUE(Shown(kSheet));
    EXPECT_EQ(SheetText("Title"), "BUY 100 HINTS");
    EXPECT_EQ(SheetText("Price"), "€0.99");
    EXPECT_EQ(SheetText("BuyButton/Text"), "BUY");
    EXPECT_EQ(SheetText("CancelButton/Text"), "CANCEL");
    // Each control takes a finger: 48 dp at three pixels a dp.
    for (const char* control : {"BuyButton", "CancelButton"}) {
        const engine::Vec2 size = Find(std::string(kSheet) + "/Panel/" + control)->transform.size;
        EXPECT_GE(size.y, 150) << control;
        EXPECT_GE(size.x, 150) << control;
    }
    // The backdrop takes a tap on the shop's own close control below it.
    Tap(Menu("ShopPopup/CloseButton"));
    EXPECT_TRUE(Shown(kSheet));
    EXPECT_TRUE(Shown(Menu("ShopPopup")));

    Tap(std::string(PurchaseSheet::kBuyPath));
    game->RunFrame();
    EXPECT_EQ(Find(kSheet), nullptr);
    EXPECT_EQ(Balance(), balance + 100);
    EXPECT_EQ(Stored(std::string(Keys::kHintBalance)), "integer:" + std::to_string(balance + 100));
    EXPECT_EQ(Text(Menu("ShopPopup/YourHints/TotalHints")), std::to_string(balance + 100));

    // The buttons work again: a second purchase, then one cancelled.
    Tap(Menu("ShopPopup/Hint250Button"));
    ASSERT_TRUE(Shown(kSheet));
    EXPECT_EQ(SheetText("Price"), "€1.99");
    Tap(std::string(PurchaseSheet::kBuyPath));
    game->RunFrame();
    EXPECT_EQ(Balance(), balance + 350);
    Tap(Menu("ShopPopup/Hint500Button"));
    Tap(std::string(PurchaseSheet::kCancelPath));
    game->RunFrame();
    EXPECT_EQ(Find(kSheet), nullptr);
    EXPECT_EQ(Balance(), balance + 350);
    EXPECT_TRUE(Store().UnconfirmedOrders().empty());
    EXPECT_TRUE(Shown(Menu("ShopPopup")));
    Tap(Menu("ShopPopup/Hint100Button"));
    EXPECT_TRUE(Shown(kSheet));
}

TEST_F(ShopTest, TheSheetAndTheShopSpeakThePlayersLanguage) {
    const std::string nbsp = "\u00a0";
    const struct {
        int language;
        const char* frame;
        std::string title, price, buy, cancel, shopPrice;
    } cases[] = {
        {1, "RussianLangFrame", "КУПИТЬ 500 ПОДСКАЗОК", "2,99" + nbsp + "€", "КУПИТЬ", "ОТМЕНА",
         "0,99" + nbsp + "€"},
        {2, "DeutschLangFrame", "500 TIPPS KAUFEN", "2,99" + nbsp + "€", "KAUFEN", "ABBRECHEN",
         "0,99" + nbsp + "€"},
        {0, "EnglishLangFrame", "BUY 500 HINTS", "€2.99", "BUY", "CANCEL", "€0.99"},
    };
    Launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Tap(Menu("SettingsButton"));
        Settle();
        Tap(Menu(std::string("SettingsPopup/LangPopup/") + c.frame));
        Tap(Menu("SettingsPopup/CloseButton"));
        Settle();
        OpenShop();
        EXPECT_EQ(Text(Menu("ShopPopup/Hint100Price")), c.shopPrice);
        Tap(Menu("ShopPopup/Hint500Button"));
        EXPECT_EQ(SheetText("Title"), c.title);
        EXPECT_EQ(SheetText("Price"), c.price);
        EXPECT_EQ(SheetText("BuyButton/Text"), c.buy);
        EXPECT_EQ(SheetText("CancelButton/Text"), c.cancel);
        Tap(std::string(PurchaseSheet::kCancelPath));
        Tap(Menu("ShopPopup/CloseButton"));
        Settle();
    }
}

// The back key ends what is on top and nothing else: the shop below stays, and the quit
// question never comes up behind an ad.
TEST_F(ShopTest, TheBackKeyClosesTheSheetOrTheAdOnTopAndNothingBelow) {
    Launch();
    OpenShop();
    const int balance = Balance();
    Tap(Menu("ShopPopup/Hint100Button"));
    Back();
    game->RunFrame();
    EXPECT_EQ(Find(kSheet), nullptr);
    EXPECT_TRUE(Shown(Menu("ShopPopup")));
    EXPECT_FALSE(Shown(Menu("QuitPopup")));
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(log.Infos().back(),
              "Purchase of productbrenvoy_hints_100 failed because UserCancelled");

    Frames(90);  // the video loads
    Tap(Menu("ShopPopup/HintFreeButton"));
    ASSERT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    Back();
    EXPECT_FALSE(Ads().IsShowing(AdType::RewardedVideo));
    EXPECT_EQ(Find(HouseAds::kFullScreenName), nullptr);
    EXPECT_TRUE(Shown(Menu("ShopPopup")));
    Frames(400);
    EXPECT_EQ(Balance(), balance);  // closed early: no reward
    // With nothing on top the back key is the menu's again.
    Back();
    EXPECT_FALSE(Shown(Menu("ShopPopup")));
    EXPECT_FALSE(Shown(Menu("QuitPopup")));
}

TEST_F(ShopTest, RemoveAdsTakesTheBannerAwayForGoodAndRestoreBringsItBackAfterAReset) {
    Launch();
    Frames(60);
    ASSERT_TRUE(Ads().IsBannerShown());
    OpenShop();
    EXPECT_EQ(Text(Menu("ShopPopup/RemoveAdsText")), "REMOVE ADS");
    EXPECT_EQ(Text(Menu("ShopPopup/RemoveAdsPrice")), "€3.99");
    Tap(MenuPaths::kShopRemoveAdsButton);
    EXPECT_EQ(SheetText("Title"), "REMOVE ADS");
    Tap(std::string(PurchaseSheet::kBuyPath));
    game->RunFrame();
    EXPECT_EQ(Stored(std::string(Keys::kAdsRemoved)), "integer:1");
    EXPECT_FALSE(Ads().IsBannerShown());
    EXPECT_EQ(Find(HouseAds::kBannerName), nullptr);
    // Owned: its control takes no taps; the free-hint video is still on offer.
    EXPECT_FALSE(
        Find(MenuPaths::kShopRemoveAdsButton)->GetComponent<engine::Button>()->IsInteractable());
    const int balance = Balance();
    Tap(Menu("ShopPopup/HintFreeButton"));
    EXPECT_TRUE(Ads().IsShowing(AdType::RewardedVideo));
    Frames(6 * 60);
    EXPECT_EQ(Balance(), balance + 1);

    // A restart shows no banner.
    Start();
    Frames(120);
    EXPECT_TRUE(Ads().IsStarted());
    EXPECT_FALSE(Ads().IsBannerShown());

    // A reset deletes the key; the journal keeps the product, and restore credits it once more.
    ResetProgress();
    EXPECT_EQ(Stored(std::string(Keys::kAdsRemoved)), "absent");
    Tap(Menu("PopupGDPR/PanelGDPR/ButtonAccept"));
    Settle();
    Tap(Menu("SettingsButton"));
    Settle();
    EXPECT_EQ(Text(Menu("SettingsPopup/RestoreText")), "RESTORE PURCHASES");
    Tap(Menu("SettingsPopup/RestoreButton"));
    Tap(Menu("SettingsPopup/RestoreButton"));
    game->RunFrame();
    EXPECT_EQ(Stored(std::string(Keys::kAdsRemoved)), "integer:1");
    EXPECT_TRUE(Store().UnconfirmedOrders().empty());
    EXPECT_FALSE(Ads().IsBannerShown());
}

TEST_F(ShopTest, ScriptsBuyAndCancelOnTheDrawnSheet) {
    Launch();
    OpenShop();
    ScriptRunner runner(*game, *platform);
    AddPurchaseCommands(runner, Store());
    const int balance = Balance();
    EXPECT_EQ(runner.RunText("buy brenvoy_hints_100\n"
                             "tapobj MainMenu/Canvas/ShopPopup/Hint250Button\n"
                             "buy\n"
                             "buy-fail brenvoy_hints_500 UserCancelled\n"
                             "buy-fail brenvoy_hints_500 PaymentDeclined\n",
                             "shop"),
              ScriptRunner::kExitOk);
    EXPECT_EQ(Balance(), balance + 350);
    EXPECT_EQ(Find(kSheet), nullptr);

    // A sheet open for another product, or none at all, is told.
    const struct {
        const char* script;
        const char* error;
    } faults[] = {
        {"buy\n", "no purchase sheet is open"},
        {"tapobj MainMenu/Canvas/ShopPopup/Hint100Button\nbuy brenvoy_hints_250\n",
         "the purchase sheet is open for brenvoy_hints_100"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.script);
        log.Clear();
        EXPECT_EQ(runner.RunText(fault.script, "shop"), ScriptRunner::kExitScriptError);
        bool told = false;
        for (const engine::LogLine& line : log.Lines())
            told = told || line.text.find(fault.error) != std::string::npos;
        EXPECT_TRUE(told) << fault.error;
    }
}

}  // namespace
}  // namespace stillframe::menu_test
