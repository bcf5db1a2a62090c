#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/platform/sdl/SdlImages.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The `shot` command of the real program, on the shipped content.
class ShotCommandTest : public ::testing::Test {
protected:
    // Plays the script; the exit code, and what the program printed in `output`.
    int Play(const std::string& script, std::string& output) {
        std::ofstream(folder_ / "script.txt") << script;
        return testing_support::RunApp("--headless --script " + (folder_ / "script.txt").string() +
                                           " --data-dir " + (folder_ / "data").string(),
                                       output);
    }

    testing_support::TempFolder temp_{"stillframe-shot"};
    fs::path folder_ = temp_.Path();
};

TEST_F(ShotCommandTest, WritesTheWholeScreenAsAPngWithWhatIsOnIt) {
    const fs::path shot = folder_ / "menu.png";
    std::string output;
    ASSERT_EQ(Play("wait 1\nshot " + shot.string() + "\nquit\n", output), 0) << output;

    engine::SdlImages images;
    const auto picture = images.Decode(shot);
    ASSERT_TRUE(picture) << output;
    EXPECT_EQ(picture->Width(), 1080);
    EXPECT_EQ(picture->Height(), 1920);
    // A drawn menu, not an empty picture: many colours, from its texts' smoothing among them.
    std::set<uint32_t> colours(picture->Pixels().begin(), picture->Pixels().end());
    EXPECT_GT(colours.size(), 20u);
    // Nothing beside it but the script and the data folder: the temporary it was written to is
    // gone.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"data", "menu.png", "script.txt"}));
}

TEST_F(ShotCommandTest, BadShotsStopTheScriptWithTheirReason) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"shot", "script.txt:1: shot needs a file name"},
        {"shot picture.jpg", "script.txt:1: shot writes a PNG"},
        {"shot " + (folder_ / "no-such-folder" / "a.png").string(), "script.txt:1: cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string output;
        EXPECT_EQ(Play(c.line + "\n", output), 2);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace
