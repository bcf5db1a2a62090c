#include "app/Settings.h"

#include <optional>
#include <utility>

#include "data/ControlCharacters.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"

namespace stillframe {

LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& shownName) {
    LoadedSettings loaded;
    const std::string name = shownName.empty() ? file.string() : shownName;
    engine::ContentErrors errors;
    const std::optional<nlohmann::json> json =
        engine::ReadJsonFile(file, name, errors, engine::JsonFault::PositionOnly);
    if (json && !json->is_object()) {
        errors.Add(name, "", "should be an object of texts, not " + engine::DescribeType(*json));
    } else if (json) {
        GameSettings& settings = loaded.settings;
        // Alphabetical: the order in which a parsed object walks its keys.
        const std::pair<const char*, std::string*> keys[] = {
            {"advertisingAppKey", &settings.advertisingAppKey},
            {"applicationId", &settings.applicationId},
            {"privacySite", &settings.privacySite},
            {"remoteConfigUrl", &settings.remoteConfigUrl},
            {"storeWebHost", &settings.storeWebHost},
        };
        engine::JsonFields fields(*json, errors, name, "");
        for (const auto& [key, value] : keys) {
            if (!fields.Read(key, *value)) continue;
            // Only the character is named: the value may be the secret key. A value that holds
            // one could carry a line break into a request or a link, so it is not used.
            if (const std::string found = ControlCharacters::First(*value); !found.empty()) {
                fields.KeyError(
                    key, "holds the control character " + found + "; the setting is not used");
                value->clear();
            }
        }
        // Optional: without them interstitials keep the game's own pace.
        constexpr int kLongestPacingSeconds = 24 * 60 * 60;
        fields.Read("interstitialGraceSeconds", settings.interstitialGraceSeconds, 0,
                    kLongestPacingSeconds);
        fields.Read("interstitialMinSeconds", settings.interstitialMinSeconds, 0,
                    kLongestPacingSeconds);
        fields.ReportUnknownKeys();
        for (const auto& [key, value] : keys) {
            if (!fields.Has(key)) fields.Error(std::string("needs \"") + key + "\"");
        }
    }
    loaded.errors = errors.Lines();
    return loaded;
}

}  // namespace stillframe
