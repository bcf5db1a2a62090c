#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "data/Keys.h"
#include "engine/base/Log.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "services/PurchaseManager.h"
#include "services/PurchaseService.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

constexpr std::string_view kShop = "MainMenu/Canvas/ShopPopup/";

// The shop of the main menu on a real store file: the balance text, three buy buttons bound to
// PurchaseManager.Buy as the layout binds them, and the stand-in store. Screen 1 is empty.
class PurchaseTest : public ::testing::Test {
protected:
    PurchaseTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        engine::BehaviourRegistry::Global().Add(PurchaseManager::Class());
    }
    ~PurchaseTest() override { Stop(); }

    // A run of the game up to the menu's first frame; again, it is a restart.
    void Start() {
        Stop();
        run = std::make_unique<GameRun>(platform, engine::KeyValueStore::Open(folder, log), log);
        game = &run->Engine();
        store = &run->Purchases();
        game->RegisterScreen(0, [this](int) {
            auto menu = std::make_unique<GameObject>("MainMenu");
            GameObject& shop = menu->CreateChild("Canvas").CreateChild("ShopPopup");
            shop.CreateChild("YourHints").CreateChild("TotalHints").AddComponent<engine::UiText>();
            for (const char* pack : {"100", "250", "500"}) {
                auto& button =
                    shop.CreateChild(std::string("Buy") + pack).AddComponent<engine::Button>();
                button.onClick.push_back(
                    {"MainMenu/Shop", "PurchaseManager.Buy", std::string("brenvoy_hints_") + pack});
            }
            menu->CreateChild("Shop").AddComponent<PurchaseManager>();
            game->GetScene().AddRoot(std::move(menu));
            return true;
        });
        game->RegisterScreen(1, [](int) { return true; });
        ASSERT_TRUE(game->LoadScreenNow(0));
        game->RunFrame();
    }
    void Stop() {
        store = nullptr;
        game = nullptr;
        run.reset();
    }

    void Tap(const std::string& button) {
        game->GetScene().Find(std::string(kShop) + button)->GetComponent<engine::Button>()->Click();
    }
    std::string Shown() const {
        GameObject* text = game->GetScene().Find(std::string(kShop) + "YourHints/TotalHints");
        return text ? text->GetComponent<engine::UiText>()->text : "<no balance text>";
    }
    int Balance() const { return game->Store().GetInt(Keys::kHintBalance); }
    void SetBalance(int hints) {
        game->Store().SetInt(Keys::kHintBalance, hints);
        game->RunFrame();
    }
    PurchaseManager& Manager() const {
        return *game->GetScene().Find("MainMenu/Shop")->GetComponent<PurchaseManager>();
    }

    engine::Log log;
    testing_support::TempFolder temp{"stillframe-shop"};
    fs::path folder = temp.Path();
    engine::HeadlessPlatform platform;
    std::unique_ptr<GameRun> run;
    // The run's engine and store.
    engine::Engine* game = nullptr;
    PurchaseService* store = nullptr;
};

TEST_F(PurchaseTest, AConfirmedPackIsCreditedAndShownByTheNextFrame) {
    Start();
    SetBalance(3);
    Tap("Buy250");
    ASSERT_NE(store->Sheet(), nullptr);
    EXPECT_EQ(store->Sheet()->id, "brenvoy_hints_250");
    // The sheet covers the shop: another buy button does nothing meanwhile.
    Tap("Buy500");
    EXPECT_EQ(store->Sheet()->id, "brenvoy_hints_250");
    ASSERT_TRUE(store->Confirm());
    EXPECT_EQ(store->Sheet(), nullptr);
    EXPECT_EQ(Balance(), 3);
    game->RunFrame();
    EXPECT_EQ(Balance(), 253);
    EXPECT_EQ(Shown(), "253");
    EXPECT_TRUE(store->UnconfirmedOrders().empty());
    EXPECT_TRUE(log.Lines().empty());

    // Two packs bought before a frame runs are both credited, each once.
    EXPECT_EQ(store->BuyAndConfirm("brenvoy_hints_100"), "");
    EXPECT_EQ(store->BuyAndConfirm("brenvoy_hints_100"), "");
    EXPECT_FALSE(game->IsIdle());
    game->RunFrame();
    EXPECT_EQ(Balance(), 453);
    EXPECT_EQ(Shown(), "453");
    EXPECT_TRUE(game->IsIdle());
    game->RunFrame();
    EXPECT_EQ(Balance(), 453);
}

TEST_F(PurchaseTest, OnlyAPacksExactIdentifierCredits) {
    Start();
    SetBalance(3);
    for (const char* id : {"Brenvoy_Hints_100", "BRENVOY_HINTS_250", "brenvoy_hints_500 ",
                           "brenvoy_hints_1000", "brenvoy_hints_", ""}) {
        SCOPED_TRACE(id);
        Manager().OnPurchaseComplete(Product{id});
        EXPECT_EQ(Balance(), 3);
    }
    EXPECT_TRUE(log.Lines().empty());

    // The store sells none of them either.
    EXPECT_EQ(store->BuyAndConfirm("Brenvoy_Hints_100"), "");
    EXPECT_EQ(store->Sheet(), nullptr);
    game->RunFrame();
    EXPECT_EQ(Balance(), 3);
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{"Purchase of productBrenvoy_Hints_100 failed because "
                                       "ProductUnavailable"});

    // A balance at the limit stays there.
    SetBalance(INT_MAX - 10);
    Manager().OnPurchaseComplete(Product{"brenvoy_hints_100"});
    EXPECT_EQ(Balance(), INT_MAX);
}

TEST_F(PurchaseTest, AFailedPurchaseOnlyLogsWhy) {
    Start();
    SetBalance(3);
    Tap("Buy500");
    ASSERT_TRUE(store->Fail(PurchaseFailureReason::UserCancelled));
    game->RunFrame();
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{
                  "Purchase of productbrenvoy_hints_500 failed because UserCancelled"});
    EXPECT_EQ(Balance(), 3);
    EXPECT_EQ(Shown(), "3");
    EXPECT_TRUE(store->UnconfirmedOrders().empty());

    log.Clear();
    EXPECT_EQ(store->BuyAndFail("brenvoy_hints_100", PurchaseFailureReason::PaymentDeclined), "");
    game->RunFrame();
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{"Purchase of productbrenvoy_hints_100 failed because "
                                       "PaymentDeclined"});
    EXPECT_EQ(Balance(), 3);
}

// An order paid while the shop is away waits for it, however the menu comes back.
TEST_F(PurchaseTest, AnOrderWaitsForTheShop) {
    Start();
    SetBalance(3);
    Tap("Buy100");
    game->LoadScreen(1);
    game->RunFrame();
    ASSERT_TRUE(store->Confirm());
    game->RunFrame();
    EXPECT_EQ(Balance(), 3);
    EXPECT_EQ(store->UnconfirmedOrders().size(), 1u);
    // Nothing can happen until the player goes back: the loop may sleep.
    EXPECT_TRUE(game->IsIdle());
    game->LoadScreen(0);
    game->RunFrame();
    game->RunFrame();
    EXPECT_EQ(Balance(), 103);
    EXPECT_TRUE(store->UnconfirmedOrders().empty());
}

// The journal's keys are the store's own, but a damaged file or a hand edit can hold anything:
// each row is still one paid order, credited once, and a new order never takes a row's key.
TEST_F(PurchaseTest, AnyKeyInTheJournalIsCreditedOnceAndNewOrdersGoOnAfterIt) {
    const struct {
        const char* key;
        bool told;  // as a key that is not an order number
    } cases[] = {
        {"9223372036854775807", true},
        {"9223372036854775808", true},
        {"99999999999999999999", true},
        {"1000000000000001", true},
        {"-1", true},
        {"0", true},
        {"1e3", true},
        {"", true},
        {"order", true},
        {"1000000000000000", false},
        {"00012", false},
        {"7", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string("key \"") + each.key + "\"");
        fs::remove_all(folder);
        {
            auto file = engine::KeyValueStore::Open(folder, log);
            file->SetInt(Keys::kHintBalance, 3);
            file->Table(PurchaseService::kOrdersTable).SetString(each.key, "brenvoy_hints_100");
            ASSERT_TRUE(file->Commit());
        }
        log.Clear();
        Start();
        EXPECT_EQ(Balance(), 103);
        EXPECT_TRUE(store->UnconfirmedOrders().empty());
        EXPECT_EQ(log.Errors().size(), each.told ? 1u : 0u);

        // A purchase now is a new row, credited once, and so is the next start's journal.
        EXPECT_EQ(store->BuyAndConfirm("brenvoy_hints_250"), "");
        ASSERT_EQ(store->UnconfirmedOrders().size(), 1u);
        EXPECT_NE(store->UnconfirmedOrders().front(), each.key);
        game->RunFrame();
        Start();
        game->RunFrame();
        EXPECT_EQ(Balance(), 353);
    }
}

// The child plays up to a kill point, says so through the pipe and waits to be killed.
enum class KillPoint { Paid, PaidAndCommitted, Credited, CreditedAndCommitted };

TEST_F(PurchaseTest, AKilledProcessCreditsAPaidPackExactlyOnce) {
    struct Case {
        KillPoint point;
        const char* name;
        int balance;
    };
    const Case cases[] = {
        {KillPoint::Paid, "paid, before the frame's commit", 3},
        {KillPoint::PaidAndCommitted, "paid and committed, not yet delivered", 253},
        {KillPoint::Credited, "credited, before the frame's commit", 253},
        {KillPoint::CreditedAndCommitted, "credited and committed", 253},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(folder);
        Start();
        SetBalance(3);
        Stop();

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Start();
            store->BuyAndConfirm("brenvoy_hints_250");
            if (each.point != KillPoint::Paid) game->Store().Commit();
            if (each.point == KillPoint::Credited) store->Poll();  // a frame's first step
            if (each.point == KillPoint::CreditedAndCommitted) game->RunFrame();
            const char ready = 1;
            if (write(fds[1], &ready, 1) != 1) _exit(3);
            for (;;)
                pause();
        }
        close(fds[1]);
        char ready = 0;
        const bool reached = read(fds[0], &ready, 1) == 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(reached) << "the child did not reach its kill point";
        ASSERT_TRUE(WIFSIGNALED(status));

        // Two restarts: the first delivers what is owed, the second finds nothing more.
        for (int restart = 0; restart < 2; ++restart) {
            SCOPED_TRACE("restart " + std::to_string(restart + 1));
            Start();
            game->RunFrame();
            EXPECT_EQ(Balance(), each.balance);
            EXPECT_EQ(Shown(), std::to_string(each.balance));
            EXPECT_TRUE(store->UnconfirmedOrders().empty());
        }
        EXPECT_TRUE(log.Errors().empty());
    }
}

// "Remove ads" goes through the same journal; what the stand-in owns is written in the frame of
// the payment, so a kill keeps the order and the ownership together or neither.
TEST_F(PurchaseTest, AKilledProcessCreditsRemoveAdsOnceAndOwnsItOnlyIfPaid) {
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "paid and committed" : "paid, before the frame's commit");
        fs::remove_all(folder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Start();
            store->BuyAndConfirm(std::string(PurchaseService::kRemoveAds));
            if (committed) game->Store().Commit();
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int restart = 0; restart < 2; ++restart) {
            SCOPED_TRACE("restart " + std::to_string(restart + 1));
            Start();
            game->RunFrame();
            EXPECT_EQ(game->Store().GetInt(Keys::kAdsRemoved), committed ? 1 : 0);
            EXPECT_EQ(store->Owns(PurchaseService::kRemoveAds), committed);
            EXPECT_TRUE(store->UnconfirmedOrders().empty());
        }
        // A reset keeps what is owned; restore credits it again, once.
        game->Store().DeleteAll();
        EXPECT_EQ(store->Restore(), committed ? 1 : 0);
        EXPECT_EQ(store->Restore(), committed ? 1 : 0);
        EXPECT_EQ(store->UnconfirmedOrders().size(), committed ? 1u : 0u);
        game->RunFrame();
        EXPECT_EQ(game->Store().GetInt(Keys::kAdsRemoved), committed ? 1 : 0);

        // Bought again once owned, it is delivered without a sheet, as a store's "already
        // owned" is.
        game->Store().DeleteAll();
        EXPECT_TRUE(store->Buy(PurchaseService::kRemoveAds));
        EXPECT_EQ(store->Sheet() != nullptr, !committed);
        if (!committed) store->Fail(PurchaseFailureReason::UserCancelled);
        game->RunFrame();
        EXPECT_EQ(game->Store().GetInt(Keys::kAdsRemoved), committed ? 1 : 0);
    }
}

}  // namespace
}  // namespace stillframe
