#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace stillframe {

// Where an author finds an object the game shows: the file that lays it out and its path there.
// The faults of unreadable files are the loader's to tell; here they only leave names unknown.
class ContentPlaces {
public:
    struct Place {
        std::string file;  // "content/layouts/menu.json", as validate names files
        std::string path;  // in the scene, or in its template for a template's copy
    };

    explicit ContentPlaces(const std::filesystem::path& folder);

    // A template's copy is named by the template's file (the loaded templates are in `assets`),
    // anything else by the layout of the screen `screenIndex` or, for a root kept from another
    // screen, by that screen's; an object no file made by the content folder alone.
    Place Of(const engine::GameObject& object, int screenIndex, const engine::Assets& assets) const;

private:
    struct Screen {
        std::string file;
        std::vector<std::string> roots;
    };

    std::string folderName_;
    std::map<int, Screen> screens_;
    std::vector<std::pair<std::string, std::string>> templates_;  // name, file
};

}  // namespace stillframe
