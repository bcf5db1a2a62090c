#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace stillframe {

// Rows are language indices, in the order of the stored "numberLanguae": 0 English, 1 Russian,
// 2 German, 3 French, 4 Italian, 5 Spanish, 6 Portuguese, 7 Dutch, 8 Turkish.
inline constexpr int kLanguageCount = 9;
// Each language's name in English, as authors' and checks' lines name it.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNamesInEnglish = {
    "English", "Russian",    "German", "French", "Italian",
    "Spanish", "Portuguese", "Dutch",  "Turkish"};
// Columns are text numbers, named by what the English text says; the numbers are the table's
// columns and never change.
enum class Text {
    Play = 0,
    AreYouSure = 1,
    SoundsOnOff = 2,
    Language = 3,
    ResetGame = 4,
    RateUs = 5,
    Update = 6,
    Guess = 7,
    Movies = 8,
    ToUnlock = 9,
    ShowOneLetter = 10,
    SolveAllLetters = 11,
    Hints = 12,
    NotEnoughHints = 13,
    Next = 14,
    YouWantToQuit = 15,
    Congratulations = 16,
    LevelCompleted = 17,
    YouWinGame = 18,
    NewVersionAvailable = 19,
    Buy100Hints = 20,
    Buy250Hints = 21,
    Buy500Hints = 22,
    WatchVideoForOneHint = 23,
    YourHints = 24,
    PrivacyPolicy = 25,
    Accept = 26,
    WeCareAboutYourPrivacy = 27,
    DoYouLikeThisGame = 28,
    WeValueYourFeedback = 29,
    Advertising = 30,
    Credits = 31,
    PictureCredits = 32,
    ReduceMotion = 33,
    HighContrast = 34,
    NotNow = 35,
    VideosNeedConsent = 36,
};
inline constexpr int kTextCount = 37;

using TextTableView = std::array<std::array<std::string_view, kTextCount>, kLanguageCount>;
// The owned form, whose texts join with std::string.
using TextTable = std::array<std::array<std::string, kTextCount>, kLanguageCount>;

// Every interface text in every language, kept exactly as authored, typos included: changing
// one is a content decision, not a tidy-up. "\n" is a line break.
const TextTableView& BuiltInTexts();
TextTable MakeTextTable();
// The one owned table the game reads its interface texts from, built on first use; levels carry
// no texts of their own.
const TextTable& SharedTextTable();

// Filler letters for the letter pool, one letter per entry. English has 27 entries with "N"
// at both 13 and 14, so "N" turns up twice as often; Russian has 32 without "Ё", with "Ы"
// ahead of "Ъ" and "Ь" so that the pool's first 27 entries skip the rare letters.
std::vector<std::string> BuiltInLatinAlphabet();
std::vector<std::string> BuiltInCyrillicAlphabet();

}  // namespace stillframe
