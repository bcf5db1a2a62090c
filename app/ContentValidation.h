#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class TextMeasure;
}

namespace stillframe {

// What `stillframe validate` found in a content folder.
struct ContentReport {
    std::string folderName;           // "content", as the lines name it
    std::vector<std::string> faults;  // one line each, in the order found
    size_t levels = 0;
    size_t titles = 0;
    size_t screens = 0;

    // "content: 10 levels, 150 titles, 4 screens, no faults"
    std::string Summary() const;
};

// Everything the game would meet at start, checked without starting it: layouts, templates,
// clips, images and sounds as the engine reads them, the levels, the sound names the game
// plays, and the settings file; with `texts`, the font that draws them, also whether every
// interface text fits its box in every language (app/TextFitCheck.h).
ContentReport ValidateGameContent(const std::filesystem::path& folder,
                                  const std::filesystem::path& settingsFile,
                                  engine::TextMeasure* texts = nullptr);

}  // namespace stillframe
