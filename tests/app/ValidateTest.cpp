/*
 * Drives the program through its command line and compares its exit code and its printed lines,
 * whole and in order, with what is expected. Run() hands an argument string to
 * testing_support::RunApp and splits the captured output into lines. Packs with faults must end
 * with 1 and print one line per fault, while the sound pack ends with 0. The settings test works
 * on a changed copy of a fixture, and the headless test lets a script dump the scene at two
 * moments and reads the dumps back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = STILLFRAME_TEST_FIXTURES;
const std::string kSecret = "0123456789abcdef0123456789abcdef0123456789abcdef";

// The real program, as an author runs it on a content folder.
class ValidateTest : public ::testing::Test {
protected:
    // An assertion that fails in SetUp keeps the test body from running. With an empty base, a
    // path such as base / "content" would land in the working directory.
    void SetUp() override { ASSERT_FALSE(base.empty()); }

    // The exit code; what it printed, line by line, in `lines`.
    int Run(const std::string& arguments, std::vector<std::string>& lines) {
        std::string output;
        const int code = testing_support::RunApp(arguments, output);
        std::istringstream in(output);
        lines.clear();
        // getline drops the line break, so a final break adds no empty entry, while an empty line
        // in the middle is kept and shows in a comparison.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return code;
    }

    static std::string Quoted(const fs::path& path) {
        // The quotes keep a path with spaces one argument. Nothing inside it is escaped, so the
        // path must hold no single quote itself.
        std::string quoted = path.string();
        quoted.insert(quoted.begin(), '\'');
        quoted.push_back('\'');
        return quoted;
    }

    testing_support::TempFolder temp{"stillframe-validate"};
    fs::path base = temp.Path();
};

TEST_F(ValidateTest, CleanPackGivesTheSummary) {
    std::vector<std::string> lines;
    EXPECT_EQ(Run("validate --content " + Quoted(kFixtures / "levels-basic"), lines), 0);
    EXPECT_EQ(lines,
              std::vector<std::string>{"levels-basic: 2 levels, 5 titles, 2 screens, no faults"});
}

TEST_F(ValidateTest, EveryKindOfFaultIsOneLine) {
    std::vector<std::string> lines;
    EXPECT_EQ(Run("validate --content " + Quoted(kFixtures / "levels-faulty"), lines), 1);
    // Adjacent literals join, so only a comma starts the next line. The title of 28 characters is
    // told once, for its length, and not again for lacking a "/"; the Russian one is within the
    // limit of 24 with its 23 characters and fails for the missing "/" alone. The stored keys meet
    // because "Level_2_" + "32" and "Level_2_3" + "2" both spell "Level_2_32".
    const std::vector<std::string> expected = {
        R"(levels-faulty/clips/fades.json: clip "FadeIn", track 1: unknown property "colr.a"; it )"
        R"(should be one of position.x, position.y, position.z, scale.x, scale.y, scale.z, )"
        R"(rotation.z, color.r, color.g, color.b, color.a, alpha, active)",
        R"(levels-faulty/images.json: texture "frame": the file "images/frame.png" is missing)",
        R"(levels-faulty/images.json: texture "notes": the file "images/notes.png" cannot be )"
        R"(read as a picture)",
        R"(levels-faulty/templates/tiles.json: object "Tile": unknown key "colr")",
        R"(levels-faulty/levels.json: level "Level_1_", words_List 2: "ONCE UPON A TIME IN )"
        R"(THE WEST" has 28 characters, at most 24 fit)",
        R"(levels-faulty/levels.json: level "Level_1_", language1 2: "ОДНАЖДЫ НА ДИКОМ ЗАПАДЕ" )"
        R"(has 23 characters and no "/": its first and second rows of answer fields run past )"
        R"(the screen's edge; put a "/" at a word break)",
        R"(levels-faulty/levels.json: level "Level_1_", image 2: )"
        R"("pictures/level01/missing.png" is missing)",
        R"(levels-faulty/levels.json: level "Level_2_": unknown key "startHint")",
        R"(levels-faulty/levels.json: level "Level_2_3": its solved flags can share stored keys )"
        R"(with level "Level_2_", as "Level_2_" + "32" is "Level_2_3" + "2"; end level names )"
        R"(with "_" to keep them apart)",
        R"(levels-faulty/layouts/menu.json: object "Canvas/Play": unknown component type "Buton")",
        R"(levels-faulty/sounds/Win.wav: its sound name is "Win", as is that of )"
        R"(sounds/Win.old.wav; the game can play only one of them)",
        R"(levels-faulty/sounds: no clip for the sound "Use", which the game plays)",
        R"(levels-faulty/settings.json: "privacySite" should be a text, not a whole number)",
        R"(levels-faulty/settings.json: needs "remoteConfigUrl")",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ValidateTest, TitlesAPlayerWouldSeeBrokenAreOneLineEach) {
    std::vector<std::string> lines;
    EXPECT_EQ(Run("validate --content " + Quoted(kFixtures / "levels-titles"), lines), 1);
    const std::string level = R"(levels-titles/levels.json: level "Level_1_", )";
    // The first three titles have 22, 24 and 24 characters, so they pass the limit of 24 and fail
    // by their rows. "HOW TO TRAIN YOUR/DRAGON" is 17 + 1 + 6, so its break has to move earlier;
    // "THE/SHAWSHANK REDEMPTION" is 3 + 1 + 20, so its break has to move later.
    const std::vector<std::string> expected = {
        level + R"(words_List 2: "NO COUNTRY FOR OLD MEN" has 22 characters and no "/": its )"
                R"(first row of answer fields runs past the screen's edge; put a "/" at a word )"
                R"(break)",
        level + R"(words_List 3: "HOW TO TRAIN YOUR/DRAGON" has 17 characters before its "/": )"
                R"(its first row of answer fields runs past the screen's edge; put the "/" at an )"
                R"(earlier word break)",
        level + R"(words_List 4: "THE/SHAWSHANK REDEMPTION" has 20 characters after its "/": )"
                R"(its second row of answer fields runs past the screen's edge; put the "/" at a )"
                R"(later word break)",
        level + R"(words_List 5: "` /" has no letters to spell)",
        level + R"(language1 5: "`" has no letters to spell)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ValidateTest, SettingsFaultsNeverShowTheAdvertisingKey) {
    const fs::path folder = base / "content";
    fs::copy(kFixtures / "levels-basic", folder, fs::copy_options::recursive);
    const std::string key = R"("advertisingAppKey": ")" + kSecret + R"(")";
    // The other required keys except privacySite, so that a case can break one thing at a time.
    const std::string rest =
        R"("storeWebHost": "h", "applicationId": "a", "remoteConfigUrl": "r", "prices": {)"
        R"("brenvoy_hints_100": {"minorUnits": 99, "currency": "EUR"}, )"
        R"("brenvoy_hints_250": {"minorUnits": 199, "currency": "EUR"}, )"
        R"("brenvoy_hints_500": {"minorUnits": 299, "currency": "EUR"}, )"
        R"("brenvoy_remove_ads": {"minorUnits": 399, "currency": "EUR"}})";
    // The columns can be worked out. key is 71 characters long and follows two spaces, so it ends
    // in column 73; a space and the 13 characters of "privacySite" with its quotes end in column
    // 87, where a comma was due. Cut to 40 characters, the line ends in column 42 and the error is
    // at 43. That cut still holds 18 characters of the secret, more than the 12 looked for below.
    const struct {
        const char* what;
        std::string text;  // none: no settings.json at all
        std::string expected;
    } cases[] = {
        {"missing file", "", "content/settings.json: the file is missing"},
        {"broken right after the key", "{\n  " + key + " \"privacySite\": \"p\"}",
         "content/settings.json: not valid JSON at line 2, column 87"},
        {"cut short inside the key", "{\n  " + key.substr(0, 40),
         "content/settings.json: not valid JSON at line 2, column 43"},
        {"a key missing", "{" + key + ", " + rest + "}",
         R"(content/settings.json: needs "privacySite")"},
        {"a key of the wrong type",
         R"({"advertisingAppKey": 12345, "privacySite": "p", )" + rest + "}",
         R"(content/settings.json: "advertisingAppKey" should be a text, not a whole number)"},
        {"an unknown key", "{" + key + R"(, "privacySite": "p", "adKey": "x", )" + rest + "}",
         R"(content/settings.json: unknown key "adKey")"},
        {"a pace below zero",
         "{" + key + R"(, "privacySite": "p", "interstitialMinSeconds": -5, )" + rest + "}",
         R"(content/settings.json: "interstitialMinSeconds" should be from 0 to 86400, not -5)"},
        {"a list, not an object", "[\"" + kSecret + "\"]",
         "content/settings.json: should be an object of texts, not a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the copy or the case before left; fs::remove just returns false when there
        // is no file.
        fs::remove(folder / "settings.json");
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before the program starts.
        if (!c.text.empty()) std::ofstream(folder / "settings.json") << c.text;
        std::vector<std::string> lines;
        EXPECT_EQ(Run("validate --content " + Quoted(folder), lines), 1);
        EXPECT_EQ(lines, std::vector<std::string>{c.expected});
        for (const std::string& line : lines) {
            // Looks for the first 12 characters, so that a partly quoted key is caught too.
            EXPECT_EQ(line.find(kSecret.substr(0, 12)), std::string::npos) << line;
            EXPECT_EQ(line.find("12345"), std::string::npos) << line;
        }
    }
}

// The main menu shows none of the levels, so its first frame does without them: they are read
// once that frame is on the screen.
TEST_F(ValidateTest, HeadlessRunReadsTheLevelsOnceTheFirstFrameIsShown) {
    const fs::path atStart = base / "start.json";
    const fs::path later = base / "later.json";
    const fs::path script = base / "start.txt";
    std::ofstream(script) << "dump " << atStart.string() << "\nwait 0.1\ndump " << later.string()
                          << "\nquit\n";
    std::vector<std::string> lines;
    // An assertion, because the dumps are worth reading only after a run that ended well; on
    // failure the printed lines give the reason.
    ASSERT_EQ(Run("--headless --content " + Quoted(kFixtures / "levels-basic") + " --script " +
                      Quoted(script) + " --data-dir " + Quoted(base / "data"),
                  lines),
              0)
        << ::testing::PrintToString(lines);
    const auto databasesIn = [](const fs::path& dump) {
        std::vector<std::string> paths;
        const nlohmann::json document = nlohmann::json::parse(std::ifstream(dump));
        for (const auto& object : document["objects"]) {
            const std::string path = object["path"];
            if (path.starts_with("Databases")) paths.push_back(path);
        }
        return paths;
    };
    EXPECT_EQ(databasesIn(atStart), std::vector<std::string>{"Databases"});
    EXPECT_EQ(databasesIn(later),
              (std::vector<std::string>{"Databases", "Databases/Level_1_", "Databases/Level_2_"}));
}

}  // namespace
