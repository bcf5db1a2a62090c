// Titles with the apostrophe mark: its field shows the mark from the start and is never part
// of the play, so tapping, typing, the row check and the hints all pass over it.
#include "engine/core/Animation.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {
namespace {

struct MarkedTitle {
    const char* title;
    // Where it is: the fixture pack below, or the shipped levels.
    bool shipped;
    const char* level;
    int picture;
    // The letters to spell, in order, without the mark.
    std::vector<std::string> letters;
};

const MarkedTitle kTitles[] = {
    {"A`B", false, "Level_1_", 0, {"A", "B"}},
    {"DON`T LOOK UP", false, "Level_1_", 1, {"D", "O", "N", "T", "L", "O", "O", "K", "U", "P"}},
    {"SCHINDLER`S/LIST",
     true,
     "Level_4_",
     9,
     {"S", "C", "H", "I", "N", "D", "L", "E", "R", "S", "L", "I", "S", "T"}},
    {"BREAKFAST AT/TIFFANY`S",
     true,
     "Level_9_",
     10,
     {"B", "R", "E", "A", "K", "F", "A", "S", "T", "A", "T", "T", "I", "F", "F", "A", "N", "Y",
      "S"}},
};

class PuzzleApostropheTest : public PuzzleTest {
protected:
    // The title's puzzle, unsolved, opened with hints enough to reveal every letter.
    void OpenTitle(const MarkedTitle& title) {
        Start(title.shipped ? kShippedContent : MarkedPack(), [](engine::KeyValueStore& store) {
            store.DeleteAll();
            store.SetInt(Keys::kHintBalance, 100);
        });
        Open(title.level, title.picture);
    }

    fs::path MarkedPack() {
        const fs::path pack = folder / "marked-pack";
        if (fs::exists(pack)) return pack;
        fs::create_directories(pack);
        fs::copy(kPuzzleLevels / "pictures", pack / "pictures", fs::copy_options::recursive);
        std::ofstream(pack / "levels.json") << R"({"levels": [{"name": "Level_1_",
                  "nameOfLevel": ["1","1","1","1","1","1","1","1","1"],
                  "languagesName": ["En","Ru","De","Fr","It","Es","Pt","Nl","Tr"],
                  "previewLevel": ["pictures/preview.png"],
                  "words_List": ["A`B", "DON`T LOOK UP", "A`B`C"],
                  "language1": ["А`Б", "НЕ/СМОТРИ", "А`Б`В"],
                  "image": ["pictures/01.png", "pictures/02.png", "pictures/01.png"]}]})";
        return pack;
    }

    GameObject* MarkField() const {
        for (GameObject* field : Fields()) {
            if (field->Name() == "`_fieldAnswer") return field;
        }
        return nullptr;
    }

    // The row as the fields read: the letters with the mark in its place.
    static std::vector<std::string> Row(const MarkedTitle& title) {
        std::vector<std::string> row;
        size_t letter = 0;
        for (const char character : std::string(title.title)) {
            if (character == ' ' || character == '/') continue;
            row.push_back(character == '`' ? "`" : title.letters[letter++]);
        }
        return row;
    }

    // The mark's field holds the mark, cannot be tapped and draws nothing of its own: the
    // apostrophe sign stands on it.
    void ExpectMarkShown() {
        const GameObject* field = MarkField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(LetterOf(field), "`");
        EXPECT_FALSE(field->GetComponent<engine::BoxCollider2D>()->Enabled());
        EXPECT_FALSE(field->FindChild("Letter")->GetComponent<engine::TextMesh>()->Enabled());
        const GameObject* sign = Find("ApostropheSym");
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->ActiveInHierarchy());
        EXPECT_NEAR(sign->WorldPosition().x, field->WorldPosition().x, 1e-4);
        EXPECT_NEAR(sign->WorldPosition().y, field->WorldPosition().y, 1e-4);
    }

    bool TitleSolved(const MarkedTitle& title) const {
        const std::vector<bool> solved = Solved(title.level);
        return static_cast<size_t>(title.picture) < solved.size() &&
               solved[static_cast<size_t>(title.picture)];
    }

    void Reveal() {
        Tap("Canvas/HintAddOneLetter");
        Tap("AreYouSurePopup(Clone)/YesButton");
    }
};

TEST_F(PuzzleApostropheTest, TappingTheLettersSolvesAndTheMarkTakesNoTile) {
    for (const MarkedTitle& title : kTitles) {
        SCOPED_TRACE(title.title);
        OpenTitle(title);
        ExpectMarkShown();
        // A tap on the mark's field reaches nothing.
        Sounds();
        Tap(MarkField());
        EXPECT_TRUE(Sounds().empty());

        // Half the letters, cleared, come back; the mark stays.
        const size_t half = title.letters.size() / 2;
        Spell({title.letters.begin(), title.letters.begin() + static_cast<long>(half)});
        Tap("Canvas/HintClearField");
        ExpectMarkShown();
        for (const std::string& letter : FieldLetters()) {
            if (letter != "`") {
                EXPECT_EQ(letter, "");
            }
        }

        Spell(title.letters);
        EXPECT_TRUE(TitleSolved(title));
        EXPECT_TRUE(Has(Sounds(), "Win"));
        EXPECT_EQ(FieldLetters(), Row(title));
        ExpectMarkShown();
    }
}

TEST_F(PuzzleApostropheTest, TypingTheLettersSolvesAndBackspacePassesOverTheMark) {
    for (const MarkedTitle& title : kTitles) {
        SCOPED_TRACE(title.title);
        OpenTitle(title);
        std::string typed;
        for (const std::string& letter : title.letters)
            typed += static_cast<char>(letter[0] - 'A' + 'a');
        const size_t mark = std::string(title.title).find('`');
        size_t lettersBeforeMark = 0;
        for (size_t i = 0; i < mark; ++i)
            lettersBeforeMark += title.title[i] != ' ' && title.title[i] != '/';
        const std::vector<std::string> row = Row(title);
        size_t typedSoFar = 0;
        // Up to the letter after the mark, then back over it; where that letter is the last,
        // typing it solves, so only typing on is tried.
        if (lettersBeforeMark + 1 < title.letters.size()) {
            platform.QueueText(typed.substr(0, lettersBeforeMark + 1));
            Frames(1);
            platform.QueueBackspace();
            Frames(1);
            platform.QueueBackspace();
            Frames(1);
            ExpectMarkShown();
            std::vector<std::string> expected(row.size(), "");
            for (size_t i = 0; i + 1 < lettersBeforeMark; ++i)
                expected[i] = row[i];
            expected[lettersBeforeMark] = "`";
            EXPECT_EQ(FieldLetters(), expected);
            typedSoFar = lettersBeforeMark - 1;
        }

        platform.QueueText(typed.substr(typedSoFar));
        Frames(1);
        EXPECT_TRUE(TitleSolved(title));
        EXPECT_EQ(FieldLetters(), row);
    }
}

TEST_F(PuzzleApostropheTest, AFullWrongRowGetsTheWrongAnswerFeedback) {
    for (const MarkedTitle& title : kTitles) {
        SCOPED_TRACE(title.title);
        OpenTitle(title);
        std::vector<std::string> reversed(title.letters.rbegin(), title.letters.rend());
        Spell({reversed.begin(), reversed.end() - 1});
        Sounds();
        Spell({reversed.back()});
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Lose"}));
        for (const GameObject* field : Fields())
            EXPECT_TRUE(field->GetComponent<engine::Animation>()->IsPlaying("WrongAnswer"));
        EXPECT_FALSE(TitleSolved(title));
        ExpectMarkShown();
    }
}

TEST_F(PuzzleApostropheTest, ShowOneLetterFillsOnlyLetterFields) {
    for (const MarkedTitle& title : kTitles) {
        SCOPED_TRACE(title.title);
        // All but the last letter tapped: the one empty field is revealed, and that solves.
        OpenTitle(title);
        Spell({title.letters.begin(), title.letters.end() - 1});
        Reveal();
        EXPECT_TRUE(TitleSolved(title));
        EXPECT_EQ(FieldLetters(), Row(title));

        // From an empty row every reveal takes a letter field, never the mark's.
        OpenTitle(title);
        for (size_t i = 0; i < title.letters.size(); ++i)
            Reveal();
        EXPECT_TRUE(TitleSolved(title));
        EXPECT_EQ(FieldLetters(), Row(title));
        ExpectMarkShown();
    }
}

TEST_F(PuzzleApostropheTest, SolveAllReadsWithTheMark) {
    for (const MarkedTitle& title : kTitles) {
        SCOPED_TRACE(title.title);
        OpenTitle(title);
        Tap("Canvas/HintSolvePics");
        Tap("AreYouSurePopup(Clone)/YesButton");
        EXPECT_TRUE(TitleSolved(title));
        EXPECT_EQ(FieldLetters(), Row(title));
        ExpectMarkShown();

        // Opened again, solved: the same row, the mark on its field.
        Open(title.level, title.picture);
        EXPECT_EQ(FieldLetters(), Row(title));
        ExpectMarkShown();
    }
}

// Every mark counts once, so a full wrong row is judged; each stands under a sign of its own.
TEST_F(PuzzleApostropheTest, ATitleWithTwoMarksShowsBothAndJudgesItsFullRow) {
    const MarkedTitle title{"A`B`C", false, "Level_1_", 2, {"A", "B", "C"}};
    OpenTitle(title);
    const std::vector<GameObject*> fields = Fields();
    ASSERT_EQ(fields.size(), 5u);
    const GameObject* signs[] = {Find("ApostropheSym"),
                                 game->GetScene().FindByName("ApostropheSym(Clone)")};
    for (const int mark : {1, 3}) {
        const GameObject* sign = signs[mark / 2];
        ASSERT_NE(sign, nullptr) << mark;
        EXPECT_TRUE(sign->ActiveInHierarchy());
        EXPECT_NEAR(sign->WorldPosition().x, fields[static_cast<size_t>(mark)]->WorldPosition().x,
                    1e-4);
        EXPECT_EQ(LetterOf(fields[static_cast<size_t>(mark)]), "`");
    }
    Spell({"C", "B"});
    Sounds();
    Spell({"A"});
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Button Letter", "Lose"}));
    Tap("Canvas/HintClearField");
    platform.QueueText("abc");
    Frames(1);
    EXPECT_TRUE(TitleSolved(title));
    EXPECT_EQ(FieldLetters(), Row(title));
}

}  // namespace
}  // namespace stillframe::puzzle_test
