#pragma once

#include <array>
#include <string_view>

namespace stillframe::Sounds {

// The sound names the game plays, each a clip's name up to its first "." in sounds/. Plain
// character arrays, so they pass wherever a sound name is taken as a std::string.
inline constexpr char kButtonLetter[] = "Button Letter";
inline constexpr char kLightUp[] = "Light Up";
inline constexpr char kLightDown[] = "Light Down";
inline constexpr char kLightSwitch[] = "Light Switch";
inline constexpr char kWin[] = "Win";
inline constexpr char kLose[] = "Lose";
inline constexpr char kUse[] = "Use";

// Every name above; content without a clip for one of them is faulty.
inline constexpr std::array<std::string_view, 7> kPlayed = {
    kButtonLetter, kLightUp, kLightDown, kLightSwitch, kWin, kLose, kUse};

}  // namespace stillframe::Sounds
