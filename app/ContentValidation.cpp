#include "app/ContentValidation.h"

#include <algorithm>
#include <map>

#include "app/Settings.h"
#include "app/TextFitCheck.h"
#include "data/LevelContent.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

namespace fs = std::filesystem;

std::string Count(size_t count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// The sound manager names a clip by its file name up to the first ".", so "Win.wav" and
// "Win.old.wav" are one sound to it, though the engine loads both.
void CheckSoundNames(const fs::path& folder, std::vector<std::string>& faults) {
    std::vector<fs::path> files;
    std::error_code code;
    for (fs::directory_iterator it(folder / "sounds", code), end; !code && it != end;
         it.increment(code)) {
        std::error_code fileCode;
        // Skipped as the engine skips them.
        if (it->is_regular_file(fileCode) && !it->path().filename().string().starts_with(".")) {
            files.push_back(it->path().filename());
        }
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, fs::path, std::less<>> byName;
    for (const fs::path& file : files) {
        const std::string fileName = file.string();
        const std::string name = fileName.substr(0, fileName.find('.'));
        const auto [first, added] = byName.emplace(name, file);
        // Files that share a name up to the last "." the engine has already told of.
        if (added || first->second.stem() == file.stem()) continue;
        faults.push_back(engine::ShownContentName(folder, fs::path("sounds") / file) +
                         ": its sound name is " + Quoted(name) + ", as is that of sounds/" +
                         first->second.string() + "; the game can play only one of them");
    }
    for (std::string_view sound : Sounds::kPlayed) {
        if (byName.contains(sound)) continue;
        faults.push_back(engine::ShownContentName(folder, "sounds") + ": no clip for the sound " +
                         Quoted(sound) + ", which the game plays");
    }
}

// The settings file's name as authors see it: inside the content folder like every other
// file, else as it was given.
std::string SettingsName(const fs::path& folder, const fs::path& settingsFile) {
    const fs::path relative =
        settingsFile.lexically_normal().lexically_relative(folder.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return settingsFile.string();
    return engine::ShownContentName(folder, relative);
}

}  // namespace

std::string ContentReport::Summary() const {
    return folderName + ": " + Count(levels, "level") + ", " + Count(titles, "title") + ", " +
           Count(screens, "screen") + ", " +
           (faults.empty() ? std::string("no faults") : Count(faults.size(), "fault"));
}

ContentReport ValidateGameContent(const fs::path& folder, const fs::path& settingsFile,
                                  engine::TextMeasure* texts) {
    ContentReport report;
    report.folderName = engine::ShownContentName(folder, {});
    // The levels' template goes in before the screens are built, as at a real start.
    const auto loadLevels = [&](engine::Engine& engine, engine::ContentErrors& errors) {
        // Every picture is read now, so each unreadable one is told, not only those shown.
        LevelContent levels(engine, folder, errors, LevelContent::Pictures::Now);
        levels.Load();
        report.levels = levels.LevelCount();
        report.titles = levels.TitleCount();
    };
    engine::ValidationResult result = engine::ValidateContentFolder(folder, loadLevels);
    report.faults = std::move(result.faults);
    report.screens = result.screens;
    CheckSoundNames(folder, report.faults);
    for (std::string& error : LoadSettings(settingsFile, SettingsName(folder, settingsFile)).errors)
        report.faults.push_back(std::move(error));
    if (texts) CheckTextFit(folder, settingsFile, *texts, report.faults);
    return report;
}

}  // namespace stillframe
