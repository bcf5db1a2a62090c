#pragma once

#include <filesystem>
#include <functional>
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

// What stops a file from decoding, in words after its name, or "" when it decodes.
using DecodeCheck = std::function<std::string(const std::filesystem::path& file)>;

// What the window's backend lends validate: the decoders the game itself shows pictures and
// plays sounds with, which every picture and sound goes through in full, and the font that draws
// its texts. Without one, that kind of file is checked only as far as the engine reads it at
// start, and without the font texts are not measured.
struct ValidationBackend {
    DecodeCheck picture;
    DecodeCheck sound;
    engine::TextMeasure* texts = nullptr;
};

// Everything the game would meet at start, checked without starting it: layouts, templates,
// clips, images and sounds as the engine reads them, the levels, the sound names the game
// plays, and the settings file; with the backend's font, also whether every interface text
// fits its box in every language (app/TextFitCheck.h).
ContentReport ValidateGameContent(const std::filesystem::path& folder,
                                  const std::filesystem::path& settingsFile,
                                  const ValidationBackend& backend = {});

}  // namespace stillframe
