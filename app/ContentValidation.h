#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// The decoders the game itself shows pictures and plays sounds with, which validate runs every
// picture and sound through in full; the window's backend hands them in. Without one, that kind
// of file is checked only as far as the engine reads it at start.
struct MediaDecoders {
    DecodeCheck picture;
    DecodeCheck sound;
};

// Everything the game would meet at start, checked without starting it: layouts, templates,
// clips, images and sounds as the engine reads them, the levels, the sound names the game
// plays, and the settings file.
ContentReport ValidateGameContent(const std::filesystem::path& folder,
                                  const std::filesystem::path& settingsFile,
                                  const MediaDecoders& decoders = {});

}  // namespace stillframe
