#include "engine/content/PlainJsonReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Any value the plain reader reads, as a tree, to hold against what nlohmann parses.
bool ReadValue(PlainJsonReader& json, Json& out) {
    switch (json.Peek()) {
        case '{': {
            out = Json::object();
            std::string key;
            if (!json.Open('{')) return false;
            while (json.Next()) {
                if (!json.Key(key) || !ReadValue(json, out[key])) return false;
            }
            return !json.Failed();
        }
        case '[': {
            out = Json::array();
            if (!json.Open('[')) return false;
            while (json.Next()) {
                if (!ReadValue(json, out.emplace_back())) return false;
            }
            return !json.Failed();
        }
        case '"': {
            std::string text;
            if (!json.Text(text)) return false;
            out = text;
            return true;
        }
        case 't':
        case 'f': {
            bool flag = false;
            if (!json.Boolean(flag)) return false;
            out = flag;
            return true;
        }
        default: {
            int64_t number = 0;
            if (!json.Integer(number)) return false;
            out = number;
            return true;
        }
    }
}

class PlainJsonReaderTest : public ::testing::Test {
protected:
    // The document read whole, or nothing when the reader declines it.
    std::optional<Json> Read(const std::string& text) {
        const std::filesystem::path file = temp.Path() / "read.json";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        FileBytes bytes(file);
        PlainJsonReader json(bytes);
        Json read;
        if (!ReadValue(json, read) || !json.AtEnd()) return std::nullopt;
        return read;
    }

    testing_support::TempFolder temp{"stillframe-plain-json"};
};

TEST_F(PlainJsonReaderTest, ReadsWhatTheParserReads) {
    // Texts and sequences across the 64 KB block: a Cyrillic letter split by it, an escape
    // after it.
    const std::string filler(65536 - 12, 'x');
    for (const std::string& text : {
             std::string(R"({"levels": [{"name": "Level_1_", "n": [0, -7, 123456789012345678]}]})"),
             std::string(" \t\r\n[true, false, [], {}, \"\", [[\"a\"]]] \n"),
             std::string(R"(["ЧУЖОЙ", "Türkçe", "€", "😀", "a\"b\\c\/d\n\t\r\b\f"])"),
             "[\"" + filler + "ЧУЖОЙ\"]",
             "[\"" + filler + "abcd\\n\"]",
             "[\"" + filler + "\", 12345678]",
         }) {
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_EQ(Read(text), Json::parse(text));
    }
}

TEST_F(PlainJsonReaderTest, DeclinesFaultsAndWhatIsNotPlain) {
    struct Case {
        const char* what;
        std::string text;
        bool json;  // the parser reads it: plain JSON it is not, but JSON all the same
    };
    for (const Case& c : std::vector<Case>{
             {"a \\u escape", R"(["\u00e9"])", true},
             {"a fraction", "[1.5]", true},
             {"an exponent", "[1e3]", true},
             {"19 digits", "[1234567890123456789]", true},
             {"a byte order mark", "\xEF\xBB\xBF[1]", true},
             {"a leading zero", "[01]", false},
             {"a minus alone", "[-]", false},
             {"a control character in a text", "[\"a\tb\"]", false},
             {"an overlong form", "[\"\xC0\x80\"]", false},
             {"a surrogate", "[\"\xED\xA0\x80\"]", false},
             {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false},
             {"a sequence cut short", "[\"\xD0\"]", false},
             {"a lone continuation byte", "[\"\x80\"]", false},
             {"an unknown escape", R"(["\x"])", false},
             {"a text never closed", "[\"abc", false},
             {"a comma before the end", "[1,]", false},
             {"no comma", "[1 2]", false},
             {"a key without a colon", R"({"a" 1})", false},
             {"a second value", "[1] [2]", false},
             {"a list never closed", "[1, 2", false},
             {"nothing", "", false},
             {"a misspelt true", "[tru]", false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Json::accept(c.text), c.json);
        EXPECT_EQ(Read(c.text), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
