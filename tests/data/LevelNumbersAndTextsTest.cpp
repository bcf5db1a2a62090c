/*
 * Builds a content pack with deliberate mistakes, runs the validate command on it and compares the
 * printed lines with a full list, order included. One level has numbers outside their ranges and
 * the other has numbers on the limits, while both carry control characters in their texts, as do
 * two of the settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBasic = fs::path(STILLFRAME_TEST_FIXTURES) / "levels-basic";

// One level of levels-basic with `numbers` and the texts given (JSON text, escapes and all).
std::string Level(const std::string& name, const std::string& numbers, const std::string& shownName,
                  const std::string& language, const std::string& title,
                  const std::string& russianTitle) {
    // `numbers` is pasted in front of another key, so it has to end with a comma. `shownName` is
    // first in its list and `language` second, which is why the messages below say nameOfLevel 1
    // and languagesName 2.
    return R"({"name": ")" + name + R"(", "nameOfLevel": [")" + shownName +
           R"(", "1", "1", "1", "1", "1", "1", "1", "1"], "languagesName": ["En", ")" + language +
           R"(", "De", "Fr", "It", "Es", "Pt", "Nl", "Tr"],
           "previewLevel": ["pictures/level01/preview.png"], )" +
           numbers + R"( "words_List": [")" + title + R"("], "language1": [")" + russianTitle +
           R"("], "image": ["pictures/level01/01.png"]})";
}

// The real validate command on a copy of levels-basic whose levels and settings an author got
// wrong: a number outside its range and a control character in a text a player sees are one
// line each, naming the level and the field; a number at the edge of its range is fine.
TEST(LevelNumbersAndTextsTest, ValidateBoundsEveryNumberAndRefusesControlCharacters) {
    testing_support::TempFolder temp{"stillframe-numbers"};
    const fs::path pack = temp.Path() / "pack";
    fs::copy(kBasic, pack, fs::copy_options::recursive);
    // Messages give paths from the pack folder's own name, so "pack" here must match the folder
    // above.
    const std::string first = R"(pack/levels.json: level "Level_1_")";
    const std::string second = R"(pack/levels.json: level "Level_2_")";
    std::ofstream(pack / "levels.json")
        << R"({"levels": [)"
        << Level("Level_1_",
                 R"("howManyQuizSolvedNeedToUnlock": 1000001, "startHints": 2147483647,
                    "rewardHints": 1001, "hintAddOneLetter": -1, "hintSolvePics": 2147483647,)",
                 R"(LEVEL\u00071)", R"(Ru\u0085)", R"(TITA\u0000NIC)", R"(\u001b[2JТИТАНИК)")
        << ", "
        << Level("Level_2_",
                 R"("howManyQuizSolvedNeedToUnlock": 1000000, "startHints": 1000000,
                    "rewardHints": 1000, "hintAddOneLetter": 0, "hintSolvePics": 1000,)",
                 R"(LEVEL\u007f2)", "Ru", R"(JAWS\t)", "ЧЕЛЮСТИ")
        << "]}";
    // In privacySite the carriage return comes before the line feed, and the message names just
    // the first.
    std::ofstream(pack / "settings.json") << R"({"advertisingAppKey": "secret\u0000key",
        "privacySite": "https://example.org\r\nX-Injected: 1", "storeWebHost": "play.example.org",
        "applicationId": "org.example.stillframe", "remoteConfigUrl": "https://config.example.org",
        "prices": {"brenvoy_hints_100": {"minorUnits": 99, "currency": "EUR"},
                   "brenvoy_hints_250": {"minorUnits": 199, "currency": "EUR"},
                   "brenvoy_hints_500": {"minorUnits": 299, "currency": "EUR"},
                   "brenvoy_remove_ads": {"minorUnits": 399, "currency": "EUR"}}})";

    std::string output;
    EXPECT_EQ(testing_support::RunApp("validate --content '" + pack.string() + "'", output), 1);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {
        first + R"(: "howManyQuizSolvedNeedToUnlock" should be from 0 to 1000000, not 1000001)",
        first + R"(: "startHints" should be from 0 to 1000000, not 2147483647)",
        first + R"(: "rewardHints" should be from 0 to 1000, not 1001)",
        first + R"(: "hintAddOneLetter" should be from 0 to 1000, not -1)",
        first + R"(: "hintSolvePics" should be from 0 to 1000, not 2147483647)",
        first + R"(, nameOfLevel 1: "LEVEL\u00071" holds the control character \u0007, which )"
                R"(cannot be shown)",
        first + R"(, languagesName 2: "Ru\u0085" holds the control character \u0085, which )"
                R"(cannot be shown)",
        first + R"(, words_List 1: "TITA\u0000NIC" holds the control character \u0000, which )"
                R"(cannot be shown)",
        first + R"(, language1 1: "\u001B[2JТИТАНИК" holds the control character \u001B, which )"
                R"(cannot be shown)",
        second + R"(, nameOfLevel 1: "LEVEL\u007F2" holds the control character \u007F, which )"
                 R"(cannot be shown)",
        second + R"(, words_List 1: "JAWS\u0009" holds the control character \u0009, which )"
                 R"(cannot be shown)",
        R"(pack/settings.json: "advertisingAppKey" holds the control character \u0000; the )"
        R"(setting is not used)",
        R"(pack/settings.json: "privacySite" holds the control character \u000D; the setting is )"
        R"(not used)",
    };
    EXPECT_EQ(lines, expected);
    // Level messages quote the faulty text, but settings messages must not, so the value of
    // advertisingAppKey may not appear in the output.
    EXPECT_EQ(output.find("secret"), std::string::npos);
}

}  // namespace
