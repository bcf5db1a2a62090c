#include "app/ContentPlaces.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace stillframe {

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

// The names of a layout's or a template file's roots, as the objects built from them are named.
std::vector<std::string> RootNames(const nlohmann::json& document, const char* list) {
    std::vector<std::string> names;
    const auto found = document.find(list);
    if (found == document.end() || !found->is_array()) return names;
    for (const nlohmann::json& root : *found) {
        if (!root.is_object()) continue;
        for (const char* key : {"name", "template"}) {
            const auto name = root.find(key);
            if (name != root.end() && name->is_string()) {
                names.push_back(name->get<std::string>());
                break;
            }
        }
    }
    return names;
}

// `below` runs from the object up to the child of `at`.
bool IsCopy(const GameObject& at, const GameObject& original,
            const std::vector<std::string>& below) {
    const GameObject* part = &original;
    for (auto name = below.rbegin(); part && name != below.rend(); ++name)
        part = part->FindChild(*name);
    if (!part) return false;
    if (at.Name() == original.Name() || at.Name() == original.Name() + "(Clone)") return true;
    const auto& children = original.Children();
    if (children.empty() || at.Children().size() < children.size()) return false;
    for (size_t i = 0; i < children.size(); ++i) {
        if (at.Children()[i]->Name() != children[i]->Name()) return false;
    }
    return true;
}

}  // namespace

ContentPlaces::ContentPlaces(const fs::path& folder)
    : folderName_(engine::ShownContentName(folder, {})) {
    if (const auto screens = ReadJson(folder / "screens.json")) {
        const auto list = screens->find("screens");
        for (const nlohmann::json& entry :
             list != screens->end() && list->is_array() ? *list : nlohmann::json::array()) {
            if (!entry.is_object() || !entry.contains("index") || !entry.contains("layout") ||
                !entry["index"].is_number_integer() || !entry["layout"].is_string()) {
                continue;
            }
            const std::string layout = entry["layout"].get<std::string>();
            Screen& screen = screens_[entry["index"].get<int>()];
            screen.file = engine::ShownContentName(folder, layout);
            if (const auto document = ReadJson(folder / layout))
                screen.roots = RootNames(*document, "objects");
        }
    }
    std::error_code code;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder / "templates", code), end; !code && it != end;
         it.increment(code)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const auto document = ReadJson(file);
        if (!document) continue;
        for (std::string& name : RootNames(*document, "templates")) {
            templates_.push_back(
                {std::move(name), engine::ShownContentName(folder, "templates" / file.filename())});
        }
    }
}

ContentPlaces::Place ContentPlaces::Of(const GameObject& object, int screenIndex,
                                       const engine::Assets& assets) const {
    // A copy of a template, found from the object up: by its name, or, where the game renamed
    // it (a level tile is called after its level), by its children.
    std::vector<std::string> below;
    for (const GameObject* at = &object; at; at = at->Parent()) {
        for (const auto& [name, file] : templates_) {
            const GameObject* original = assets.FindTemplate(name);
            if (original && IsCopy(*at, *original, below)) {
                std::string path = name;
                for (auto part = below.rbegin(); part != below.rend(); ++part)
                    path += "/" + *part;
                return {file, path};
            }
        }
        below.push_back(at->Name());
    }
    const GameObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    const auto holds = [&root](const Screen& screen) {
        return std::find(screen.roots.begin(), screen.roots.end(), root->Name()) !=
               screen.roots.end();
    };
    // Persistent roots come from another screen's layout.
    const auto current = screens_.find(screenIndex);
    if (current != screens_.end() && holds(current->second))
        return {current->second.file, object.Path()};
    for (const auto& [index, screen] : screens_) {
        if (holds(screen)) return {screen.file, object.Path()};
    }
    return {folderName_, object.Path()};
}

}  // namespace stillframe
