#include "app/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

namespace stillframe {

LoadedSettings LoadSettings(const std::filesystem::path& file) {
    LoadedSettings loaded;
    const std::string name = file.string();
    std::ifstream in(file);
    if (!in) {
        loaded.errors.push_back(name + ": cannot be read");
        return loaded;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        loaded.errors.push_back(name + ": is not a JSON object");
        return loaded;
    }
    Settings& settings = loaded.settings;
    const std::pair<const char*, std::string*> keys[] = {
        {"advertisingAppKey", &settings.advertisingAppKey},
        {"privacySite", &settings.privacySite},
        {"storeWebHost", &settings.storeWebHost},
        {"applicationId", &settings.applicationId},
        {"remoteConfigUrl", &settings.remoteConfigUrl},
    };
    for (const auto& [key, value] : json.items()) {
        auto known = std::find_if(std::begin(keys), std::end(keys),
                                  [&](const auto& entry) { return key == entry.first; });
        if (known == std::end(keys)) {
            loaded.errors.push_back(name + ": unknown key \"" + key + "\"");
        } else if (!value.is_string()) {
            loaded.errors.push_back(name + ": \"" + key + "\" must be a text");
        } else {
            *known->second = value.get<std::string>();
        }
    }
    return loaded;
}

}  // namespace stillframe
