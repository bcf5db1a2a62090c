#include "app/ContentValidation.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/Settings.h"
#include "app/TextFitCheck.h"
#include "data/LevelContent.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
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

// The file names in sounds/, sorted, as the engine loads them.
std::vector<fs::path> SoundFiles(const fs::path& folder) {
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
    return files;
}

// The sound manager names a clip by its file name up to the first ".", so "Win.wav" and
// "Win.old.wav" are one sound to it, though the engine loads both.
void CheckSoundNames(const fs::path& folder, const std::vector<fs::path>& files,
                     std::vector<std::string>& faults) {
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

// Handed each picture file the engine would decode, it has the game's own decoder decode it
// whole and tells what is wrong, once a file; it gives no pixels, as validation draws nothing.
class CheckingDecoder : public engine::ImageDecoder {
public:
    CheckingDecoder(const fs::path& folder, const DecodeCheck& check, engine::ContentErrors& errors)
        : folder_(folder), check_(check), errors_(errors) {}

    std::optional<engine::Texture> Decode(const fs::path& file) override {
        if (!checked_.insert(file.lexically_normal()).second) return std::nullopt;
        if (const std::string problem = check_(file); !problem.empty()) {
            errors_.Add(engine::ShownContentName(folder_, file.lexically_relative(folder_)), "",
                        problem);
        }
        return std::nullopt;
    }

private:
    const fs::path& folder_;
    const DecodeCheck& check_;
    engine::ContentErrors& errors_;
    std::set<fs::path> checked_;
};

// Every picture loaded (images.json, levels, previews; layouts show only these) and every sound
// decoded in full: a file the game would show blank or play silent is a fault.
void DecodeMedia(engine::Engine& engine, const fs::path& folder, const ValidationBackend& decoders,
                 engine::ContentErrors& errors) {
    // The engine that checks content is headless by construction.
    auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&engine.GetPlatform());
    if (decoders.picture && headless) {
        CheckingDecoder decoder(folder, decoders.picture, errors);
        headless->SetImageDecoder(&decoder);
        // The smallest drawing asks for a decode without making a texture of the picture's size.
        engine.GetAssets().ForEachTexture(
            [](const engine::Texture& texture) { texture.PixelsToDraw(1, 1); });
        headless->SetImageDecoder(nullptr);
    }
    if (!decoders.sound) return;
    for (const fs::path& sound : SoundFiles(folder)) {
        const fs::path relative = fs::path("sounds") / sound;
        if (const std::string problem = decoders.sound(folder / relative); !problem.empty()) {
            errors.Add(engine::ShownContentName(folder, relative), "", problem);
        }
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
                                  const ValidationBackend& backend) {
    ContentReport report;
    report.folderName = engine::ShownContentName(folder, {});
    // The levels' template goes in before the screens are built, as at a real start.
    const auto loadLevels = [&](engine::Engine& engine, engine::ContentErrors& errors) {
        // Every picture is read now, so each unreadable one is told, not only those shown.
        LevelContent levels(engine, folder, errors, LevelContent::Pictures::Now);
        levels.Load();
        report.levels = levels.LevelCount();
        report.titles = levels.TitleCount();
        DecodeMedia(engine, folder, backend, errors);
    };
    engine::ValidationResult result = engine::ValidateContentFolder(folder, loadLevels);
    report.faults = std::move(result.faults);
    report.screens = result.screens;
    CheckSoundNames(folder, SoundFiles(folder), report.faults);
    for (std::string& error : LoadSettings(settingsFile, SettingsName(folder, settingsFile)).errors)
        report.faults.push_back(std::move(error));
    if (backend.texts) CheckTextFit(folder, settingsFile, *backend.texts, report.faults);
    return report;
}

}  // namespace stillframe
