#include "app/CommandLine.h"

#include <charconv>

#include "engine/core/Random.h"

namespace stillframe {

namespace {

// The whole word must be the number: no sign, no blanks, nothing after it.
std::optional<uint64_t> ParseSeed(const std::string& word) {
    uint64_t seed = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, seed);
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return seed;
}

// "1080x2340": two whole numbers from 1 to 10000 (a screen beyond that is a typo).
std::optional<ScreenSize> ParseScreen(const std::string& word) {
    const size_t cross = word.find('x');
    if (cross == std::string::npos) return std::nullopt;
    ScreenSize size;
    const char* begin = word.data();
    const char* end = begin + word.size();
    const auto width = std::from_chars(begin, begin + cross, size.width);
    const auto height = std::from_chars(begin + cross + 1, end, size.height);
    if (width.ec != std::errc() || width.ptr != begin + cross || height.ec != std::errc() ||
        height.ptr != end) {
        return std::nullopt;
    }
    if (size.width < 1 || size.height < 1 || size.width > 10000 || size.height > 10000) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

uint64_t StartSeed(const CommandLine& line) {
    if (line.mode != Mode::Headless) return engine::Random::EntropySeed();
    return line.seed.value_or(engine::Random::kDefaultSeed);
}

std::string UsageText() {
    return "usage:\n"
           "  stillframe [--content DIR] [--data-dir DIR] [--settings FILE]     play in a window\n"
           "  (either way --screen WIDTHxHEIGHT sets the screen, such as 1080x2340)\n"
           "  stillframe --headless --script FILE [--seed N] [--content DIR] [--data-dir DIR]\n"
           "                                                   play a script without a window\n"
           "  stillframe --headless --autoplay [--seed N] [--content DIR] [--data-dir DIR]\n"
           "                                                   a bot plays the whole game\n"
           "  stillframe --quit-after-first-frame [...]        start, draw one frame, quit\n"
           "  stillframe validate [--content DIR]              check authored content\n"
           "  stillframe --help | --version\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::filesystem::path& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            line.mode = Mode::Help;
            return {line, {}};
        } else if (arg == "--version") {
            line.mode = Mode::Version;
            return {line, {}};
        } else if (arg == "validate" && i == 0) {
            line.mode = Mode::Validate;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--quit-after-first-frame") {
            line.quitAfterFirstFrame = true;
        } else if (arg == "--seed") {
            if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
            line.seed = ParseSeed(args[++i]);
            if (!line.seed) {
                return {std::nullopt, "--seed needs a whole number, not \"" + args[i] + "\""};
            }
        } else if (arg == "--screen") {
            if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
            line.screen = ParseScreen(args[++i]);
            if (!line.screen) {
                return {std::nullopt,
                        "--screen needs WIDTHxHEIGHT in pixels, such as 1080x2340, not \"" +
                            args[i] + "\""};
            }
        } else if (arg == "--content" || arg == "--data-dir" || arg == "--settings" ||
                   arg == "--script") {
            std::filesystem::path& into = arg == "--content"    ? line.content
                                          : arg == "--data-dir" ? line.dataDir
                                          : arg == "--settings" ? line.settings
                                                                : line.script;
            if (!value(into)) return {std::nullopt, arg + " needs a value"};
        } else {
            return {std::nullopt, "unknown argument \"" + arg + "\""};
        }
    }
    if (headless) {
        if (line.mode == Mode::Validate) return {std::nullopt, "validate runs without --headless"};
        if (line.script.empty() == !line.autoplay) {
            return {std::nullopt, "--headless needs --script FILE or --autoplay"};
        }
        if (line.quitAfterFirstFrame) {
            return {std::nullopt, "--quit-after-first-frame is for the window"};
        }
        line.mode = Mode::Headless;
    } else if (line.seed) {
        return {std::nullopt, "--seed runs only with --headless: a window deals fresh boards"};
    } else if (!line.script.empty() || line.autoplay) {
        return {std::nullopt, std::string(line.autoplay ? "--autoplay" : "--script") +
                                  " runs only with --headless"};
    } else if ((line.quitAfterFirstFrame || line.screen) && line.mode == Mode::Validate) {
        return {std::nullopt, "validate draws no frame"};
    }
    return {line, {}};
}

}  // namespace stillframe
