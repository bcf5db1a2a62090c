#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "data/Keys.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "tests/support/RunApp.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;

constexpr int kTitles = 15;  // of the shipped "Level_1_"

// The real program on the shipped content; a watchdog turns a hang into an exit code (124)
// instead of a test that never ends.
int RunGame(const std::string& arguments, std::string& output) {
    return testing_support::RunCommand(
        "timeout 60 " + std::string(STILLFRAME_APP_BINARY) + " " + arguments + " 2>&1", output);
}

// A returning player who has solved every title of the first level, whose stored length of
// those flags was damaged: the flags themselves are the player's, and start-up keeps them
// whatever the length says, without a loop as long as the length.
TEST(SolvedFlagsLengthTest, ADamagedLengthKeepsEverySolvedFlagAndPaysNoHintAgain) {
    const std::string flags = Keys::SolvedFlags("Level_1_");
    const std::string lengthKey = Keys::BoolArrayLength(flags);
    const struct {
        const char* name;
        std::function<void(engine::KeyValueStore&)> damage;
    } cases[] = {
        {"intact", [&](engine::KeyValueStore& s) { s.SetInt(lengthKey, kTitles); }},
        {"0", [&](engine::KeyValueStore& s) { s.SetInt(lengthKey, 0); }},
        {"1", [&](engine::KeyValueStore& s) { s.SetInt(lengthKey, 1); }},
        {"-7", [&](engine::KeyValueStore& s) { s.SetInt(lengthKey, -7); }},
        {"the text '15'", [&](engine::KeyValueStore& s) { s.SetString(lengthKey, "15"); }},
        {"2147483647", [&](engine::KeyValueStore& s) { s.SetInt(lengthKey, 2147483647); }},
        {"missing", [](engine::KeyValueStore&) {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        testing_support::TempFolder temp{"stillframe-flags-length"};
        const fs::path data = temp.Path() / "data";
        {
            engine::Log log;
            log.SetEcho(false);
            auto store = engine::KeyValueStore::Open(data, log);
            store->SetInt(Keys::kHintBalance, 5);
            store->SetInt(Keys::FlagsWritten("Level_1_"), 1);
            for (int i = 0; i < kTitles; ++i)
                store->SetInt(Keys::Bool(Keys::BoolArrayElement(flags, i)), 1);
            each.damage(*store);
            ASSERT_TRUE(store->Commit());
        }
        // The player opens the first title and spells it once more: a solved title pays nothing.
        const fs::path script = temp.Path() / "script.txt";
        std::ofstream(script) << "select Level_1_ 0\nscreen 3\nframes 1\ntype titanic\nframes 2\n";
        std::string output;
        ASSERT_EQ(RunGame("--headless --script " + script.string() + " --content " +
                              std::string(STILLFRAME_CONTENT_DIR) + " --data-dir " + data.string(),
                          output),
                  0)
            << output;

        const std::map<std::string, std::string> rows =
            testing_support::StoredRows(data / engine::StoreFile::kFileName);
        const auto row = [&](const std::string& key) {
            const auto found = rows.find(key);
            return found == rows.end() ? std::string("<absent>") : found->second;
        };
        EXPECT_EQ(row(std::string(Keys::kHintBalance)), "integer:5");
        EXPECT_EQ(row(lengthKey), "integer:15");
        std::string solved;
        for (int i = 0; i < kTitles; ++i)
            solved += row(Keys::Bool(Keys::BoolArrayElement(flags, i))) == "integer:1" ? '1' : '0';
        EXPECT_EQ(solved, std::string(kTitles, '1'));
    }
}

}  // namespace
}  // namespace stillframe
