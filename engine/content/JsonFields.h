#pragma once

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class ContentErrors;

// Reads one authored JSON object key by key, each with its type checked. Every read names its
// key as known, so ReportUnknownKeys can tell the author about a typo instead of ignoring it.
// A read returns true when the key is there and good; a key of the wrong kind is one error line
// and leaves the value as it was.
class JsonFields {
public:
    static constexpr int kIntMin = std::numeric_limits<int>::min();
    static constexpr int kIntMax = std::numeric_limits<int>::max();
    static constexpr float kFloatMax = std::numeric_limits<float>::max();

    JsonFields(const nlohmann::json& object, ContentErrors& errors, std::string file,
               std::string where);

    bool Has(std::string_view key) const { return object_.contains(key); }
    // The raw value, or nullptr when the key is absent.
    const nlohmann::json* Get(std::string_view key);

    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out, int min = kIntMin, int max = kIntMax);
    bool Read(std::string_view key, float& out, float min = -kFloatMax, float max = kFloatMax);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, std::vector<std::string>& out);
    bool Read(std::string_view key, Vec2& out);
    bool Read(std::string_view key, Color& out);
    // Two numbers leave z at missingZ.
    bool ReadVec3(std::string_view key, Vec3& out, float missingZ);
    // A number turns about z only; a list of three is Euler degrees.
    bool ReadRotation(std::string_view key, Vec3& out);
    // [x, y, width, height].
    bool ReadRect(std::string_view key, Rect& out);

    void Error(std::string message);
    void KeyError(std::string_view key, std::string message);
    void ReportUnknownKeys();

    ContentErrors& Errors() { return errors_; }
    const std::string& File() const { return file_; }
    const std::string& Where() const { return where_; }

private:
    bool Numbers(std::string_view key, const nlohmann::json& value, size_t minCount,
                 size_t maxCount, std::vector<float>& out);

    const nlohmann::json& object_;
    ContentErrors& errors_;
    std::string file_;
    std::string where_;
    // The object's own keys that were asked for, by address: an object has a few keys, and a
    // screen's layout is read anew each time it opens.
    std::vector<const std::string*> known_;
};

// "a number", "a text", "a list"… for messages about a value of the wrong kind.
std::string DescribeType(const nlohmann::json& value);
// A JSON number that fits a float; false for anything else.
bool ToFloat(const nlohmann::json& value, float& out);
// A whole JSON number that fits an int (2.0 counts as whole); false for anything else.
bool ToInt(const nlohmann::json& value, int& out);
// Shortest readable form of a number for messages.
std::string FormatNumber(double value);
// Colours as authors write them: [r, g, b], [r, g, b, a] from 0 to 1, "#rrggbb", "#rrggbbaa".
std::optional<Color> ParseColor(const nlohmann::json& value);

// A file's top-level list under its one key ("clips", "templates", "objects"), or nullptr after
// an error line when the document is not shaped {"key": [...]}.
const nlohmann::json* TopLevelList(const nlohmann::json& document, const char* key,
                                   const char* itemsWord, ContentErrors& errors,
                                   const std::string& file);

// Deeper documents are refused: nothing an author writes needs it, and it keeps a hostile file
// from exhausting the stack of whoever walks the tree.
inline constexpr int kMaxJsonDepth = 200;

// How a text that is not JSON is told. The parser's own words quote the text it last read, and
// a file that holds a secret must not show it: such a file is told by line and column only.
enum class JsonFault { ParserWords, PositionOnly };

// The parsed file, or nothing after one error line: missing, unreadable, not JSON (with the
// parser's line and column), or nested too deeply.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                           const std::string& shownName, ContentErrors& errors,
                                           JsonFault fault = JsonFault::ParserWords);

}  // namespace engine
