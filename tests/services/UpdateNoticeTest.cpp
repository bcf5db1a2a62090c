/*
 * Checks when the update popup appears by running whole games on a headless platform against a
 * local server. A test sets the server's reply, calls Start to build a run and load the menu, then
 * drives frames until the fetch has ended and looks at the popup, the captured log and the remote
 * configuration. The store file outlives each run within a test, so answers cached by one run are
 * there for the next. The last two tests need no game and check the link builder and the version
 * reader on tables of input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameRun.h"
#include "data/GameSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "services/RemoteConfig.h"
#include "services/UpdateNotice.h"
#include "tests/services/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using testing_support::LocalHttpServer;

// Both paths must match the objects Start creates: the notice's fields and the tests' own lookups
// use them.
constexpr std::string_view kPopup = "MainMenu/Canvas/UpdatePopup";
constexpr std::string_view kButton = "MainMenu/Canvas/UpdatePopup/UpdatePanel/UpdateButton";
// Short bounds, so that a server that never answers costs a fraction of a second.
constexpr HttpLimits kQuick{500, 400, 64 * 1024};

// The main menu's update notice on a real store file and a real HTTP client talking to a
// server on 127.0.0.1. Screen 0 carries the popup and the notice; screen 1 is empty.
class UpdateNoticeTest : public ::testing::Test {
protected:
    UpdateNoticeTest() {
        // The tests assert on the captured lines, so a stray message counts as a failure in those
        // that expect an empty log.
        log.SetEcho(false);
        log.SetCapture(true);
    }
    // Ends the run while the log, the platform and the probe are all still alive.
    ~UpdateNoticeTest() override { Stop(); }

    // A run of the game that takes itself for `version`; calling it again is a restart on the
    // same store file.
    void Start(const std::string& url, HttpLimits limits = kQuick) {
        // The old run has to go first: the assignment below would otherwise open the store again
        // on the same folder before destroying it.
        Stop();
        run = std::make_unique<GameRun>(platform, engine::KeyValueStore::Open(folder, log), log,
                                        settings, RemoteConfigOptions{url, limits});
        // Set before the screen loads, so the notice never sees another version.
        run->Session().OverrideAppVersion(version);
        game = &run->Engine();
        config = &run->RemoteConfiguration();
        // Runs on each load of screen 0, so a revisit gets a new menu with a hidden popup and a
        // new notice.
        game->RegisterScreen(0, [this](int) {
            auto menu = std::make_unique<GameObject>("MainMenu");
            GameObject& popup = menu->CreateChild("Canvas").CreateChild("UpdatePopup");
            popup.CreateChild("UpdatePanel")
                .CreateChild("UpdateButton")
                .AddComponent<engine::Button>();
            // Hidden from the start, so a popup found active was shown by the notice.
            popup.SetActive(false);
            // The notice sits beside Canvas, not under the popup, and so is not inside the
            // inactive branch.
            menu->CreateChild("RemoteConfig")
                .AddComponent<UpdateNotice>()
                .SetFields({{"updatePopup", {{"object", kPopup}}},
                            {"updateButton", {{"object", kButton}}}});
            game->GetScene().AddRoot(std::move(menu));
            return true;
        });
        game->RegisterScreen(1, [](int) { return true; });
        // Builds the menu at once but runs no frame. The notice asks in the first frame, which
        // leaves a test time to add its own handlers.
        ASSERT_TRUE(game->LoadScreenNow(0));
    }
    void Stop() {
        // Both point into the run and would dangle after the reset.
        config = nullptr;
        game = nullptr;
        run.reset();
    }

    // Frames as the loop runs them while an answer is on its way; the wall-clock bound only
    // keeps a broken client from hanging the suite.
    long FramesUntilAnswered() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const long first = game->FrameCount();
        // At least two frames run even if nothing is busy after the first, so a fetch that begins
        // only in the second is still waited for.
        do {
            game->RunFrame();
            usleep(1000);
        } while ((config->IsBusy() || game->FrameCount() - first < 2) &&
                 std::chrono::steady_clock::now() < giveUp);
        EXPECT_FALSE(config->IsBusy()) << "the fetch did not end within its bound";
        return game->FrameCount() - first;
    }

    // False both for a hidden popup and for a screen without one; a test that must tell them apart
    // uses Find itself.
    bool PopupShown() const {
        GameObject* popup = game->GetScene().Find(kPopup);
        return popup && popup->ActiveInHierarchy();
    }
    // Null when the current screen has no notice, so callers check before reading its fields.
    UpdateNotice* Notice() const {
        GameObject* object = game->GetScene().Find("MainMenu/RemoteConfig");
        return object ? object->GetComponent<UpdateNotice>() : nullptr;
    }

    engine::Log log;
    testing_support::TempFolder temp{"stillframe-update"};
    // Initialised from temp, which therefore has to be declared above it.
    fs::path folder = temp.Path();
    engine::HeadlessPlatform platform;
    // The third and fourth values are the host and the identifier that the store link is built
    // from.
    GameSettings settings{"", "", "play.example.org", "org.example.stillframe", ""};
    // Read by Start, so a test that wants another version sets it before that call.
    std::optional<std::string> version = "1.4";
    std::unique_ptr<GameRun> run;
    // The run's engine and remote configuration.
    engine::Engine* game = nullptr;
    RemoteConfig* config = nullptr;
    // Owns the test's own handlers.
    std::shared_ptr<engine::Lifetime> probe = std::make_shared<engine::Lifetime>();
};

TEST_F(UpdateNoticeTest, ANewerVersionFromTheServerShowsThePopup) {
    // read is the value the notice's latestVersion must hold afterwards, whether or not the popup
    // is shown.
    struct Case {
        const char* version;
        const char* body;
        bool shown;
        float read;
    };
    // Only a strictly greater number counts: 1.5 against 1.4 shows the popup, 1.4 against 1.4 does
    // not. The cases share one store file, so the row without UpdateStr also checks that the 1.9
    // answered just before does not carry over: it expects 0.
    const Case cases[] = {
        {"1.4", R"({"UpdateStr": 1.5})", true, 1.5f},
        {"1.4", R"({"UpdateStr": 1.4})", false, 1.4f},
        {"1.4", R"({"UpdateStr": 1.3, "Other": 9})", false, 1.3f},
        {"1.4", R"({"UpdateStr": 2})", true, 2.0f},
        // Numbers, not version strings: 1.10 is 1.1.
        {"1.10", R"({"UpdateStr": 1.9})", true, 1.9f},
        {"1.4", R"({"Other": 9})", false, 0.0f},
        {"1.4", "{}", false, 0.0f},
        // A version that is not a decimal number ends the handling before anything is read.
        {"1.4.0", R"({"UpdateStr": 9})", false, 0.0f},
        {"", R"({"UpdateStr": 9})", false, 0.0f},
    };
    LocalHttpServer server;
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.version) + " against " + each.body);
        version = each.version;
        server.Reply(200, each.body);
        Start(server.Url());
        FramesUntilAnswered();
        EXPECT_EQ(PopupShown(), each.shown);
        ASSERT_NE(Notice(), nullptr);
        EXPECT_FLOAT_EQ(Notice()->latestVersion, each.read);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
}

// Whatever goes wrong on the way, the loop keeps running, nothing shows and one line says why.
TEST_F(UpdateNoticeTest, AnAnswerThatCannotBeHadNeverShowsThePopup) {
    // serve prepares the server for the case, and why is a fragment the single log line must
    // contain.
    struct Case {
        const char* name;
        std::function<void(LocalHttpServer&)> serve;
        const char* why;
    };
    // The padding alone is 70 * 1024 = 71680 bytes, above the 64 * 1024 = 65536 that kQuick sets.
    const std::string big = R"({"UpdateStr": 9, "pad": )" + std::string(70 * 1024, '1') + "}";
    // The two oversized cases differ in whether the size is announced: without Content-Length it
    // shows only as the bytes arrive. The 20000 brackets stay under the cap, so there the content
    // is refused, not the size.
    const Case cases[] = {
        {"not JSON", [](auto& s) { s.Reply(200, "UpdateStr=9"); }, "not JSON"},
        {"a text", [](auto& s) { s.Reply(200, R"({"UpdateStr": "9"})"); }, "not a number"},
        {"nested", [](auto& s) { s.Reply(200, R"({"a": {"UpdateStr": 9}})"); }, "an object"},
        {"a list", [](auto& s) { s.Reply(200, "[9]"); }, "not a JSON object"},
        {"trailing", [](auto& s) { s.Reply(200, R"({"UpdateStr": 9} x)"); }, "not JSON"},
        {"deep", [](auto& s) { s.Reply(200, std::string(20000, '[')); }, "not a JSON object"},
        {"status 500", [](auto& s) { s.Reply(500, R"({"UpdateStr": 9})"); }, "status 500"},
        {"over the cap", [&](auto& s) { s.Reply(200, big); }, "larger than 65536"},
        {"over the cap, no length", [&](auto& s) { s.Reply(200, big, false); }, "larger than"},
        {"never answers", [](auto& s) { s.Silent(); }, "no answer within 400 ms"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new server for each case, but the store file is shared: a case that succeeded would
        // leave a cached answer, and the later ones would no longer report the defaults.
        LocalHttpServer server;
        each.serve(server);
        Start(server.Url());
        const auto started = std::chrono::steady_clock::now();
        const long frames = FramesUntilAnswered();
        // Leaves ample room over the 400 ms limit, yet is shorter than the 5 seconds after which
        // FramesUntilAnswered gives up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_GE(frames, 2);
        EXPECT_FALSE(PopupShown());
        // Fatal, because the next checks index the first line.
        ASSERT_EQ(log.Infos().size(), 1u);
        EXPECT_NE(log.Infos()[0].find(each.why), std::string::npos) << log.Infos()[0];
        EXPECT_NE(log.Infos()[0].find("using the defaults"), std::string::npos);
        // The address may carry a token; no line repeats it.
        EXPECT_EQ(log.Infos()[0].find("127.0.0.1"), std::string::npos) << log.Infos()[0];
        EXPECT_TRUE(log.Errors().empty());
        // The log belongs to the fixture, so without this the next case would count this one's
        // line too.
        log.Clear();
    }
}

TEST_F(UpdateNoticeTest, TheCachedAnswerStandsInButNeverShowsThePopup) {
    {
        // Lives only in this block; its destructor closes the listening socket before the next
        // Start.
        LocalHttpServer server;
        server.Reply(200, R"({"UpdateStr": 2.5, "Other": -3})");
        Start(server.Url());
        FramesUntilAnswered();
        EXPECT_TRUE(PopupShown());
    }
    // The server is gone now: the connection is refused, on a restart as on a revisit.
    Start(LocalHttpServer::RefusedUrl());
    // Starts as the value not expected, so a handler that is never called fails the check below.
    ConfigOrigin origin = ConfigOrigin::Server;
    // Added before any frame has run, in time for the fetch that the notice begins in the first
    // one.
    config->AddFetchCompleteHandler(
        std::weak_ptr<engine::Lifetime>(probe),
        [&](const ConfigResponse& response) { origin = response.origin; });
    FramesUntilAnswered();
    EXPECT_EQ(origin, ConfigOrigin::Cache);
    // The cached 2.5 is above version 1.4, so it is the answer's origin, not its number, that
    // keeps the popup hidden.
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(config->GetNumber("UpdateStr", 0), 2.5);
    EXPECT_EQ(config->GetNumber("Other", 0), -3);
    // A key the answer lacks gives back the caller's fallback.
    EXPECT_EQ(config->GetNumber("Absent", 7), 7);
    ASSERT_EQ(log.Infos().size(), 1u);
    EXPECT_NE(log.Infos()[0].find("refused"), std::string::npos) << log.Infos()[0];
    EXPECT_NE(log.Infos()[0].find("using the last answer"), std::string::npos);

    // Without an address nothing goes to the network, and the cache still answers.
    Start("");
    config->AddFetchCompleteHandler(
        std::weak_ptr<engine::Lifetime>(probe),
        [&](const ConfigResponse& response) { origin = response.origin; });
    FramesUntilAnswered();
    EXPECT_EQ(origin, ConfigOrigin::Cache);
    EXPECT_FALSE(PopupShown());
}

TEST_F(UpdateNoticeTest, AnAnswerAfterTheMenuWentIsIgnored) {
    LocalHttpServer server;
    server.Reply(200, R"({"UpdateStr": 9})");
    Start(server.Url());
    game->RunFrame();  // the notice starts and asks
    // The fetch must still be under way here, or the test would not cover an answer that comes
    // after the menu has gone.
    ASSERT_TRUE(config->IsBusy());
    // Only requests the change, which happens during the frames run next, while the answer is on
    // its way.
    game->LoadScreen(1);
    FramesUntilAnswered();
    EXPECT_EQ(game->GetScene().Find(kPopup), nullptr);
    // It did arrive, and found nothing of the menu to act on.
    EXPECT_EQ(config->GetNumber("UpdateStr", 0), 9);
    EXPECT_TRUE(log.Lines().empty());

    // A new visit asks again and shows it.
    game->LoadScreen(0);
    FramesUntilAnswered();
    EXPECT_TRUE(PopupShown());
    // One request for each visit: the second menu did not settle for the value already held.
    EXPECT_EQ(server.Targets().size(), 2u);
}

TEST_F(UpdateNoticeTest, TheUpdateButtonOpensTheStorePage) {
    LocalHttpServer server;
    server.Reply(200, R"({"UpdateStr": 1.5})");
    Start(server.Url());
    FramesUntilAnswered();
    ASSERT_TRUE(PopupShown());
    game->GetScene().Find(kButton)->GetComponent<engine::Button>()->Click();
    ASSERT_EQ(platform.OpenedUrls().size(), 1u);
    EXPECT_EQ(platform.OpenedUrls()[0],
              "https://play.example.org/store/apps/details?id=org.example.stillframe");

    // The settings are read at the click, not at the start: the same button now opens nothing, the
    // count stays at one and an error names applicationId.
    run->Session().SetSettings({"", "", "play.example.org", "", ""});
    game->GetScene().Find(kButton)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(platform.OpenedUrls().size(), 1u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("applicationId"), std::string::npos) << log.Errors()[0];
}

TEST(StoreWebLinkTest, OnlyTheHostAndTheEncodedIdentifierMakeTheLink) {
    struct Case {
        const char* host;
        const char* id;
        const char* link;
    };
    // A host may carry http or https in either case and a trailing slash, and gets https when it
    // names no scheme. A path, user name, line break or other scheme in it yields no link. The
    // identifier is percent-encoded, so in "a b&c=d#e/f" the space becomes %20 and the slash %2F,
    // and none of it can add a parameter or a fragment.
    const Case cases[] = {
        {"play.example.org", "org.example.app",
         "https://play.example.org/store/apps/details?id=org.example.app"},
        {"https://play.example.org/", "a b&c=d#e/f",
         "https://play.example.org/store/apps/details?id=a%20b%26c%3Dd%23e%2Ff"},
        {"HTTP://127.0.0.1:8080", "x", "http://127.0.0.1:8080/store/apps/details?id=x"},
        {"play.example.org", "", ""},
        {"", "x", ""},
        {"https://", "x", ""},
        {"ftp://play.example.org", "x", ""},
        {"javascript:alert(1)", "x", ""},
        {"evil.example/page?id=", "x", ""},
        {"user@evil.example", "x", ""},
        {"play.example.org\r\nX: y", "x", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.host) + " + " + each.id);
        EXPECT_EQ(UpdateNotice::StoreWebLink(each.host, each.id), each.link);
    }
}

TEST(ReadVersionTest, OnlyADecimalNumberWithADotIsAVersion) {
    // The dot is optional, as "2" shows, and "1.10" equals 1.1 because the text is read as a
    // number.
    const std::pair<const char*, float> numbers[] = {
        {"1.4", 1.4f}, {"1.10", 1.1f}, {"2", 2.0f}, {"0.1", 0.1f}, {"10.25", 10.25f}};
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(UpdateNotice::ReadVersion(text).has_value());
        // Compared exactly: the reader must produce the same float as the literal.
        EXPECT_EQ(*UpdateNotice::ReadVersion(text), value);
    }
    // strtof would accept "1e3", " 1.4", "-1", "inf" and "nan", so the reader has to be stricter
    // than a plain conversion, and must also reject text left over after the number.
    for (const char* text :
         {"1.4.0", "", ".", "1,4", "v1.4", "1e3", " 1.4", "1.4 ", "-1", "inf", "nan", "1.4-beta"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(UpdateNotice::ReadVersion(text).has_value());
    }
}

}  // namespace
}  // namespace stillframe
