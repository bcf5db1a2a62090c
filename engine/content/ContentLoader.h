#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ScreenLayout.h"

namespace engine {

class Engine;

// The game's content folder, loaded once at start:
//   clips/*.json, images.json, sounds/*, templates/*.json  into the engine's assets
//   screens.json                                           one screen builder per index
// Every fault is one error line naming the file and the thing inside it; it goes to the
// engine's error log as it is found, and loading carries on with the rest.
//
//   ContentLoader content(engine, "content");
//   content.Load();
//   engine.LoadScreenNow(0);
class ContentLoader {
public:
    ContentLoader(Engine& engine, std::filesystem::path folder);

    // Fills the assets and registers the screens; false when not one screen could be
    // registered (no readable screens.json, or no good entry in it).
    bool Load();
    // The faults found by Load. Faults inside a layout are found when its screen is built.
    const ContentErrors& Errors() const { return errors_; }
    const std::map<int, std::shared_ptr<ScreenLayout>>& Screens() const { return screens_; }

    // "content/layouts/menu.json": the folder's own name and the path inside it, as authors
    // see their files.
    std::string ShownName(const std::filesystem::path& relative) const;

private:
    // The files of a subfolder with that extension, in name order; none when it is absent. A
    // link that leads out of the content folder is a fault, and left out.
    std::vector<std::filesystem::path> FilesIn(const char* subfolder, const char* extension);
    void LoadClips();
    void LoadTemplates();
    bool LoadScreens();

    Engine& engine_;
    ContentRoot root_;
    std::string folderName_;
    ContentErrors errors_;
    std::map<int, std::shared_ptr<ScreenLayout>> screens_;
};

// "content/layouts/menu.json" for a file inside the folder: the folder's own name and the path
// inside it, as authors see their files; the folder's own name for an empty path.
std::string ShownContentName(const std::filesystem::path& folder,
                             const std::filesystem::path& relative);

// What validation found: every fault as an error line (none when the content is sound), and
// how many screens were registered.
struct ValidationResult {
    std::vector<std::string> faults;
    size_t screens = 0;
};

// Runs after the folder is loaded and before any screen is built: the game loads what it
// keeps in its own files (its templates among them) into the engine and reports their faults.
using ContentHook = std::function<void(Engine& engine, ContentErrors& errors)>;

// Loads the folder as the game would and builds every screen's trees, detached, without
// running any game code. For `stillframe validate`.
ValidationResult ValidateContentFolder(const std::filesystem::path& folder,
                                       const ContentHook& beforeScreens = {});
// The faults alone.
std::vector<std::string> ValidateContent(const std::filesystem::path& folder);

}  // namespace engine
