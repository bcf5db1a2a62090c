/*
 * Runs the whole program headless on the shipped content with a script that types a title holding
 * an apostrophe mark, then checks what the run left behind. The script ends by dumping the screen
 * to JSON and quitting, and the test reads the answer row, the apostrophe sign, the next button
 * and the sounds from that dump. Last, it opens the run's data folder again to see that the solved
 * flag was stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "data/Keys.h"
#include "data/StoredBoolArray.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real program on the shipped content, playing the script a player's session would be.
TEST(PuzzleApostropheScriptTest, TypingSchindlersListSolvesItAndTheRowReadsWithTheMark) {
    testing_support::TempFolder temp{"stillframe-apostrophe-script"};
    const fs::path folder = temp.Path();
    const fs::path dump = folder / "solved.json";
    std::stringstream script;
    script << std::ifstream(fs::path(STILLFRAME_TEST_FIXTURES) / "scripts" /
                            "solve-schindlers-list.txt")
                  .rdbuf();
    // A missing or empty script file leaves this text empty. Without the check, the program would
    // run only the dump and quit lines, and the failure would show up far from its cause.
    ASSERT_FALSE(script.str().empty());
    const fs::path file = folder / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(file) << script.str() << "dump " << dump.string() << "\nquit\n";
    std::string output;
    ASSERT_EQ(testing_support::RunApp("--headless --script " + file.string() + " --content " +
                                          std::string(STILLFRAME_CONTENT_DIR) + " --data-dir " +
                                          (folder / "data").string(),
                                      output),
              0)
        << output;

    const json solved = json::parse(std::ifstream(dump));
    EXPECT_EQ(solved["screen"], 3);
    std::string row;
    // These point into `solved`, which must stay alive and unchanged while they are used. Null
    // means that no object had the path.
    const json* markField = nullptr;
    const json* sign = nullptr;
    bool nextShown = false;
    for (const json& object : solved["objects"]) {
        const std::string path = object["path"];
        // Letters are joined in the order of the dump, so the row check also covers the order of
        // the fields.
        if (path.ends_with("_fieldAnswer/Letter")) row += object["components"][0]["text"];
        if (path == "`_fieldAnswer") markField = &object;
        if (path == "`_fieldAnswer/Letter") {
            EXPECT_FALSE(object["components"][0]["enabled"]);  // the sign draws the mark
        }
        if (path == "ApostropheSym") sign = &object;
        if (path == "Canvas/NextAfterWin") nextShown = object["active"];
    }
    // The mark has a field of its own and appears in the row, while the break between the two
    // words has none.
    EXPECT_EQ(row, "SCHINDLER`SLIST");
    ASSERT_NE(markField, nullptr);
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE((*sign)["active"]);
    EXPECT_EQ((*sign)["components"][0]["text"], "'");
    EXPECT_NEAR((*sign)["position"][0].get<double>(), (*markField)["position"][0].get<double>(),
                1e-3);
    EXPECT_NEAR((*sign)["position"][1].get<double>(), (*markField)["position"][1].get<double>(),
                1e-3);
    EXPECT_TRUE(nextShown);
    std::vector<std::string> sounds;
    for (const json& sound : solved["sounds"])
        sounds.push_back(sound["name"]);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Win"), sounds.end())
        << ::testing::PrintToString(sounds);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Lose"), sounds.end());

    engine::Log log;
    log.SetEcho(false);
    engine::HeadlessPlatform platform;
    // StoredBoolArray::Get is given only a key, so the store is opened through an engine that
    // stays alive while the flags are read.
    engine::Engine reader(platform, engine::KeyValueStore::Open(folder / "data", log), log);
    const std::vector<bool> flags = StoredBoolArray::Get(Keys::SolvedFlags("Level_4_"));
    // Stops the test before index 9 is read from a shorter list. The index counts from 0, so it is
    // the tenth picture of the level.
    ASSERT_GT(flags.size(), 9u);
    EXPECT_TRUE(flags[9]);
}

}  // namespace
}  // namespace stillframe
