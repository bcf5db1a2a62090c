#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

// A sound entry of levels.json, named "Level_1_", with two titles and the pictures
// pictures/p.png, a.png and b.png; `changes` replace its keys, and a null removes one.
inline nlohmann::json SoundLevel(const nlohmann::json& changes = nlohmann::json::object()) {
    using nlohmann::json;
    json level = {
        {"name", "Level_1_"},
        {"nameOfLevel", json(std::vector<std::string>(9, "LEVEL 1"))},
        {"languagesName",
         {"English", "Русский", "Deutsch", "Français", "Italiano", "Español", "Português",
          "Nederlands", "Türkçe"}},
        {"previewLevel", {"pictures/p.png"}},
        {"words_List", {"ALIEN", "JAWS"}},
        {"language1", {"ЧУЖОЙ", "ЧЕЛЮСТИ"}},
        {"image", {"pictures/a.png", "pictures/b.png"}},
    };
    level.merge_patch(changes);
    return level;
}

}  // namespace testing_support
