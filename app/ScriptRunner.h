#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class HeadlessPlatform;
}  // namespace engine

namespace stillframe {

// One line of a script as it was read: the command and what follows it.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> words;  // the arguments, split at blanks
    std::string rest;                // everything after the command, blanks trimmed
};

// Runs one line; "" when it went well, else why the script stops.
using ScriptStep = std::function<std::string()>;

// What reading a line gave: the step to run, or why the line is wrong.
struct ScriptParse {
    ScriptStep step;
    std::string error;
};

// A command checks its arguments when the script is read, so a bad line is reported before
// anything runs, and hands back the step that will run it.
using ScriptCommand = std::function<ScriptParse(const ScriptLine& line)>;

// What the script needs from the game rather than from the engine.
struct ScriptHooks {
    // Makes a level's picture the current one, as its tile would; "" or why it cannot.
    std::function<std::string(const std::string& level, int picture)> onSelect;
};

// Plays a script of player input against a headless engine, one command a line, for tests and
// recorded sessions. Every problem with the script is reported as "file:line: message" on the
// error log and ends the run with kExitScriptError.
class ScriptRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitScriptError = 2;
    // A bound on wait and frames, so a typo like "wait 1e9" fails instead of running for ever.
    static constexpr long kMaxFrames = 60L * 60 * 60;

    ScriptRunner(engine::Engine& engine, engine::HeadlessPlatform& platform,
                 ScriptHooks hooks = {});
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds a command, or replaces the one of that name. The code behind a command registers it:
    // the runner knows only the commands that need nothing but the engine.
    void AddCommand(std::string name, ScriptCommand command);

    // kExitOk when the script ran to its end or quit, or the game asked to quit.
    int Run(const std::filesystem::path& script);
    // The same for a script held in memory; sourceName is what messages call it.
    int RunText(std::string_view text, std::string_view sourceName);

    // For commands: runs frames, stopping early once the game asks to quit.
    void RunFrames(long count);
    // For commands: ends the script after the current line, successfully.
    void Stop() { stopRequested_ = true; }
    engine::Engine& GetEngine() { return engine_; }
    engine::HeadlessPlatform& GetPlatform() { return platform_; }
    // For commands: a tap where a player would put a finger on the object, through the real
    // hit test, and the frame that handles it, as `tapobj` does. "" or why it cannot.
    std::string TapObject(const std::string& path);

    // Argument readers for commands: the whole word must be the number, and a finite one.
    static std::optional<double> ParseNumber(std::string_view word);
    static std::optional<long> ParseWholeNumber(std::string_view word);

private:
    struct ParsedLine {
        int number;
        ScriptStep step;
    };

    void AddBuiltInCommands();
    // The steps of every line, or nothing when a line is wrong (reported).
    std::optional<std::vector<ParsedLine>> Parse(std::string_view text,
                                                 std::string_view sourceName);
    int Fail(std::string_view sourceName, int line, std::string_view message);

    engine::Engine& engine_;
    engine::HeadlessPlatform& platform_;
    ScriptHooks hooks_;
    std::map<std::string, ScriptCommand, std::less<>> commands_;
    bool stopRequested_ = false;
    // How many of the platform's played sounds earlier dumps have listed.
    size_t soundsDumped_ = 0;
};

}  // namespace stillframe
