/*
 * Writes level files to disk and checks that the reader either yields all their entries or
 * declines the file as a whole. The fixture's Read pulls entries until there are no more, then
 * asks whether the reading was complete. One test covers sound files, the other a table of inputs
 * to be declined.
 */
#include "data/PlainLevelReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/SoundLevel.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

using Json = nlohmann::json;

using testing_support::SoundLevel;

class PlainLevelReaderTest : public ::testing::Test {
protected:
    // The entries read, or nothing when the reader declines the file.
    std::optional<std::vector<LevelEntry>> Read(const std::string& text) {
        const std::filesystem::path file = temp.Path() / "levels.json";
        // Binary mode and an explicit length put the text on disk byte for byte. Closing the file
        // flushes it before FileBytes opens it.
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        engine::FileBytes bytes(file);
        PlainLevelReader reader(bytes);
        std::vector<LevelEntry> entries;
        // The same `entry` goes into Next again and again, so a key missing from the second level
        // must be cleared there or the first level's value would carry over.
        for (LevelEntry entry; reader.Next(entry);)
            entries.push_back(entry);
        // Next returning false does not by itself mean success, so entries read before a declined
        // part are dropped here. An empty levels list is complete and gives an empty vector
        // instead.
        if (!reader.Complete()) return std::nullopt;
        return entries;
    }

    testing_support::TempFolder temp{"stillframe-plain-levels"};
};

TEST_F(PlainLevelReaderTest, ReadsEachKeyIntoItsPlace) {
    const auto read = Read(Json{{"levels",
                                 {SoundLevel({{"startHints", 3},
                                              {"howManyQuizSolvedNeedToUnlock", 0},
                                              {"solvedWords", {true, false}},
                                              {"engAlphabet", {"Q"}}}),
                                  SoundLevel({{"name", "Level_2_"}})}}}
                               .dump(2));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    const LevelEntry& first = read->front();
    EXPECT_EQ(first.name, "Level_1_");
    EXPECT_EQ(first.russianTitles, (LevelEntry::Texts{"ЧУЖОЙ", "ЧЕЛЮСТИ"}));
    EXPECT_EQ(first.pictures, (LevelEntry::Texts{"pictures/a.png", "pictures/b.png"}));
    EXPECT_EQ(first.shownNames->size(), 9u);
    EXPECT_EQ(first.startHints, 3);
    // A 0 in the file stays distinct from a missing key: titlesToUnlock holds 0, while rewardHints
    // holds nothing.
    EXPECT_EQ(first.titlesToUnlock, 0);
    EXPECT_EQ(first.rewardHints, std::nullopt);
    EXPECT_EQ(first.solved, (std::vector<bool>{true, false}));
    EXPECT_EQ(first.latinAlphabet, LevelEntry::Texts{"Q"});
    EXPECT_EQ(first.cyrillicAlphabet, std::nullopt);
    // Nothing of one entry is left in the next.
    EXPECT_EQ(read->back().name, "Level_2_");
    EXPECT_EQ(read->back().startHints, std::nullopt);
    EXPECT_EQ(read->back().solved, std::nullopt);
    EXPECT_EQ(Read(R"({"levels": []})")->size(), 0u);
}

// What the reading through the tree tells, or reads in a way of its own, is declined.
TEST_F(PlainLevelReaderTest, DeclinesWhatTheTreeMustTell) {
    const auto levels = [](const Json& entry) { return Json{{"levels", {entry}}}.dump(); };
    // Repeated keys are written as raw text because a Json object keeps one value per key. The cut
    // at 40 characters falls inside the first entry, as the opening up to its brace takes 12.
    for (const auto& [what, text] : std::vector<std::pair<const char*, std::string>>{
             {"an unknown key", levels(SoundLevel({{"word_List", {"ALIEN"}}}))},
             {"a key twice", R"({"levels": [{"name": "Level_1_", "name": "Level_2_"}]})"},
             {"a number as a text", levels(SoundLevel({{"startHints", "ten"}}))},
             {"a fraction", levels(SoundLevel({{"startHints", 2.5}}))},
             {"a number out of its range", levels(SoundLevel({{"hintSolvePics", 1001}}))},
             {"a list holding a number", levels(SoundLevel({{"image", {"pictures/a.png", 2}}}))},
             {"flags holding a number", levels(SoundLevel({{"solvedWords", {true, 1}}}))},
             {"a name that cannot name an object", levels(SoundLevel({{"name", "Level/1"}}))},
             {"no name", levels(SoundLevel({{"name", nullptr}}))},
             {"an entry that is not an object", R"({"levels": ["Level_1_"]})"},
             {"another key after the levels", R"({"levels": [], "version": 2})"},
             {"another key before them", R"({"version": 2, "levels": []})"},
             {"the levels twice", R"({"levels": [], "levels": []})"},
             {"a list at the top", R"([{"name": "Level_1_"}])"},
             {"a file cut short", levels(SoundLevel()).substr(0, 40)},
         }) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Read(text), std::nullopt);
    }
}

}  // namespace
}  // namespace stillframe
