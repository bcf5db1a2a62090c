#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/SceneDump.h"
#include "engine/base/Camera.h"
#include "engine/base/ShortText.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace stillframe {

namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr double kFramesPerSecond = 60;
// A script's drag moves over this many frames after its press, a quick swipe.
constexpr int kDragSteps = 8;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        const size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

ScriptParse Step(ScriptStep step) {
    return {std::move(step), {}};
}

ScriptParse Wrong(std::string message) {
    return {{}, std::move(message)};
}

// Checked before narrowing to float, which a huge number would overflow.
bool OnScreen(double x, double y, const engine::Camera& camera) {
    return x >= 0 && x <= engine::Camera::kReferenceWidth && y >= 0 && y <= camera.referenceHeight;
}

std::string PointText(double x, double y) {
    std::ostringstream text;
    text << "(" << x << ", " << y << ")";
    return text.str();
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, engine::HeadlessPlatform& platform,
                           ScriptHooks hooks)
    : engine_(engine), platform_(platform), hooks_(std::move(hooks)) {
    AddBuiltInCommands();
}

void ScriptRunner::AddCommand(std::string name, ScriptCommand command) {
    commands_.insert_or_assign(std::move(name), std::move(command));
}

std::optional<double> ScriptRunner::ParseNumber(std::string_view word) {
    if (word.empty()) return {};
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return {};
    }
    return value;
}

std::optional<long> ScriptRunner::ParseWholeNumber(std::string_view word) {
    if (word.empty()) return {};
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return {};
    return value;
}

void ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count && !engine_.QuitRequested(); ++i)
        engine_.RunFrame();
}

void ScriptRunner::AddBuiltInCommands() {
    AddCommand("tap", [this](const ScriptLine& line) {
        const auto x = line.words.size() == 2 ? ParseNumber(line.words[0]) : std::nullopt;
        const auto y = line.words.size() == 2 ? ParseNumber(line.words[1]) : std::nullopt;
        if (!x || !y) return Wrong("tap needs two numbers, X and Y");
        if (!OnScreen(*x, *y, engine_.GetCamera()))
            return Wrong("tap " + PointText(*x, *y) + " is off the screen");
        const engine::Vec2 point{static_cast<float>(*x), static_cast<float>(*y)};
        return Step([this, point] {
            platform_.QueueTap(point);
            RunFrames(1);
            return std::string();
        });
    });
    AddCommand("drag", [this](const ScriptLine& line) {
        std::optional<double> at[4];
        for (size_t i = 0; i < 4 && line.words.size() == 4; ++i)
            at[i] = ParseNumber(line.words[i]);
        if (!at[0] || !at[1] || !at[2] || !at[3]) {
            return Wrong("drag needs four numbers, X1 Y1 X2 Y2");
        }
        for (int i = 0; i < 4; i += 2) {
            if (!OnScreen(*at[i], *at[i + 1], engine_.GetCamera())) {
                return Wrong("drag " + PointText(*at[i], *at[i + 1]) + " is off the screen");
            }
        }
        const engine::Vec2 from{static_cast<float>(*at[0]), static_cast<float>(*at[1])};
        const engine::Vec2 to{static_cast<float>(*at[2]), static_cast<float>(*at[3])};
        return Step([this, from, to] {
            platform_.QueueDrag(from, to, kDragSteps);
            RunFrames(kDragSteps + 1);
            return std::string();
        });
    });
    AddCommand("tapobj", [this](const ScriptLine& line) {
        if (line.rest.empty()) return Wrong("tapobj needs an object path");
        return Step([this, path = line.rest] { return TapObject(path); });
    });
    AddCommand("key", [this](const ScriptLine& line) {
        if (line.words.size() != 1) return Wrong("key needs one key name: back");
        if (line.words[0] != "back") {
            return Wrong("unknown key " + engine::QuotedPrefix(line.words[0]) +
                         "; the only key is back");
        }
        return Step([this] {
            platform_.QueueBack();
            RunFrames(1);
            return std::string();
        });
    });
    AddCommand("type", [this](const ScriptLine& line) {
        if (line.rest.empty()) return Wrong("type needs the text to type");
        return Step([this, text = line.rest] {
            platform_.QueueText(text);
            RunFrames(1);
            return std::string();
        });
    });
    AddCommand("wait", [this](const ScriptLine& line) {
        const auto seconds = line.words.size() == 1 ? ParseNumber(line.words[0]) : std::nullopt;
        if (!seconds || *seconds < 0) return Wrong("wait needs a number of seconds");
        // The slack keeps 4.15 s at 249 frames although 4.15 × 60 comes out a hair above.
        const double frames = std::ceil(*seconds * kFramesPerSecond - 1e-9);
        if (frames > kMaxFrames) {
            return Wrong("wait is at most " + std::to_string(kMaxFrames / 60) + " seconds");
        }
        return Step([this, count = static_cast<long>(frames)] {
            RunFrames(count);
            return std::string();
        });
    });
    AddCommand("frames", [this](const ScriptLine& line) {
        const auto count = line.words.size() == 1 ? ParseWholeNumber(line.words[0]) : std::nullopt;
        if (!count || *count < 0) return Wrong("frames needs a whole number of frames");
        if (*count > kMaxFrames) return Wrong("frames is at most " + std::to_string(kMaxFrames));
        return Step([this, count = *count] {
            RunFrames(count);
            return std::string();
        });
    });
    AddCommand("dump", [this](const ScriptLine& line) {
        if (line.rest.empty()) return Wrong("dump needs a file name");
        return Step([this, file = line.rest] {
            const auto& played = platform_.PlayedSounds();
            // Pointer and count: the browser build's library has no span from iterators.
            const std::span<const engine::HeadlessPlatform::PlayedSound> since(
                played.data() + soundsDumped_, played.size() - soundsDumped_);
            soundsDumped_ = played.size();
            return SceneDump(engine_, since).WriteTo(file);
        });
    });
    AddCommand("seed", [this](const ScriptLine& line) {
        uint64_t seed = 0;
        const std::string word = line.words.size() == 1 ? line.words[0] : "";
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, seed);
        if (word.empty() || error != std::errc() || stop != end) {
            return Wrong("seed needs a whole number from 0 up");
        }
        return Step([this, seed] {
            engine_.GetRandom().Seed(seed);
            return std::string();
        });
    });
    AddCommand("screen", [this](const ScriptLine& line) {
        const auto index = line.words.size() == 1 ? ParseWholeNumber(line.words[0]) : std::nullopt;
        if (!index || *index < 0 || *index > std::numeric_limits<int>::max()) {
            return Wrong("screen needs a screen number");
        }
        return Step([this, index = static_cast<int>(*index)] {
            if (engine_.LoadScreenNow(index)) return std::string();
            return "screen " + std::to_string(index) + " could not be loaded";
        });
    });
    AddCommand("select", [this](const ScriptLine& line) {
        const auto picture =
            line.words.size() == 2 ? ParseWholeNumber(line.words[1]) : std::nullopt;
        if (!picture || *picture < std::numeric_limits<int>::min() ||
            *picture > std::numeric_limits<int>::max()) {
            return Wrong("select needs a level and a picture number");
        }
        if (!hooks_.onSelect) return Wrong("select needs the game");
        return Step([this, level = line.words[0], picture = static_cast<int>(*picture)] {
            // As a player gets there, through the level select, which has the levels.
            engine_.FinishStartUpNow();
            return hooks_.onSelect(level, picture);
        });
    });
    AddCommand("quit", [this](const ScriptLine& line) {
        if (!line.words.empty()) return Wrong("quit takes nothing after it");
        return Step([this] {
            Stop();
            return std::string();
        });
    });
}

std::string ScriptRunner::TapObject(const std::string& path) {
    engine::GameObject* object = engine_.GetScene().Find(path);
    const std::string quoted = engine::QuotedPrefix(path);
    if (!object) return "no object " + quoted;
    // A player cannot tap what isn't shown; the tap would land on whatever lies behind it.
    if (!object->ActiveInHierarchy()) return quoted + " is hidden";
    const auto point = SceneDump::TapPoint(engine_, *object);
    if (!point) return quoted + " has no box collider and no size to tap";
    if (!OnScreen(point->x, point->y, engine_.GetCamera())) {
        return quoted + " is off the screen, at " + PointText(point->x, point->y);
    }
    platform_.QueueTap(*point);
    RunFrames(1);
    return {};
}

std::optional<std::vector<ScriptRunner::ParsedLine>> ScriptRunner::Parse(
    std::string_view text, std::string_view sourceName) {
    std::vector<ParsedLine> lines;
    int number = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);  // a BOM
        const std::string_view content = Trimmed(raw.substr(0, raw.find('#')));
        if (content.empty()) continue;

        ScriptLine line;
        line.number = number;
        const size_t commandEnd = std::min(content.find_first_of(kBlanks), content.size());
        line.command = std::string(content.substr(0, commandEnd));
        line.rest = std::string(Trimmed(content.substr(commandEnd)));
        line.words = Words(line.rest);

        const auto command = commands_.find(line.command);
        if (command == commands_.end()) {
            Fail(sourceName, number, "unknown command " + engine::QuotedPrefix(line.command));
            return std::nullopt;
        }
        ScriptParse parsed = command->second(line);
        if (!parsed.step) {
            Fail(sourceName, number, parsed.error);
            return std::nullopt;
        }
        lines.push_back({number, std::move(parsed.step)});
    }
    return lines;
}

int ScriptRunner::Run(const std::filesystem::path& script) {
    std::error_code error;
    std::ifstream in(script, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || !std::filesystem::is_regular_file(script, error)) {
        engine_.GetLog().Error(script.string() + ": the script cannot be read");
        return kExitScriptError;
    }
    return RunText(text.str(), script.string());
}

int ScriptRunner::RunText(std::string_view text, std::string_view sourceName) {
    stopRequested_ = false;
    const auto lines = Parse(text, sourceName);
    if (!lines) return kExitScriptError;
    for (const ParsedLine& line : *lines) {
        if (stopRequested_ || engine_.QuitRequested()) break;
        const std::string error = line.step();
        if (!error.empty()) return Fail(sourceName, line.number, error);
    }
    return kExitOk;
}

int ScriptRunner::Fail(std::string_view sourceName, int line, std::string_view message) {
    engine_.GetLog().Error(std::string(sourceName) + ":" + std::to_string(line) + ": " +
                           std::string(message));
    return kExitScriptError;
}

}  // namespace stillframe
