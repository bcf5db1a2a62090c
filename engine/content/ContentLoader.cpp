#include "engine/content/ContentLoader.h"

#include <algorithm>

#include "engine/content/ClipReader.h"
#include "engine/content/ContentReference.h"
#include "engine/content/JsonFields.h"
#include "engine/content/LayoutReader.h"
#include "engine/content/MediaLoader.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {

std::string FolderName(const std::filesystem::path& folder) {
    std::error_code code;
    std::filesystem::path normal = std::filesystem::absolute(folder, code).lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();
    return normal.filename().generic_string();
}

}  // namespace

std::string ShownContentName(const std::filesystem::path& folder,
                             const std::filesystem::path& relative) {
    if (relative.empty()) return FolderName(folder);
    return (std::filesystem::path(FolderName(folder)) / relative).generic_string();
}

ContentLoader::ContentLoader(Engine& engine, std::filesystem::path folder)
    : engine_(engine),
      root_(std::move(folder)),
      folderName_(FolderName(root_.Folder())),
      errors_(&engine.GetLog()) {}

std::string ContentLoader::ShownName(const std::filesystem::path& relative) const {
    return (std::filesystem::path(folderName_) / relative).generic_string();
}

std::vector<std::filesystem::path> ContentLoader::FilesIn(const char* subfolder,
                                                          const char* extension) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    const std::filesystem::path folder = root_.Folder() / subfolder;
    if (!std::filesystem::is_directory(folder, code)) return files;
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        std::error_code fileCode;
        if (it->is_regular_file(fileCode) && it->path().extension() == extension) {
            const std::filesystem::path relative =
                std::filesystem::path(subfolder) / it->path().filename();
            if (std::string problem = root_.PathProblem(relative.generic_string());
                !problem.empty()) {
                errors_.Add(ShownName(relative), "", std::move(problem));
                continue;
            }
            files.push_back(relative);
        }
    }
    // Directory order differs between machines; which of two same-named things wins must not.
    std::sort(files.begin(), files.end());
    return files;
}

bool ContentLoader::Load() {
    LoadClips();
    MediaLoader media(
        engine_.GetPlatform(), engine_.GetAssets(), errors_, root_,
        [this](const std::filesystem::path& relative) { return ShownName(relative); });
    media.LoadImages();
    media.LoadSounds();
    LoadTemplates();
    return LoadScreens();
}

void ContentLoader::LoadClips() {
    Assets& assets = engine_.GetAssets();
    for (const std::filesystem::path& relative : FilesIn("clips", ".json")) {
        const std::string shown = ShownName(relative);
        const auto document = ReadJsonFile(root_.Folder() / relative, shown, errors_);
        if (!document) continue;
        for (AnimationClip& clip : ClipReader(errors_, shown).Read(*document)) {
            if (assets.FindClip(clip.name)) {
                errors_.Add(shown, "clip \"" + clip.name + "\"", "another clip has the same name");
                continue;
            }
            assets.AddClip(std::move(clip));
        }
    }
}

void ContentLoader::LoadTemplates() {
    Assets& assets = engine_.GetAssets();
    // Templates may name each other, so their references are checked once all are loaded;
    // until then every tree a reader built must stay alive, the refused ones included.
    std::vector<std::unique_ptr<LayoutReader>> readers;
    std::vector<std::unique_ptr<GameObject>> refused;
    for (const std::filesystem::path& relative : FilesIn("templates", ".json")) {
        const std::string shown = ShownName(relative);
        const auto document = ReadJsonFile(root_.Folder() / relative, shown, errors_);
        if (!document) continue;
        const nlohmann::json* list =
            TopLevelList(*document, "templates", "objects", errors_, shown);
        if (!list) continue;
        auto reader = std::make_unique<LayoutReader>(assets, BehaviourRegistry::Global(), errors_,
                                                     shown, LayoutReader::Kind::Templates);
        for (BuiltRoot& root : reader->ReadObjects(*list)) {
            if (assets.FindTemplate(root.object->Name())) {
                errors_.Add(shown, "object \"" + root.object->Name() + "\"",
                            "another template has the same name");
                refused.push_back(std::move(root.object));
                continue;
            }
            assets.AddTemplate(std::move(root.object));
        }
        readers.push_back(std::move(reader));
    }
    ReferenceScope scope;
    scope.inTemplate = true;
    scope.assets = &assets;
    for (const auto& reader : readers)
        reader->CheckReferences(scope);
}

bool ContentLoader::LoadScreens() {
    const std::string shown = ShownName("screens.json");
    const auto document = ReadJsonFile(root_.Folder() / "screens.json", shown, errors_);
    if (!document) return false;
    const nlohmann::json* list = TopLevelList(*document, "screens", "screens", errors_, shown);
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "screen entry " + std::to_string(i + 1);
        if (!entry.is_object()) {
            errors_.Add(shown, where, "should be an object, not " + DescribeType(entry));
            continue;
        }
        JsonFields fields(entry, errors_, shown, where);
        int index = -1;
        std::string layout;
        const bool hasIndex = fields.Read("index", index, 0);
        const bool hasLayout = fields.Read("layout", layout);
        fields.ReportUnknownKeys();
        if (!fields.Has("index")) fields.Error("needs an \"index\", a whole number from 0");
        if (!fields.Has("layout"))
            fields.Error("needs a \"layout\", a file such as layouts/menu.json");
        if (!hasIndex || !hasLayout) continue;
        // Screens are loaded by number, 0 first, so a number past the list's length leaves a
        // gap that no screen fills.
        if (static_cast<size_t>(index) >= list->size()) {
            fields.KeyError("index", "is " + std::to_string(index) +
                                         ", past the last screen: the " +
                                         std::to_string(list->size()) +
                                         " screens listed are numbered from 0 to " +
                                         std::to_string(list->size() - 1) + ", without gaps");
            continue;
        }
        if (screens_.contains(index)) {
            fields.Error("another entry already has index " + std::to_string(index));
            continue;
        }
        if (std::string problem = root_.PathProblem(layout); !problem.empty()) {
            fields.Error("the layout " + problem);
            continue;
        }
        auto screen =
            std::make_shared<ScreenLayout>(engine_, root_.Folder() / layout, ShownName(layout));
        screens_.emplace(index, screen);
        engine_.RegisterScreen(index, [screen](int) { return screen->Build(); });
    }
    return !screens_.empty();
}

ValidationResult ValidateContentFolder(const std::filesystem::path& folder,
                                       const ContentHook& beforeScreens) {
    // An engine of its own, so nothing of a running game is touched and no game code runs:
    // trees are built detached and never woken.
    Log log;
    log.SetEcho(false);
    HeadlessPlatform platform;
    Engine engine(platform, KeyValueStore::InMemory(log), log);
    ContentLoader loader(engine, folder);
    loader.Load();
    ContentErrors errors = loader.Errors();
    if (beforeScreens) beforeScreens(engine, errors);

    std::vector<ScreenLayout::Detached> screens;
    for (const auto& [index, layout] : loader.Screens()) {
        if (auto built = layout->BuildDetached(errors)) screens.push_back(std::move(*built));
    }
    // A persistent root of any screen may be in the scene when another screen loads.
    std::vector<const GameObject*> surviving;
    for (const auto& screen : screens) {
        for (const BuiltRoot& root : screen.roots) {
            if (root.persistent) surviving.push_back(root.object.get());
        }
    }
    for (const auto& screen : screens) {
        ReferenceScope scope;
        scope.assets = &engine.GetAssets();
        scope.roots = surviving;
        for (const BuiltRoot& root : screen.roots)
            scope.roots.push_back(root.object.get());
        screen.reader->CheckReferences(scope);
    }
    return {errors.Lines(), loader.Screens().size()};
}

std::vector<std::string> ValidateContent(const std::filesystem::path& folder) {
    return ValidateContentFolder(folder).faults;
}

}  // namespace engine
