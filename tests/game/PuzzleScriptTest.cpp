/*
 * Runs the program with a script file and judges it by its exit code, its output, the JSON dumps
 * it writes and the store it leaves. The fixture puts together a content folder and names a data
 * folder, and Play writes the script and starts the program on both. The data folder stays between
 * calls of Play within a test, so what one run stores is there for the next unless the test
 * removes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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

// The real program, on the shipped screens with the fixture levels, played by a script.
class PuzzleScriptTest : public ::testing::Test {
protected:
    // The shipped parts are copied by name, without levels.json or pictures, because those come
    // from the fixture and fs::copy reports an error on a file that already exists.
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        const fs::path shipped = STILLFRAME_CONTENT_DIR;
        const fs::path levels = fs::path(STILLFRAME_TEST_FIXTURES) / "puzzle-levels";
        content = folder / "content";
        fs::create_directories(content);
        for (const char* part :
             {"layouts", "templates", "clips", "sounds", "screens.json", "settings.json"}) {
            fs::copy(shipped / part, content / part, fs::copy_options::recursive);
        }
        fs::copy(levels / "levels.json", content / "levels.json");
        fs::copy(levels / "pictures", content / "pictures", fs::copy_options::recursive);
    }

    // The options are appended as they stand, so they must begin with a space, as in " --seed 11".
    int Play(const std::string& script, std::string& output, const std::string& options = "") {
        const fs::path file = folder / "script.txt";
        // The temporary stream is closed at the end of this statement, so the script is written
        // out before the program starts.
        std::ofstream(file) << script;
        return testing_support::RunApp("--headless --script " + file.string() + " --content " +
                                           content.string() + " --data-dir " +
                                           (folder / "data").string() + options,
                                       output);
    }

    static json Load(const fs::path& file) { return json::parse(std::ifstream(file)); }
    // Gives a pointer into the dump, which must therefore outlive it, or null when no object has
    // that path.
    static const json* Object(const json& dump, const std::string& path) {
        for (const json& object : dump["objects"]) {
            if (object["path"] == path) return &object;
        }
        return nullptr;
    }

    testing_support::TempFolder temp{"stillframe-script"};
    fs::path folder = temp.Path();
    fs::path content;
};

TEST_F(PuzzleScriptTest, AScriptSolvesAPictureAndTheStoreKeepsIt) {
    const std::string open = "select Level_1_ 0\nscreen 3\nframes 1\n";
    const fs::path before = folder / "before.json";
    std::string output;
    ASSERT_EQ(Play(open + "dump " + before.string() + "\n", output), 0) << output;

    // The tiles of J, A, W and S, as the dump shows them.
    const json board = Load(before);
    // The paths come from the first run but are tapped in the second. That works because a script
    // without a seed uses a fixed default one, so both runs deal the same letters to the same
    // tiles.
    std::string taps;
    for (const char* letter : {"J", "A", "W", "S"}) {
        std::string path;
        for (const json& object : board["objects"]) {
            if (object["name"] == std::string(letter) + "_buttonLetter" && object["active"]) {
                path = object["path"];
                break;
            }
        }
        ASSERT_FALSE(path.empty()) << letter;
        taps += "tapobj " + path + "\n";
    }
    const fs::path after = folder / "after.json";
    output.clear();
    ASSERT_EQ(Play(open + taps + "dump " + after.string() + "\nquit\n", output), 0) << output;

    const json solved = Load(after);
    EXPECT_EQ(solved["screen"], 3);
    const json* hints = Object(solved, "Canvas/TopBox/Hints");
    ASSERT_NE(hints, nullptr);
    // The balance starts at 10 and the first solve of a picture earns 1.
    EXPECT_EQ((*hints)["components"][0]["text"], "11");
    const json* next = Object(solved, "Canvas/NextAfterWin");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["active"], true);

    engine::Log log;
    log.SetEcho(false);
    engine::HeadlessPlatform platform;
    // Opens the data folder the program has left, so the result is checked in the stored file and
    // not in the dump alone.
    engine::Engine reader(platform, engine::KeyValueStore::Open(folder / "data", log), log);
    EXPECT_EQ(reader.Store().GetInt(Keys::kHintBalance), 11);
    EXPECT_EQ(StoredBoolArray::Get(Keys::SolvedFlags("Level_1_")),
              (std::vector<bool>{true, false, false}));
}

TEST_F(PuzzleScriptTest, TheSameSeedDealsTheSameBoardAndAnotherSeedAnother) {
    // The pool's letters in slot order as a fresh run deals TOY STORY.
    auto board = [this](const std::string& options, const std::string& firstLines) {
        const fs::path file = folder / "board.json";
        std::string output;
        // Each deal begins with an empty store, so that the seed alone can make two boards differ.
        fs::remove_all(folder / "data");
        EXPECT_EQ(
            Play(firstLines + "select Level_1_ 1\nscreen 3\nframes 1\ndump " + file.string() + "\n",
                 output, options),
            0)
            << output;
        const json dump = Load(file);
        std::string letters;
        for (const json& object : dump.at("objects")) {
            const std::string name = object["name"];
            // "T_buttonLetter" is cut at the underscore to "T", and the letters join in dump order
            // into one string to compare.
            if (name.ends_with("_buttonLetter")) letters += name.substr(0, name.find('_'));
        }
        // Also keeps two empty boards from passing as equal.
        EXPECT_EQ(letters.size(), 24u);
        return letters;
    };
    // Without a seed a script replays the fixed default one.
    EXPECT_EQ(board("", ""), board("", ""));
    EXPECT_EQ(board(" --seed 11", ""), board(" --seed 11", ""));
    EXPECT_NE(board(" --seed 11", ""), board(" --seed 12", ""));
    EXPECT_NE(board("", ""), board(" --seed 12", ""));
    // The script's own seed comes after the command line's.
    EXPECT_EQ(board(" --seed 5", "seed 12\n"), board(" --seed 12", ""));
}

TEST_F(PuzzleScriptTest, ADumpListsTheSoundsPlayedSinceThePreviousDump) {
    const fs::path first = folder / "first.json";
    const fs::path second = folder / "second.json";
    const fs::path third = folder / "third.json";
    std::string output;
    ASSERT_EQ(Play("select Level_1_ 0\nscreen 3\nframes 1\ndump " + first.string() +
                       "\ntapobj Canvas/HintClearField\ndump " + second.string() + "\ndump " +
                       third.string() + "\n",
                   output),
              0)
        << output;
    // The first dump takes up the sounds of opening the puzzle, so the second holds just the two
    // of the tap. Nothing happens between the second and the third, which is why that list is
    // empty.
    EXPECT_TRUE(Load(first).at("sounds").is_array());
    EXPECT_EQ(Load(second).at("sounds"), json::parse(R"([{"name": "Light Up", "volume": 1.0},
                                                          {"name": "Use", "volume": 1.0}])"));
    EXPECT_EQ(Load(third).at("sounds"), json::array());
}

TEST_F(PuzzleScriptTest, SelectingWhatIsNotThereStopsTheScript) {
    std::string output;
    EXPECT_EQ(Play("select Level_7_ 0\n", output), 2);
    EXPECT_NE(output.find("script.txt:1: there is no level \"Level_7_\""), std::string::npos)
        << output;
    output.clear();
    // Three pictures are numbered 0 to 2, so 3 is the first number out of range.
    EXPECT_EQ(Play("select Level_1_ 3\n", output), 2);
    EXPECT_NE(output.find("level \"Level_1_\" has pictures 0 to 2, not 3"), std::string::npos)
        << output;
}

}  // namespace
}  // namespace stillframe
