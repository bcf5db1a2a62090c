#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class TextMeasure;
}

namespace stillframe {

// Plays the game headless in every language, on an in-memory store, through every screen and
// popup the content lets it reach, and measures each interface text as drawn against its box
// with the font that draws it. A text still too wide or too tall at its smallest size, or one
// drawn into a sibling text laid out beside it, is a fault line naming the layout file, the
// object, the language and by how much. Steps the content does not offer are skipped.
void CheckTextFit(const std::filesystem::path& folder, const std::filesystem::path& settingsFile,
                  engine::TextMeasure& measure, std::vector<std::string>& faults);

}  // namespace stillframe
