#include <cstdio>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "app/CommandLine.h"
#include "app/ContentValidation.h"
#include "app/Paths.h"
#include "app/ScriptRunner.h"
#include "app/Settings.h"
#include "data/LevelContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace {

using stillframe::CommandLine;

int Validate(const CommandLine& line) {
    const stillframe::ContentReport report =
        stillframe::ValidateGameContent(line.content, line.settings);
    for (const std::string& fault : report.faults)
        std::printf("%s\n", fault.c_str());
    if (!report.faults.empty()) return 1;
    std::printf("%s\n", report.Summary().c_str());
    return 0;
}

int RunHeadless(const CommandLine& line) {
    engine::Log log;
    for (const std::string& error : stillframe::LoadSettings(line.settings).errors)
        log.Error(error);
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform, engine::KeyValueStore::Open(line.dataDir, log), log);
    engine::ContentLoader content(engine, line.content);
    const bool screens = content.Load();
    // The levels make the "Databases" template that the first screen places.
    stillframe::LevelContent levels(engine, line.content);
    levels.Load();
    if (!screens || !engine.LoadScreenNow(0)) {
        log.Error("The game cannot start: no first screen in " + line.content.string());
        return 1;
    }
    stillframe::ScriptRunner runner(engine, platform, {});
    const int code = runner.Run(line.script);
    engine.Shutdown();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const stillframe::ParsedCommandLine parsed =
        stillframe::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.commandLine) {
        std::fprintf(stderr, "stillframe: %s\n%s", parsed.error.c_str(),
                     stillframe::UsageText().c_str());
        return 2;
    }
    CommandLine line = *parsed.commandLine;
    if (line.content.empty()) line.content = stillframe::DefaultContentFolder();
    if (line.dataDir.empty()) line.dataDir = stillframe::DefaultDataFolder();
    if (line.settings.empty()) line.settings = line.content / "settings.json";
    stillframe::RegisterBehaviours();

    switch (line.mode) {
        case stillframe::Mode::Help:
            std::printf("%s", stillframe::UsageText().c_str());
            return 0;
        case stillframe::Mode::Version:
            std::printf("stillframe %s\n", STILLFRAME_VERSION);
            return 0;
        case stillframe::Mode::Validate:
            return Validate(line);
        case stillframe::Mode::Headless:
            return RunHeadless(line);
        case stillframe::Mode::Play:
            break;
    }
    std::fprintf(stderr,
                 "stillframe: this build has no window yet; play a script with --headless "
                 "--script FILE\n");
    return 1;
}
