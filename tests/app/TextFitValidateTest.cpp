/*
 * Runs the app's validate command on a copy of some game content with a deliberate change in it,
 * and compares the exit code and the printed lines with the exact text expected. Each test copies
 * a content folder into its own temporary one, edits a JSON file there through Read, Find and
 * Write, and only then calls Validate, so the source folders stay as they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = STILLFRAME_TEST_FIXTURES;
const fs::path kShipped = STILLFRAME_CONTENT_DIR;

// `stillframe validate` measuring every interface text the game shows, in every language.
class TextFitValidateTest : public ::testing::Test {
protected:
    // With an empty path, folder would be the relative "content" and the copy would land in the
    // working directory. A fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }

    // Returns the output line by line and the exit code through the parameter. A final line break
    // adds no empty entry, so a run that prints nothing gives an empty list.
    std::vector<std::string> Validate(int& code) {
        std::string output;
        code = testing_support::RunApp("validate --content '" + folder.string() + "'", output);
        std::istringstream in(output);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static json Read(const fs::path& file) { return json::parse(std::ifstream(file)); }
    static void Write(const fs::path& file, const json& document) {
        std::ofstream(file) << document.dump(2);
    }

    // The object of that name anywhere below `objects`.
    static json* Find(json& objects, const std::string& name) {
        // Checks an object before its children and takes the first match in document order. The
        // pointer leads into the document itself, so edits through it are what Write saves. It is
        // null when the name is missing, and the tests dereference it unchecked.
        for (json& object : objects) {
            if (object.value("name", "") == name) return &object;
            if (object.contains("children")) {
                if (json* found = Find(object["children"], name)) return found;
            }
        }
        return nullptr;
    }

    testing_support::TempFolder temp{"stillframe-textfit"};
    // Declared after temp, because members are initialised in order of declaration and this one
    // uses temp's path.
    fs::path folder = temp.Path() / "content";
};

TEST_F(TextFitValidateTest, ATextThatCannotFitItsBoxIsOneLineNamingWhereAndByHowMuch) {
    fs::copy(kFixtures / "levels-basic", folder, fs::copy_options::recursive);
    json menu = Read(folder / "layouts/menu.json");
    json& canvas = *Find(menu["objects"], "Canvas");
    // json::array makes the single component a list outright; a bare brace list becomes an object
    // or an array depending on its contents.
    const auto text = [](const char* name, json size, const char* words, int fontSize) {
        return json{{"name", name},
                    {"size", size},
                    {"components",
                     json::array({{{"type", "UiText"}, {"text", words}, {"fontSize", fontSize}}})}};
    };
    // Fits as it is; fits once shrunk; cannot fit even at its smallest size.
    canvas["children"].push_back(text("Title", {900, 200}, "STILLFRAME", 100));
    canvas["children"].push_back(text("Play", {240, 120}, "PLAY AGAIN", 60));
    // The same words and font size as Title, in a box 300 wide instead of 900, so the narrower box
    // is what makes it fail.
    canvas["children"].push_back(text("Banner", {300, 120}, "STILLFRAME", 100));
    Write(folder / "layouts/menu.json", menu);

    int code = 0;
    const std::vector<std::string> lines = Validate(code);
    EXPECT_EQ(code, 1);
    // The whole list is compared, so Title, Play and the rest of the copied content must produce
    // no line.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "content/layouts/menu.json: Canvas/Banner, every language: 127 px too "
                         "wide at the smallest size (STILLFRAME)"});
}

// The shipped game with its locked level tile's last line in its old, narrow box: the
// Russian line wraps, overflows and runs into the line above, the others still fit.
TEST_F(TextFitValidateTest, TheShippedGameNamesTheLanguageWhoseLockedTileOverflows) {
    fs::copy(kShipped, folder, fs::copy_options::recursive);
    json tiles = Read(folder / "templates/menuTiles.json");
    json& line = *Find(tiles["templates"], "ToUnlockText");
    line["position"] = {60, -110};
    line["size"] = {340, 50};
    Write(folder / "templates/menuTiles.json", tiles);

    int code = 0;
    const std::vector<std::string> lines = Validate(code);
    EXPECT_EQ(code, 1);
    // One narrowed box gives two findings: its own text is 9 px too tall, and the neighbouring
    // text then runs 1 px into it. Both numbers are measured from the shipped content, so changing
    // that wording or those boxes can change them.
    const std::vector<std::string> expected = {
        "content/templates/menuTiles.json: LevelTile/Locked/ToUnlockText, Russian: 9 px too "
        "tall at the smallest size (ЧТОБЫ РАЗБЛОКИРОВАТЬ)",
        "content/templates/menuTiles.json: LevelTile/Locked/MoviesText, Russian: drawn 1 px into "
        "LevelTile/Locked/ToUnlockText",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
