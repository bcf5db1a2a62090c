#pragma once

#include <string>
#include <string_view>

namespace stillframe {

// Every key the game keeps in the store, built in one place: a typo here would silently fork
// the saved state, so no key text is written anywhere else.
namespace Keys {

inline constexpr std::string_view kHintBalance = "hintsPlayer";
inline constexpr std::string_view kLanguage = "numberLanguae";
inline constexpr std::string_view kSoundOn = "Sounds";
inline constexpr std::string_view kPrivacyAccepted = "Privacy";
inline constexpr std::string_view kRated = "RateUs";
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kGameWon = "GameOver";
inline constexpr std::string_view kTitleCounter = "levelWord";
// Ours: 1 or 0 once the player flips the switch; absent, the platform's wish decides.
inline constexpr std::string_view kReduceMotion = "ReduceMotion";
inline constexpr std::string_view kHighContrast = "HighContrast";
// Ours: 1 once "remove ads" is credited; a reset deletes it and restore purchases brings it back.
inline constexpr std::string_view kAdsRemoved = "AdsRemoved";

std::string FlagsWritten(std::string_view levelName);
std::string SolvedFlags(std::string_view levelName);
std::string LevelCompleted(std::string_view levelName);

// The encodings laid over the store: a stored boolean, and a stored boolean array's length and
// elements (the index appended in plain decimal).
std::string Bool(std::string_view key);
std::string BoolArrayLength(std::string_view key);
std::string BoolArrayElement(std::string_view key, int index);

// Bool(BoolArrayElement(key, index)) for every index of one array, built in one buffer: a
// level's flags are read and written together, ten thousand levels' worth at a start.
class StoredBoolArrayElements {
public:
    explicit StoredBoolArrayElements(std::string_view key);
    // Good until the next call.
    std::string_view operator()(int index);

private:
    std::string key_;
    size_t prefix_;
};

}  // namespace Keys

}  // namespace stillframe
