#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/LevelRecord.h"

namespace stillframe {

// One level's entry of levels.json as read, before it is checked as a level: each key that was
// there and of its kind, as the author wrote it. Whether a file is read plainly or through its
// tree, its entries are checked and made records by the same code.
struct LevelEntry {
    using Texts = std::vector<std::string>;

    std::string name;  // "" when the entry has no name it can go by
    std::optional<Texts> shownNames;
    std::optional<Texts> languageNames;
    std::optional<Texts> previews;
    std::optional<Texts> titles;
    std::optional<Texts> russianTitles;
    std::optional<Texts> pictures;
    std::optional<Texts> latinAlphabet;
    std::optional<Texts> cyrillicAlphabet;
    std::optional<std::vector<bool>> solved;
    // Each in its range; an absent one keeps the record's default.
    std::optional<int> titlesToUnlock;
    std::optional<int> startHints;
    std::optional<int> rewardHints;
    std::optional<int> revealLetterCost;
    std::optional<int> solveTitleCost;
};

// The keys of an entry as levels.json spells them, and where each goes; the lists are in the
// order an entry's faults of kind are told.
namespace LevelEntryKeys {

inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kShownNames = "nameOfLevel";
inline constexpr std::string_view kLanguageNames = "languagesName";
inline constexpr std::string_view kPreviews = "previewLevel";
inline constexpr std::string_view kTitles = "words_List";
inline constexpr std::string_view kRussianTitles = "language1";
inline constexpr std::string_view kPictures = "image";
inline constexpr std::string_view kLatinAlphabet = "engAlphabet";
inline constexpr std::string_view kCyrillicAlphabet = "rusAlphabet";
inline constexpr std::string_view kSolved = "solvedWords";

struct TextsKey {
    std::string_view key;
    std::optional<LevelEntry::Texts> LevelEntry::*entry;
    bool required;
};
inline constexpr TextsKey kTexts[] = {
    {kShownNames, &LevelEntry::shownNames, true},
    {kLanguageNames, &LevelEntry::languageNames, true},
    {kPreviews, &LevelEntry::previews, true},
    {kTitles, &LevelEntry::titles, true},
    {kRussianTitles, &LevelEntry::russianTitles, true},
    {kPictures, &LevelEntry::pictures, true},
    {kLatinAlphabet, &LevelEntry::latinAlphabet, false},
    {kCyrillicAlphabet, &LevelEntry::cyrillicAlphabet, false},
};

struct NumberKey {
    std::string_view key;
    std::optional<int> LevelEntry::*entry;
    int LevelRecord::*record;
};
inline constexpr NumberKey kNumbers[] = {
    {"howManyQuizSolvedNeedToUnlock", &LevelEntry::titlesToUnlock, &LevelRecord::titlesToUnlock},
    {"startHints", &LevelEntry::startHints, &LevelRecord::startHints},
    {"rewardHints", &LevelEntry::rewardHints, &LevelRecord::rewardHints},
    {"hintAddOneLetter", &LevelEntry::revealLetterCost, &LevelRecord::revealLetterCost},
    {"hintSolvePics", &LevelEntry::solveTitleCost, &LevelRecord::solveTitleCost},
};

}  // namespace LevelEntryKeys

}  // namespace stillframe
