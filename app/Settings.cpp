#include "app/Settings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/content/JsonFields.h"

namespace stillframe {

namespace {

struct TooDeep {};

// "line 3, column 5" of the character the parser stopped at. The parser's own message would
// quote the text it last read, and that may be the advertising key.
std::string Position(const std::string& text, size_t byte) {
    const size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        column = text[i] == '\n' ? 1 : column + 1;
        if (text[i] == '\n') ++line;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& shownName) {
    LoadedSettings loaded;
    const std::string name = shownName.empty() ? file.string() : shownName;
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        loaded.errors.push_back(name + ": the file is missing");
        return loaded;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        loaded.errors.push_back(name + ": the file cannot be read");
        return loaded;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth > engine::kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::parse_error& error) {
        loaded.errors.push_back(name + ": not valid JSON at " + Position(text, error.byte));
        return loaded;
    } catch (const nlohmann::json::exception&) {
        loaded.errors.push_back(name + ": not valid JSON");
        return loaded;
    } catch (const TooDeep&) {
        loaded.errors.push_back(name + ": nests too deeply to be settings");
        return loaded;
    }
    if (!json.is_object()) {
        loaded.errors.push_back(name + ": should be an object of texts, not " +
                                engine::DescribeType(json));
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
        // Named again for the lambda: clang before 16 (the web build's) cannot capture a
        // structured binding.
        auto known =
            std::find_if(std::begin(keys), std::end(keys),
                         [&given = key](const auto& entry) { return given == entry.first; });
        if (known == std::end(keys)) {
            loaded.errors.push_back(name + ": unknown key \"" + key + "\"");
        } else if (!value.is_string()) {
            loaded.errors.push_back(name + ": \"" + key + "\" should be a text, not " +
                                    engine::DescribeType(value));
        } else {
            *known->second = value.get<std::string>();
        }
    }
    for (const auto& [key, value] : keys) {
        if (!json.contains(key)) loaded.errors.push_back(name + ": needs \"" + key + "\"");
    }
    return loaded;
}

}  // namespace stillframe
