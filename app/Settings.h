#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/GameSettings.h"

namespace stillframe {

struct LoadedSettings {
    GameSettings settings;
    std::vector<std::string> errors;  // each names the file and the key
};

// Reads settings.json; a missing or broken file gives errors and the settings it could read.
// Every text key is required; the interstitial pacing keys may be left out for their defaults.
// `shownName` names the file in the errors (the path when empty). No error line carries a text
// from the file: the advertising key is a secret.
LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& shownName = {});

}  // namespace stillframe
