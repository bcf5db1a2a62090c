#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/LayoutReader.h"

namespace engine {

class BehaviourRegistry;
class ContentErrors;
class Engine;

// One screen's layout file. It is parsed once and kept; every load of the screen builds its
// trees afresh, detached, checks them, then puts them in the scene (persistent roots marked
// first, so their creation hooks already see it).
class ScreenLayout {
public:
    ScreenLayout(Engine& engine, std::filesystem::path file, std::string shownName);

    // The screen builder: false, after an error line, when the file cannot be read or is not a
    // layout. Faults inside the layout are logged on the first build only, so loading a screen
    // again does not repeat them.
    bool Build();

    // The trees as built, not yet checked nor in a scene; for validation. Nothing when the file
    // cannot be read or is not a layout.
    struct Detached {
        std::vector<BuiltRoot> roots;
        std::unique_ptr<LayoutReader> reader;  // holds the references still to check
    };
    std::optional<Detached> BuildDetached(ContentErrors& errors);

    const std::string& ShownName() const { return shownName_; }

private:
    const nlohmann::json* Document(ContentErrors& errors);

    Engine& engine_;
    std::filesystem::path file_;
    std::string shownName_;
    std::optional<nlohmann::json> document_;
    bool built_ = false;
};

}  // namespace engine
