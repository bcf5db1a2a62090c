/*
 * Checks the built-in interface texts, a table indexed by language and then by text number, and
 * the lookup that picks a text for the stored language. The table tests need no engine: they
 * compare cells with literals, with a copy, and with a length and hash per language. The lookup
 * tests write the language number into the fixture's store and call Localized, which takes only
 * the text, so the store is the one input they vary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/Keys.h"
#include "data/TextTable.h"
#include "lang/TextLookup.h"
#include "tests/support/EngineFixture.h"

namespace stillframe {
namespace {

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character.
// "È" is C3 88: C3 counts, 88 does not, so the result is 1. The text must be well-formed UTF-8.
int CodePoints(std::string_view text) {
    int count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

TEST(TextTableTest, EveryCellIsFilledAndCopiedWhole) {
    const TextTableView& view = BuiltInTexts();
    const TextTable table = MakeTextTable();
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int text = 0; text < kTextCount; ++text) {
            SCOPED_TRACE("language " + std::to_string(language) + ", text " + std::to_string(text));
            EXPECT_FALSE(view[language][text].empty());
            EXPECT_EQ(table[language][text], view[language][text]);
        }
    }
}

TEST(TextTableTest, SpotChecksAcrossLanguages) {
    struct Case {
        int language;
        int text;
        std::string_view expected;
    };
    const Case cases[] = {
        {0, 0, "PLAY"},
        {0, 16, "CONGRATULATIONS"},
        {0, 18, "YOU WON THE GAME!"},
        {0, 30, "ADVERTISING"},
        {1, 0, "ИГРАТЬ"},
        {1, 13, "НЕ ХВАТАЕТ\nПОДСКАЗОК"},
        {2, 25, "DATENSCHUTZ-\nERKLÄRUNG"},
        {3, 7, "DEVINEZ"},
        {3, 8, "FILMS"},
        {3, 13, "PAS ASSEZ\nD'INDICES"},
        {3, 25, "POLITIQUE DE\nCONFIDENTIALITÉ"},
        {4, 19, "È DISPONIBILE LA\nNUOVA VERSIONE"},
        {5, 22, "COMPRAR 500 PISTAS"},
        {5, 24, "TUS\nPISTAS"},
        {5, 28, "¿TE GUSTA ESTE JUEGO?"},
        {6, 15, "DE QUE QUER SAIR"},
        {7, 7, "RAAD"},
        {7, 16, "GEFELICITEERD"},
        {8, 7, "KİLİDİ AÇMAK İÇİN"},
        {8, 9, "TAHMİN ET"},
        {8, 25, "GİZLİLİK\nPOLİTİKASI"},
        {8, 28, "BU OYUNU BEĞENDİN Mİ?"},
    };
    const TextTableView& table = BuiltInTexts();
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.language][c.text], c.expected)
            << "language " << c.language << ", text " << c.text;
    }
    // The consent text is the longest and the one most likely to be cut short.
    const std::string_view consent = table[0][27];
    // Both ends are checked because a cut at the end leaves the start intact. The middle is
    // covered by the hash test below, as text 27 is among the first 31.
    EXPECT_TRUE(consent.starts_with("WE CARE ABOUT YOUR PRIVACY.\nOUR ADVERTISERS")) << consent;
    EXPECT_TRUE(consent.ends_with("FOR DETAILS, SEE OUR PRIVACY POLICY.")) << consent;
}

// Counted once from the authored table, not from this code: per language, the code points of
// its first 31 texts (a line break counts one) and a 32-bit FNV-1a over the UTF-8 of each text
// followed by a zero byte. The count says how far off a slip is; the hash catches any changed,
// dropped, swapped or moved character that the count cannot. Texts added after those 31 are
// checked where they are shown.
TEST(TextTableTest, EachLanguageMatchesTheAuthoredTable) {
    constexpr int kFirstAuthoredTexts = 31;
    struct Expected {
        int codePoints;
        std::uint32_t hash;
    };
    // One row per language, in table order. A deliberate change to any of the first 31 texts needs
    // a new pair here; texts appended after them do not, but one inserted among them shifts the
    // rest and changes the hash.
    constexpr Expected kExpected[kLanguageCount] = {
        {508, 0x97d50fc7}, {594, 0xf8fedf71}, {658, 0x0a8ff870},
        {656, 0x0cda6e10}, {659, 0x8bcec60d}, {615, 0x3740d124},
        {580, 0x9b9363e5}, {556, 0x802852c7}, {567, 0xd79a6e4e},
    };
    const TextTableView& table = BuiltInTexts();
    for (int language = 0; language < kLanguageCount; ++language) {
        int codePoints = 0;
        // The standard 32-bit FNV-1a start value; the multiplier below is its prime. The unsigned
        // type makes the product wrap modulo 2^32, as the algorithm requires.
        std::uint32_t hash = 0x811c9dc5;
        for (int number = 0; number < kFirstAuthoredTexts; ++number) {
            const std::string_view text = table[language][number];
            codePoints += CodePoints(text);
            // The byte must be unsigned: a negative char would be sign-extended before the xor and
            // change the upper bits of the hash for every non-ASCII text.
            for (unsigned char byte : text)
                hash = (hash ^ byte) * 0x01000193;
            // Without this step "AB" followed by "C" would hash like "A" followed by "BC", and a
            // character moved across a cell border would go unnoticed.
            hash *= 0x01000193;  // the zero byte after each text: xor with 0 changes nothing
        }
        EXPECT_EQ(codePoints, kExpected[language].codePoints) << "language " << language;
        EXPECT_EQ(hash, kExpected[language].hash) << "language " << language;
    }
}

// There are 27 entries, and from the second N on each letter sits one place later than usual: O is
// at index 15, not 14.
TEST(TextTableTest, EnglishAlphabetDoublesN) {
    const std::vector<std::string> expected = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                               "J", "K", "L", "M", "N", "N", "O", "P", "Q",
                                               "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    EXPECT_EQ(BuiltInLatinAlphabet(), expected);
}

TEST(TextTableTest, RussianAlphabetPutsYeruBeforeTheSignsAndHasNoYo) {
    // Each letter is a string of its own because it takes two bytes in UTF-8 and does not fit in a
    // char.
    const std::vector<std::string> expected = {
        "А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
        "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ы", "Ъ", "Ь", "Э", "Ю", "Я"};
    EXPECT_EQ(BuiltInCyrillicAlphabet(), expected);
}

class TextLookupTest : public testing_support::EngineFixture {
protected:
    engine::KeyValueStore& Store() { return engine.Store(); }
};

TEST_F(TextLookupTest, NoLanguageStoredGivesEnglish) {
    EXPECT_EQ(CurrentLanguage(), 0);
    EXPECT_EQ(Localized(Text::Play), "PLAY");
    EXPECT_EQ(Localized(Text::Congratulations), "CONGRATULATIONS");
}

TEST_F(TextLookupTest, StoredLanguageChoosesTheRow) {
    Store().SetInt(Keys::kLanguage, 1);
    EXPECT_EQ(CurrentLanguage(), 1);
    EXPECT_EQ(Localized(Text::Play), "ИГРАТЬ");
    Store().SetInt(Keys::kLanguage, 8);
    // This is the text the spot checks find at language 8, number 9. The enumerator stands for a
    // position in the table, so its English name need not match what another language says there.
    EXPECT_EQ(Localized(Text::ToUnlock), "TAHMİN ET");
}

TEST_F(TextLookupTest, EachLookupReadsTheStoreAfresh) {
    Store().SetInt(Keys::kLanguage, 2);
    EXPECT_EQ(Localized(Text::Language), "SPRACHE");
    Store().SetInt(Keys::kLanguage, 3);
    EXPECT_EQ(Localized(Text::Language), "LANGUE");
}

// A text "1" is not converted to language 1, which would give the Russian row. Among the numbers,
// kLanguageCount is the first one past the last row, so it catches a bound that is off by one.
TEST_F(TextLookupTest, UnusableStoredValueFallsBackToEnglish) {
    Store().SetString(Keys::kLanguage, "1");
    EXPECT_EQ(Localized(Text::Play), "PLAY");
    for (int stored : {-1, kLanguageCount, 1000}) {
        Store().SetInt(Keys::kLanguage, stored);
        EXPECT_EQ(CurrentLanguage(), 0) << stored;
        EXPECT_EQ(Localized(Text::Play), "PLAY") << stored;
    }
}

// Both sides of the range are tried. Each bad lookup adds its own line, in call order, and still
// returns a text the caller can draw.
TEST_F(TextLookupTest, TextNumberOutsideTheTableIsAnEmptyTextAndAnErrorLine) {
    EXPECT_EQ(Localized(static_cast<Text>(kTextCount)), "");
    EXPECT_EQ(Localized(static_cast<Text>(-1)), "");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"There is no interface text " + std::to_string(kTextCount),
                                        "There is no interface text -1"}));
}

}  // namespace
}  // namespace stillframe
