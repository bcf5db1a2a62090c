#include "engine/content/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/InputFile.h"
#include "engine/base/ShortText.h"
#include "engine/content/ContentErrors.h"

namespace engine {

namespace {

constexpr const char* kColorForms =
    "should be [r, g, b] or [r, g, b, a] with values from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";

std::string Quoted(std::string_view key) {
    // Appended rather than "\"" + text: g++ 12 warns falsely (-Wrestrict) on that form.
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '"').append(key).append(1, '"');
    return quoted;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The parser's own words, without its "[json.exception.parse_error.101] " prefix.
// Long enough for any words of the parser's, short enough for one line.
constexpr size_t kMaxParserWords = 300;

// The parser's words for what was wrong, without its prefix and its position (told from the
// byte instead), and with the text it quotes cut to a short prefix: it quotes all it last
// read, which for a string never closed is the rest of the file.
std::string ParserMessage(const std::exception& error) {
    std::string text = error.what();
    if (text.starts_with("[json.exception.")) {
        const size_t end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    if (text.starts_with("parse error")) {
        const size_t colon = text.find(": ");
        if (colon != std::string::npos) text.erase(0, colon + 2);
    }
    // "…; last read: 'TOKEN'" or "…; last read: 'TOKEN'; expected ']'" from a syntax error,
    // "number overflow parsing 'TOKEN'" from a number too large.
    size_t open = text.find("; last read: '");
    // A syntax error's other quotes are the parser's names of tokens, short and its own.
    if (open == std::string::npos && !text.starts_with("syntax error")) open = text.find(" '");
    if (open != std::string::npos) {
        const size_t tokenStart = text.find('\'', open) + 1;
        size_t tokenEnd = text.size();
        std::string after;
        const size_t expected = text.rfind("'; expected ");
        if (expected != std::string::npos && expected >= tokenStart &&
            text.size() - expected < 64) {
            tokenEnd = expected;
            after = text.substr(expected + 1);
        } else if (text.ends_with('\'') && text.size() > tokenStart) {
            tokenEnd = text.size() - 1;
        }
        text = text.substr(0, tokenStart - 1) +
               QuotedPrefix(std::string_view(text).substr(tokenStart, tokenEnd - tokenStart)) +
               after;
    }
    if (text.size() > kMaxParserWords) text = text.substr(0, kMaxParserWords) + "…";
    return text;
}

// "line 3, column 5" of the character the parser stopped at.
std::string Position(std::string_view text, size_t byte) {
    const size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        column = text[i] == '\n' ? 1 : column + 1;
        if (text[i] == '\n') ++line;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

struct TooDeep {};

// "should be from 0 to 1", or just the bound that was asked for.
template <class T, class Format>
std::string RangeText(T min, T max, T lowest, T highest, Format format) {
    if (max == highest) return "should be at least " + format(min);
    if (min == lowest) return "should be at most " + format(max);
    return "should be from " + format(min) + " to " + format(max);
}

// How deep lists and objects nest, counted over the text as a parser would walk it: a bracket
// inside a string does not count. A text that is not JSON may count wrong, but never less than
// the parser would nest before it finds the fault.
int MaxNesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string DescribeType(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return value.is_number_float() ? "a number" : "a whole number";
    }
}

bool ToFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > JsonFields::kFloatMax) return false;
    out = static_cast<float>(number);
    return true;
}

bool ToInt(const nlohmann::json& value, int& out) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(JsonFields::kIntMax)) return false;
        out = static_cast<int>(value.get<uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < JsonFields::kIntMin || number > JsonFields::kIntMax) return false;
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number != std::floor(number) || number < JsonFields::kIntMin ||
            number > JsonFields::kIntMax) {
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    return false;
}

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::optional<Color> ParseColor(const nlohmann::json& value) {
    if (value.is_string()) return ParseHexColor(value.get<std::string>());
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ToFloat(value[i], channels[i]) || channels[i] < 0 || channels[i] > 1) {
            return std::nullopt;
        }
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

JsonFields::JsonFields(const nlohmann::json& object, ContentErrors& errors, std::string file,
                       std::string where)
    : object_(object), errors_(errors), file_(std::move(file)), where_(std::move(where)) {}

const nlohmann::json* JsonFields::Get(std::string_view key) {
    auto found = object_.find(key);
    if (found == object_.end()) return nullptr;
    known_.push_back(&found.key());
    return &*found;
}

void JsonFields::Error(std::string message) {
    errors_.Add(file_, where_, std::move(message));
}

void JsonFields::KeyError(std::string_view key, std::string message) {
    Error(Quoted(key) + " " + message);
}

void JsonFields::ReportUnknownKeys() {
    if (!object_.is_object()) return;
    for (auto item = object_.begin(); item != object_.end(); ++item) {
        const std::string& key = item.key();
        if (std::find(known_.begin(), known_.end(), &key) == known_.end())
            Error("unknown key " + Quoted(key));
    }
}

bool JsonFields::Read(std::string_view key, bool& out) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    if (!value->is_boolean()) {
        KeyError(key, "should be true or false, not " + DescribeType(*value));
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool JsonFields::Read(std::string_view key, int& out, int min, int max) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    int number = 0;
    if (!ToInt(*value, number)) {
        std::string problem = "should be a whole number that fits in 32 bits";
        if (!value->is_number()) {
            problem = "should be a whole number, not " + DescribeType(*value);
        } else if (value->get<double>() != std::floor(value->get<double>())) {
            problem = "should be a whole number, not " + FormatNumber(value->get<double>());
        }
        KeyError(key, problem);
        return false;
    }
    if (number < min || number > max) {
        KeyError(key,
                 RangeText(min, max, kIntMin, kIntMax, [](int n) { return std::to_string(n); }) +
                     ", not " + std::to_string(number));
        return false;
    }
    out = number;
    return true;
}

bool JsonFields::Read(std::string_view key, float& out, float min, float max) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    float number = 0;
    if (!ToFloat(*value, number)) {
        KeyError(key, value->is_number() ? "is too large"
                                         : "should be a number, not " + DescribeType(*value));
        return false;
    }
    if (number < min || number > max) {
        KeyError(key, RangeText(min, max, -kFloatMax, kFloatMax, FormatNumber) + ", not " +
                          FormatNumber(number));
        return false;
    }
    out = number;
    return true;
}

bool JsonFields::Read(std::string_view key, std::string& out) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    if (!value->is_string()) {
        KeyError(key, "should be a text, not " + DescribeType(*value));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool JsonFields::Read(std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    bool texts = value->is_array();
    for (size_t i = 0; texts && i < value->size(); ++i)
        texts = (*value)[i].is_string();
    if (!texts) {
        KeyError(key, "should be a list of texts");
        return false;
    }
    out = value->get<std::vector<std::string>>();
    return true;
}

bool JsonFields::Numbers(std::string_view key, const nlohmann::json& value, size_t minCount,
                         size_t maxCount, std::vector<float>& out) {
    bool good = value.is_array() && value.size() >= minCount && value.size() <= maxCount;
    out.assign(good ? value.size() : 0, 0.0f);
    for (size_t i = 0; good && i < value.size(); ++i)
        good = ToFloat(value[i], out[i]);
    if (!good) {
        const std::string count =
            minCount == maxCount ? std::to_string(minCount)
                                 : std::to_string(minCount) + " or " + std::to_string(maxCount);
        KeyError(key, "should be a list of " + count + " numbers, not " +
                          (value.is_array() ? "a list of " + std::to_string(value.size()) +
                                                  " values of which not all are numbers"
                                            : DescribeType(value)));
    }
    return good;
}

bool JsonFields::Read(std::string_view key, Vec2& out) {
    const nlohmann::json* value = Get(key);
    std::vector<float> numbers;
    if (!value || !Numbers(key, *value, 2, 2, numbers)) return false;
    out = {numbers[0], numbers[1]};
    return true;
}

bool JsonFields::ReadVec3(std::string_view key, Vec3& out, float missingZ) {
    const nlohmann::json* value = Get(key);
    std::vector<float> numbers;
    if (!value || !Numbers(key, *value, 2, 3, numbers)) return false;
    out = {numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : missingZ};
    return true;
}

bool JsonFields::ReadRotation(std::string_view key, Vec3& out) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    float z = 0;
    if (value->is_number()) {
        if (!ToFloat(*value, z)) {
            KeyError(key, "is too large");
            return false;
        }
        out = {0, 0, z};
        return true;
    }
    std::vector<float> numbers;
    if (!Numbers(key, *value, 3, 3, numbers)) return false;
    out = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool JsonFields::ReadRect(std::string_view key, Rect& out) {
    const nlohmann::json* value = Get(key);
    std::vector<float> numbers;
    if (!value || !Numbers(key, *value, 4, 4, numbers)) return false;
    out = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

bool JsonFields::Read(std::string_view key, Color& out) {
    const nlohmann::json* value = Get(key);
    if (!value) return false;
    const std::optional<Color> color = ParseColor(*value);
    if (!color) {
        KeyError(key, kColorForms);
        return false;
    }
    out = *color;
    return true;
}

const nlohmann::json* TopLevelList(const nlohmann::json& document, const char* key,
                                   const char* itemsWord, ContentErrors& errors,
                                   const std::string& file) {
    if (!document.is_object()) {
        errors.Add(file, "",
                   std::string("should be an object {\"") + key + "\": [...]}, not " +
                       DescribeType(document));
        return nullptr;
    }
    JsonFields fields(document, errors, file, "");
    const nlohmann::json* list = fields.Get(key);
    fields.ReportUnknownKeys();
    if (!list) {
        fields.Error(std::string("needs \"") + key + "\": a list of " + itemsWord);
    } else if (!list->is_array()) {
        fields.KeyError(
            key, std::string("should be a list of ") + itemsWord + ", not " + DescribeType(*list));
        list = nullptr;
    }
    return list;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                           const std::string& shownName, ContentErrors& errors,
                                           JsonFault fault) {
    InputFile input = InputFile::Read(path);
    if (input.outcome != InputFile::Outcome::Read) {
        errors.Add(shownName, "",
                   input.outcome == InputFile::Outcome::Missing ? "the file is missing"
                                                                : "the file cannot be read");
        return std::nullopt;
    }
    const std::string& text = input.bytes;
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        // The parser with a callback is much slower, and a levels.json of a thousand levels
        // is felt at start; only a text that may nest too deeply needs it.
        if (MaxNesting(text) <= kMaxJsonDepth) return nlohmann::json::parse(text);
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::parse_error& error) {
        errors.Add(
            shownName, "",
            fault == JsonFault::PositionOnly
                ? "not valid JSON at " + Position(text, error.byte)
                : "not valid JSON at " + Position(text, error.byte) + ": " + ParserMessage(error));
    } catch (const nlohmann::json::exception& error) {
        errors.Add(shownName, "",
                   fault == JsonFault::PositionOnly ? std::string("not valid JSON")
                                                    : "not valid JSON: " + ParserMessage(error));
    } catch (const TooDeep&) {
        errors.Add(
            shownName, "",
            "lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    }
    return std::nullopt;
}

}  // namespace engine
