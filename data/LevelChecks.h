#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stillframe {

// What an authored level must be for the screens to use it, one rule per function. Each answer
// is an author's sentence, or "" when the value is fine.
namespace LevelChecks {

// The puzzle board has 24 letter tiles, so a longer title gets no board at all.
inline constexpr size_t kMaxTitleCharacters = 24;
// The letter pool draws its fillers from the first 27 letters of an alphabet.
inline constexpr size_t kPoolAlphabetLetters = 27;

// The range each of a level's whole numbers must keep: wide enough for any game an author
// means, narrow enough that no price, reward or threshold comes near the limits of an int.
struct NumberRange {
    std::string_view key;
    int min;
    int max;
};
inline constexpr NumberRange kNumberRanges[] = {
    {"howManyQuizSolvedNeedToUnlock", 0, 1000000},
    {"startHints", 0, 1000000},
    {"rewardHints", 0, 1000},
    {"hintAddOneLetter", 0, 1000},
    {"hintSolvePics", 0, 1000},
};
// The range of that key; a key without one may be any number from 0 up.
NumberRange RangeOf(std::string_view key);

// Characters as a player sees them: a Cyrillic letter is two bytes but one tile.
size_t CountCharacters(std::string_view utf8);

// Why a text a player would see cannot be shown: it holds a control character.
std::string ControlCharacterProblem(std::string_view text);

// Everything wrong with one title: a control character, empty, too long for the board, more than
// one line break, nothing but marks to spell, a row of answer fields that runs past the screen's
// edge.
std::vector<std::string> TitleProblems(std::string_view title);

// Why an authored alphabet cannot fill the letter pool.
std::string AlphabetProblem(const std::vector<std::string>& letters);

// Why a picture path may not be loaded: it is empty, absolute, or it leads out of the content
// folder (by "..", or through a link that points elsewhere).
std::string PicturePathProblem(const std::filesystem::path& folder, const std::string& path);
// The part of that told by the path alone, without a look at the folder: empty, absolute, or
// leading out by "..".
std::string PicturePathShapeProblem(const std::string& path);

// When the stored solved flags of two levels can share keys: a flag's key is the level's name
// followed directly by the title's index, so "Level_1" + "12" is "Level_11" + "2". The answer
// names such a pair of keys; "" when the names can never meet.
std::string FlagKeyClash(std::string_view name, std::string_view other);

}  // namespace LevelChecks

}  // namespace stillframe
