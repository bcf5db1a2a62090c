/*
 * Runs the program through its command line and judges it by its exit code, its printed text and
 * the files it leaves. The fixture gives each test a temporary folder, Write puts a script there,
 * and Run starts the program with the arguments it is given. The tests cover a scripted visit to
 * the menu, rejected arguments and scripts, a data folder that is already locked, and the commands
 * that answer and quit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/DataFolderLock.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The real program on the shipped content, as a player's script drives it.
class HeadlessRunTest : public ::testing::Test {
protected:
    // Runs the program with these arguments; its exit code, and what it printed in `output`.
    int Run(const std::string& arguments, std::string& output) {
        return testing_support::RunApp(arguments, output);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    // Must stay declared before folder_, whose initializer reads its path: members are initialized
    // in the order of their declaration.
    testing_support::TempFolder temp_{"stillframe-run"};
    fs::path folder_ = temp_.Path();
};

TEST_F(HeadlessRunTest, AScriptPlaysTheShippedContentAndKeepsTheStore) {
    const fs::path dump = folder_ / "after.json";
    const fs::path script = Write("tour.txt",
                                  "wait 1\n"
                                  "tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept\n"
                                  "wait 1\n"
                                  "tapobj MainMenu/Canvas/PlayButton\n"
                                  "dump " +
                                      dump.string() +
                                      "\n"
                                      "quit\n");
    std::string output;
    ASSERT_EQ(
        Run("--headless --script " + script.string() + " --data-dir " + (folder_ / "data").string(),
            output),
        0)
        << output;
    const nlohmann::json after = nlohmann::json::parse(std::ifstream(dump));
    // The script has no wait between the tap on PlayButton and the dump, so the screen must
    // already have changed to 1 when the dump is written.
    EXPECT_EQ(after["screen"], 1);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "data" / "prefs.sqlite"));
}

TEST_F(HeadlessRunTest, BadInputStopsWithItsReason) {
    // The misspelled command stands on the script's second line, which is why the expected message
    // says bad.txt:2.
    const fs::path script = Write("bad.txt", "frames 2\ntapp 1 2\n");
    const struct {
        std::string arguments;
        int code;
        std::string message;
    } cases[] = {
        {"--headless --script " + script.string() + " --data-dir " + folder_.string(), 2,
         "bad.txt:2: unknown command \"tapp\""},
        {"--headless", 2, "--headless needs --script FILE"},
        {"--frobnicate", 2, "unknown argument \"--frobnicate\""},
        {"--content", 2, "--content needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(Run(c.arguments, output), c.code);
        // The message may stand anywhere in the output, so a folder printed in front of the
        // script's name does not matter.
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

// The lock this test holds is what a copy of the game that is playing holds.
TEST_F(HeadlessRunTest, ASecondCopyOnAFolderInUseQuitsWithoutTouchingIt) {
    const fs::path data = folder_ / "data";
    // Held until the test returns, so both runs in the loop and the validate run after it meet a
    // locked folder.
    const engine::DataFolderLock playing(data);
    ASSERT_EQ(playing.Result(), engine::DataFolderLock::State::Held);
    const fs::path script = Write("menu.txt", "wait 1\nquit\n");
    // Both elements must be std::string for the braced list to have one element type, hence the
    // explicit conversion of the second.
    for (const std::string& mode : {"--script " + script.string(), std::string("--autoplay")}) {
        SCOPED_TRACE(mode);
        std::string output;
        EXPECT_EQ(Run("--headless " + mode + " --data-dir " + data.string(), output), 2);
        EXPECT_NE(output.find("The data folder " + data.string() +
                              " is in use by another copy of the game"),
                  std::string::npos)
            << output;
        // The folder was new, so a store file here could only come from a run that went on despite
        // the lock.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite"));
    }
    // No data folder is named here, and the check of the content must still succeed while the lock
    // is held.
    std::string output;
    EXPECT_EQ(Run("validate", output), 0) << output;
}

TEST_F(HeadlessRunTest, HelpVersionAndValidateAnswer) {
    std::string output;
    EXPECT_EQ(Run("--version", output), 0);
    EXPECT_NE(output.find("stillframe "), std::string::npos);
    // Emptied between runs, so that the next search cannot be satisfied by text the previous run
    // printed.
    output.clear();
    EXPECT_EQ(Run("--help", output), 0);
    EXPECT_NE(output.find("validate"), std::string::npos);
    output.clear();
    EXPECT_EQ(Run("validate", output), 0) << output;
}

}  // namespace
