#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/TextTable.h"
#include "screens/AccessibilitySwitch.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShipped = STILLFRAME_CONTENT_DIR;
const fs::path kSubset = kShipped.parent_path() / "web" / "DejaVuSans-subset.ttf";
constexpr const char* kFullFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kRemake = " (tools/subset_font.py makes the subset again)";

struct ShownText {
    std::string where;
    std::string text;
};

void CollectStrings(const nlohmann::json& value, const std::string& where,
                    std::vector<ShownText>& into) {
    if (value.is_string()) {
        into.push_back({where, value.get<std::string>()});
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            CollectStrings(item, where, into);
    }
}

// Every text the game can put on the screen: the interface texts in all nine languages, the
// letter pools, and every string of the shipped content (level titles and answers, texts the
// layouts write themselves).
std::vector<ShownText> TextsTheGameShows() {
    std::vector<ShownText> texts;
    const stillframe::TextTable& table = stillframe::SharedTextTable();
    for (int language = 0; language < stillframe::kLanguageCount; ++language) {
        for (int text = 0; text < stillframe::kTextCount; ++text) {
            texts.push_back({"text " + std::to_string(text) + " in " +
                                 std::string(stillframe::kLanguageNamesInEnglish[language]),
                             table[language][text]});
        }
    }
    for (const auto& alphabet :
         {stillframe::BuiltInLatinAlphabet(), stillframe::BuiltInCyrillicAlphabet()}) {
        for (const std::string& letter : alphabet)
            texts.push_back({"the letter pool", letter});
    }
    texts.push_back(
        {"the accessibility switch", std::string(stillframe::AccessibilitySwitch::kMark)});
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kShipped)) {
        if (entry.path().extension() == ".json") files.insert(entry.path());
    }
    for (const fs::path& file : files)
        CollectStrings(nlohmann::json::parse(std::ifstream(file)),
                       fs::relative(file, kShipped).string(), texts);
    return texts;
}

// The code points of UTF-8 text; the shipped texts are valid UTF-8 (validate checks them).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

class WebFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// The browser draws with the subset alone: a character it lacks would be a box there, and a
// glyph drawn wider or narrower would undo the fit that validate checks with the full font.
// (Kerning pairs come along with their glyphs; the native SDL_ttf kerns through HarfBuzz and
// the browser's from the legacy table, so whole lines are not compared.)
TEST_F(WebFontTest, TheSubsetHasEveryCharacterTheGameShowsAtItsFullWidth) {
    ASSERT_TRUE(fs::is_regular_file(kSubset)) << kSubset << " is missing" << kRemake;
    const std::vector<ShownText> texts = TextsTheGameShows();
    ASSERT_GT(texts.size(), 500u);
    for (const int size : {20, 52, 96}) {
        TTF_Font* subset = TTF_OpenFont(kSubset.c_str(), size);
        TTF_Font* full = TTF_OpenFont(kFullFont, size);
        ASSERT_TRUE(subset && full) << TTF_GetError();
        std::set<char32_t> checked;
        for (const ShownText& shown : texts) {
            for (const char32_t point : CodePoints(shown.text)) {
                if (point < 0x20 || !checked.insert(point).second) continue;
                if (!TTF_GlyphIsProvided32(subset, point)) {
                    ADD_FAILURE() << shown.where << ": \"" << shown.text << "\" has U+" << std::hex
                                  << std::uppercase << static_cast<uint32_t>(point) << std::dec
                                  << ", which the subset lacks" << kRemake;
                    continue;
                }
                int subsetAdvance = 0, fullAdvance = 0;
                TTF_GlyphMetrics32(subset, point, nullptr, nullptr, nullptr, nullptr,
                                   &subsetAdvance);
                TTF_GlyphMetrics32(full, point, nullptr, nullptr, nullptr, nullptr, &fullAdvance);
                EXPECT_EQ(subsetAdvance, fullAdvance)
                    << "U+" << std::hex << static_cast<uint32_t>(point) << std::dec << " at "
                    << size << " px" << kRemake;
            }
        }
        TTF_CloseFont(subset);
        TTF_CloseFont(full);
    }
}

}  // namespace
