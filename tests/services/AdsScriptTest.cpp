/*
 * Runs the program headless on a written script and judges it from outside: by its exit code, its
 * output and the JSON dumps the script asks for. SetUp writes the settings once for each test, and
 * Play writes the script and runs it. Dump and TextIn share a file name: the first makes the
 * script line that writes a dump, the second reads a text back from it. Settings, script and data
 * lie in one temporary folder, so a second Play in the same test starts from the data the first
 * one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 48 lowercase hexadecimal digits, so the SDK accepts it. It has to differ from any other text the
// program prints, as Play searches the whole output for it.
constexpr const char* kKey = "9f8e7d6c5b4a39281706f5e4d3c2b1a09f8e7d6c5b4a3928";

// The real program on the shipped content, with settings of its own and a fresh data folder,
// played by a script.
class AdsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder / "settings.json")
            << R"({"advertisingAppKey": ")" << kKey
            << R"(", "privacySite": "https://maker.example", "storeWebHost": "play.example",)"
            << R"( "applicationId": "org.example.stillframe", "remoteConfigUrl": ""})";
    }

    int Play(const std::string& script, std::string& output) {
        const fs::path file = folder / "script.txt";
        std::ofstream(file) << script;
        const int code = testing_support::RunApp(
            "--headless --script " + file.string() + " --content " + STILLFRAME_CONTENT_DIR +
                " --settings " + (folder / "settings.json").string() + " --data-dir " +
                (folder / "data").string(),
            output);
        // Checked on each run, also those that stop with an error: the key from the settings must
        // not reach the output.
        EXPECT_EQ(output.find(kKey), std::string::npos) << output;
        return code;
    }
    std::string Dump(const std::string& name) const {
        return "dump " + (folder / name).string() + "\n";
    }
    // The text of an object in a dump, or "<absent>" when the dump has no such object.
    std::string TextIn(const std::string& name, const std::string& path) const {
        // A dump that was not written makes the parse throw, which fails the test instead of
        // passing for an absent object.
        const json dump = json::parse(std::ifstream(folder / name));
        for (const json& object : dump["objects"]) {
            if (object["path"] != path) continue;
            for (const json& component : object["components"]) {
                if (component.contains("text")) return component["text"];
            }
            return "<no text>";
        }
        return "<absent>";
    }
    static size_t Count(const std::string& output, const std::string& line) {
        size_t count = 0;
        for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
            ++count;
        return count;
    }

    // Must stay above `folder`: members are initialised in the order they are declared, and
    // `folder` takes its path from this one.
    testing_support::TempFolder temp{"stillframe-ads"};
    fs::path folder = temp.Path();
};

constexpr const char* kHints = "MainMenu/Canvas/ShopPopup/YourHints/TotalHints";
constexpr const char* kCountdown = "HouseAd/Countdown";

TEST_F(AdsScriptTest, AScriptLoadsFinishesAndClosesTheAdsOnScreen) {
    // `ad load` comes before the SDK's own first load (1 s), so the video shown is its doing.
    const std::string script =
        "wait 1\n"
        "tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept\n"
        "frames 1\n"
        "ad load\n"
        "wait 0.8\n"
        "tapobj MainMenu/Canvas/ShopButton\n" +
        Dump("before.json") + "tapobj MainMenu/Canvas/ShopPopup/HintFreeButton\n" +
        Dump("shown.json") + "ad finish\n" + Dump("finished.json") +
        "ad load\n"
        "tapobj MainMenu/Canvas/ShopPopup/HintFreeButton\n"
        "ad close\n" +
        Dump("closed.json");
    std::string output;
    ASSERT_EQ(Play(script, output), 0) << output;

    const int before = std::stoi(TextIn("before.json", kHints));
    EXPECT_EQ(TextIn("shown.json", kCountdown), "Reward in 5");
    EXPECT_EQ(TextIn("finished.json", kCountdown), "<absent>");
    EXPECT_EQ(TextIn("finished.json", kHints), std::to_string(before + 1));
    EXPECT_EQ(TextIn("closed.json", kCountdown), "<absent>");
    // Still one more than at the start: the finished video paid 1, the closed one 0.
    EXPECT_EQ(TextIn("closed.json", kHints), std::to_string(before + 1));
    EXPECT_EQ(Count(output, "Video shown"), 2u) << output;
    // One showing ended by `ad finish` and one by `ad close`; both ways out log the same line.
    EXPECT_EQ(Count(output, "Video closed"), 2u) << output;
}

// A script that fails ends the program with code 2 and names its file and line. The runs share a
// data folder, but no script here accepts the consent popup, so `ad load` finds ads not started in
// each.
TEST_F(AdsScriptTest, AnAdCommandWithNothingToActOnStopsTheScript) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"ad\n", "script.txt:1: ad needs load, finish or close"},
        {"ad load now\n", "script.txt:1: ad needs load, finish or close"},
        {"ad load\n", "script.txt:1: ads have not started: no consent, or no valid key"},
        {"frames 1\nad close\n", "script.txt:2: no ad is on the screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string output;
        EXPECT_EQ(Play(c.script, output), 2) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace
