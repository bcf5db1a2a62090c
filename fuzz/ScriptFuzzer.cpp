// The script reader: every line of any text is either read into a step or refused with its line
// number, never a crash. The engine has asked to quit before the script runs, so no step runs:
// a fuzzed "dump" must not write files, nor a "wait" run an hour of frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Game : stillframe::FuzzEngine {
    Game() { engine->Quit(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    stillframe::ScriptHooks hooks;
    hooks.onSelect = [](const std::string&, int) { return std::string(); };
    stillframe::ScriptRunner runner(*game.engine, game.platform, std::move(hooks));
    const int code =
        runner.RunText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (code != stillframe::ScriptRunner::kExitOk &&
        code != stillframe::ScriptRunner::kExitScriptError)
        __builtin_trap();
    return 0;
}
