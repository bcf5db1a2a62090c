#pragma once

#include <string>
#include <string_view>

namespace stillframe {

// Every key the game keeps in the store, built in one place: a typo here would silently fork
// the saved state, so no key text is written anywhere else.
namespace Keys {

inline constexpr std::string_view kHintsPlayer = "hintsPlayer";
inline constexpr std::string_view kNumberLanguae = "numberLanguae";
inline constexpr std::string_view kSounds = "Sounds";
inline constexpr std::string_view kPrivacy = "Privacy";
inline constexpr std::string_view kRateUs = "RateUs";
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kGameOver = "GameOver";
inline constexpr std::string_view kLevelWord = "levelWord";

std::string FirstTimeToPlay(std::string_view levelName);
std::string CompletedWords(std::string_view levelName);
std::string LevelCompleted(std::string_view levelName);

// The encodings laid over the store: a stored boolean, and a stored boolean array's length and
// elements (the index appended in plain decimal).
std::string Bool(std::string_view key);
std::string BoolArrayLength(std::string_view key);
std::string BoolArrayElement(std::string_view key, int index);

}  // namespace Keys

}  // namespace stillframe
