// What the title check tells an author, title by title: whether the answer fields a player
// would see fit on the screen, laid out by the puzzle board's own placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelChecks.h"

namespace stillframe {
namespace {

const std::string kFirstRowOff = "its first row of answer fields runs past the screen's edge; ";
const std::string kSecondRowOff = "its second row of answer fields runs past the screen's edge; ";
const std::string kBothRowsOff =
    "its first and second rows of answer fields run past the screen's edge; ";
const std::string kAddSlash = "put a \"/\" at a word break";

TEST(TitleChecksTest, EachTitleGetsTheProblemsAPlayerWouldSee) {
    const struct {
        std::string title;
        std::vector<std::string> problems;
    } cases[] = {
        // One row; without "/" the 14th character goes alone to the second row.
        {"JAWS", {}},
        {"GHOSTBUSTERSII", {}},
        {"GHOSTBUSTERSIIX",
         {R"("GHOSTBUSTERSIIX" has 15 characters and no "/": )" + kFirstRowOff + kAddSlash}},
        {"NO COUNTRY FOR OLD MEN",
         {R"("NO COUNTRY FOR OLD MEN" has 22 characters and no "/": )" + kFirstRowOff + kAddSlash}},
        // From 23 the second row, 10 fields from the middle, runs off too.
        {"ABCDEFGHIJKLMNOPQRSTUVW",
         {R"("ABCDEFGHIJKLMNOPQRSTUVW" has 23 characters and no "/": )" + kBothRowsOff +
          kAddSlash}},
        // The apostrophe mark takes a field like a letter.
        {"SCHINDLER`S LIST",
         {R"("SCHINDLER`S LIST" has 16 characters and no "/": )" + kFirstRowOff + kAddSlash}},
        {"SCHINDLER`S/LIST", {}},
        // Counted in letters a player sees, not in bytes.
        {"СПИСОК ШИНДЛЕРА",
         {R"("СПИСОК ШИНДЛЕРА" has 15 characters and no "/": )" + kFirstRowOff + kAddSlash}},
        {"КРЁСТНЫЙ ОТЕЦ/ЧАСТЬ ПЯТЬ", {}},
        // With "/": at most 14 characters before it, 13 after it.
        {"ABCDEFGHIJKLMN/OPQRSTUVW", {}},
        {"ABCDEFGHIJKLMNO/PQ",
         {R"("ABCDEFGHIJKLMNO/PQ" has 15 characters before its "/": )" + kFirstRowOff +
          "put the \"/\" at an earlier word break"}},
        {"ABCDEFGHIJ/KLMNOPQRSTUVW", {}},
        {"AB/CDEFGHIJKLMNOP",
         {R"("AB/CDEFGHIJKLMNOP" has 14 characters after its "/": )" + kSecondRowOff +
          "put the \"/\" at a later word break"}},
        {"/ABCDEFGHIJKLMN",
         {R"("/ABCDEFGHIJKLMN" has 14 characters after its "/": )" + kSecondRowOff +
          "put the \"/\" at a later word break"}},
        // Up to 14 characters the first row is centred on the whole title, so any split fits.
        {"ABCDEFGHIJKL/M", {}},
        {"UP/", {}},
        // Nothing to spell: the marks fill themselves in.
        {"`", {R"("`" has no letters to spell)"}},
        {"` /", {R"("` /" has no letters to spell)"}},
        {"   ", {R"("   " has no letters to spell)"}},
        {"` A", {}},
        // A title refused already is not told again for its rows.
        {"ABCDEFGHIJKLMNOPQRSTUVWXY",
         {R"("ABCDEFGHIJKLMNOPQRSTUVWXY" has 25 characters, at most 24 fit)"}},
        {"THE LORD OF THE/RINGS/PART ONE",
         {R"("THE LORD OF THE/RINGS/PART ONE" has 30 characters, at most 24 fit)",
          R"("THE LORD OF THE/RINGS/PART ONE" has 2 "/" line breaks, at most 1 fits)"}},
        {"ABCDEFGHIJKLMNOP/Q/R",
         {R"("ABCDEFGHIJKLMNOP/Q/R" has 2 "/" line breaks, at most 1 fits)"}},
        {"", {"the title is empty"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(LevelChecks::TitleProblems(c.title), c.problems);
    }
}

}  // namespace
}  // namespace stillframe
