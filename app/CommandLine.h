#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stillframe {

enum class Mode { Play, Headless, Validate, Help, Version };

struct ScreenSize {
    int width = 0, height = 0;
};

struct CommandLine {
    Mode mode = Mode::Play;
    std::filesystem::path content;   // empty: the content shipped beside the program
    std::filesystem::path dataDir;   // empty: the platform's per-user data folder
    std::filesystem::path settings;  // empty: settings.json of the content
    std::filesystem::path script;
    // Headless: the bot plays the whole game instead of a script.
    bool autoplay = false;
    // In a window: quit once the first frame is drawn, for start-up benchmarks.
    bool quitAfterFirstFrame = false;
    // Headless: the random numbers' seed; the fixed default when absent, so runs replay.
    std::optional<uint64_t> seed;
    // --screen WIDTHxHEIGHT: headless, the screen's pixels (screenshots are that size); in a
    // window, its size in points. The game follows its shape.
    std::optional<ScreenSize> screen;
};

// The parsed command line, or the reason it cannot be understood.
struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// The seed the run's random numbers start from: a window's launch draws one from the system's
// entropy, a headless run takes its --seed or the fixed default.
uint64_t StartSeed(const CommandLine& line);

}  // namespace stillframe
