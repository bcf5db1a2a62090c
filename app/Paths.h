#pragma once

#include <filesystem>

namespace stillframe {

// The content shipped with this build.
std::filesystem::path DefaultContentFolder();
// The per-user folder for saved progress: $XDG_DATA_HOME/stillframe, else
// ~/.local/share/stillframe, else ./stillframe-data.
std::filesystem::path DefaultDataFolder();

}  // namespace stillframe
