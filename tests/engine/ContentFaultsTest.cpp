/*
 * Writes small, deliberately broken content folders and checks the exact lines an author is told
 * about them. Most tests hand the folder to ValidateContent, which needs no engine from the
 * caller, and compare the whole list, so a missing, extra or reordered line fails. The last three
 * run an Engine with a ContentLoader instead: Load comes first, then LoadScreenNow builds the
 * screen, and faults are read from the log or from the loader. The fixture supplies the temporary
 * folder and a registered behaviour that the layouts can name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/UiText.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A behaviour for the layouts to refer to, by kTypeName both as a component "type" and before the
// dot in an action such as "FaultProbe.Bump". The two actions differ in signature on purpose of
// the cases: Bump takes an int, so a button must give it a whole-number "arg", and Reset takes
// nothing, so an "arg" is a fault. Their bodies can be empty because no test here presses a
// button.
class FaultProbe : public BehaviourOf<FaultProbe> {
public:
    static constexpr std::string_view kTypeName = "FaultProbe";
    void Bump(int) {}
    void Reset() {}
};

using Files = std::map<std::string, std::string>;

// A content folder named "content" in a fresh temporary folder, written from strings; the
// screens.json it gets unless told otherwise has screen 0 at layouts/a.json.
class ContentFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so the same class is handed to it again
        // before each test. Without it the layouts would be faulted for an unknown "FaultProbe"
        // and not for the mistake under test.
        BehaviourRegistry::Global().Add(BehaviourClass::Of<FaultProbe>()
                                            .Action("Bump", &FaultProbe::Bump)
                                            .Action("Reset", &FaultProbe::Reset));
        // With an empty base, folder would be the relative path "content", and the remove_all
        // calls in the tests would delete a folder of that name in the working directory. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_FALSE(base.empty());
        folder = base / "content";
    }

    // Takes its own copy because it may add an entry. try_emplace leaves a screens.json given by
    // the caller as it is. Files from an earlier call are not removed, so tests that write several
    // folders in a loop clear the old one first.
    void Write(Files files) {
        files.try_emplace("screens.json",
                          R"({"screens": [{"index": 0, "layout": "layouts/a.json"}]})");
        for (const auto& [path, text] : files) {
            // A path may name a subfolder, such as "clips/c.json", and opening a stream does not
            // create it.
            std::filesystem::create_directories((folder / path).parent_path());
            // Binary mode writes the bytes unchanged. The pictures need that, and so do the
            // expected line and column numbers.
            std::ofstream(folder / path, std::ios::binary) << text;
        }
    }

    testing_support::TempFolder temp{"stillframe"};
    // base is the parent of the content folder, which gives a test a place for files that lie
    // outside it.
    std::filesystem::path base = temp.Path(), folder;
};

// One broken folder and all that should be said about it. The keys of files are paths from the
// content folder, and expected is compared as a whole, so its order is the order in which the
// faults are reported.
struct FaultCase {
    const char* what;
    Files files;
    std::vector<std::string> expected;
};

// Takes the inside of the list, so several root objects can be passed at once with commas between
// them.
std::string Layout(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// Neighbouring string literals join into one line; only a comma starts the next expected fault.
// Positions count from 1: in the malformed file the second line is two spaces and then {"name":
// "Play",} so the stray brace is at column 19. Several cases carry more than one fault, which
// shows that checking goes on after the first. A value can be valid JSON and still be refused:
// 1e300 fits a double but not a float.
const FaultCase kCases[] = {
    {"malformed JSON",
     {{"layouts/a.json", "{\"objects\": [\n  {\"name\": \"Play\",}\n]}"}},
     {"content/layouts/a.json: not valid JSON at line 2, column 19: syntax error while parsing "
      "object key - unexpected '}'; expected string literal"}},
    {"unknown component type",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [{"type": "Buton"}]})")}},
     {R"(content/layouts/a.json: object "Play": unknown component type "Buton")"}},
    {"unknown keys on an object and on a component",
     {{"layouts/a.json",
       Layout(R"({"name": "Canvas", "children": [{"name": "Title", "postion": [0, 1],
                 "components": [{"type": "UiText", "colr": "#ffffff"}]}]})")}},
     {R"(content/layouts/a.json: object "Canvas/Title": unknown key "postion")",
      R"(content/layouts/a.json: object "Canvas/Title", UiText: unknown key "colr")"}},
    {"an anchor to an edge there is not, and one to none",
     {{"layouts/a.json", Layout(R"({"name": "Canvas", "children": [
                 {"name": "Bar", "components": [{"type": "Anchor", "edge": "middle"}]},
                 {"name": "Strip", "components": [{"type": "Anchor"}]}]})")}},
     {R"(content/layouts/a.json: object "Canvas/Bar", Anchor: "edge" should be "top", "bottom" )"
      R"(or "stretch", not "middle")",
      R"(content/layouts/a.json: object "Canvas/Strip", Anchor: an anchor needs an "edge": )"
      R"("top", "bottom" or "stretch")"}},
    {"action nothing registered",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [{"type": "FaultProbe"},
                 {"type": "Button", "onClick": [{"action": "FaultProbe.Jump"}]}]})")}},
     {R"(content/layouts/a.json: object "Play", Button onClick 1: no behaviour offers the )"
      R"(action "FaultProbe.Jump")"}},
    {"whole-number arg missing, and an arg for an action that takes none",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [{"type": "FaultProbe"},
                 {"type": "Button", "onClick": [{"action": "FaultProbe.Bump"},
                                                {"action": "FaultProbe.Reset", "arg": 1}]}]})")}},
     {R"(content/layouts/a.json: object "Play", Button onClick 1: the action "FaultProbe.Bump" )"
      R"(needs a whole number as "arg")",
      R"(content/layouts/a.json: object "Play", Button onClick 2: the action )"
      R"("FaultProbe.Reset" takes no "arg")"}},
    {"target that names nothing, and one without the action's class",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [{"type": "Button", "onClick": [
                     {"action": "FaultProbe.Bump", "target": "Nowhere", "arg": 1},
                     {"action": "FaultProbe.Bump", "target": "./Label", "arg": 1}]}],
                 "children": [{"name": "Label"}]})")}},
     {R"(content/layouts/a.json: object "Play", Button onClick 1: the target "Nowhere" names )"
      R"(no object)",
      R"(content/layouts/a.json: object "Play", Button onClick 2: the target "./Label" has no )"
      R"(FaultProbe for the action "FaultProbe.Bump")"}},
    {"field object and template that name nothing",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [{"type": "FaultProbe",
                 "fields": {"link": {"object": "../Missing"}, "tile": {"template": "Nope"},
                            "count": 3}}]})")}},
     {R"(content/layouts/a.json: object "Play", FaultProbe field "link": names "../Missing", )"
      R"(which is not there)",
      R"(content/layouts/a.json: object "Play", FaultProbe field "tile": names the template )"
      R"("Nope", which is not loaded)"}},
    {"unknown clip, and a clip animating a child the object lacks",
     {{"clips/c.json", R"({"clips": [{"name": "Nod", "tracks": [
                 {"path": "Head", "property": "rotation.z", "keys": [[0, 0], [1, 10]]}]}]})"},
      {"layouts/a.json", Layout(R"({"name": "Play", "components": [
                 {"type": "Animation", "clips": ["Missing", "Nod"], "playOnAwake": "Nod"}]})")}},
     {R"(content/layouts/a.json: object "Play", Animation: unknown clip "Missing")",
      R"(content/layouts/a.json: object "Play", Animation: the clip "Nod" animates "Head", )"
      R"(which is not there below this object)"}},
    {"wrong value types",
     {{"layouts/a.json", Layout(R"({"name": "Play", "position": "0, 0", "active": 1,
                 "components": [{"type": "UiText", "color": [2, 0, 0], "fontSize": "big"},
                                {"type": "Canvas", "sortingOrder": 2.5}]})")}},
     {R"(content/layouts/a.json: object "Play": "active" should be true or false, not a whole )"
      R"(number)",
      R"(content/layouts/a.json: object "Play": "position" should be a list of 2 or 3 numbers, )"
      R"(not a text)",
      R"(content/layouts/a.json: object "Play", UiText: "color" should be [r, g, b] or )"
      R"([r, g, b, a] with values from 0 to 1, or "#rrggbb" or "#rrggbbaa")",
      R"(content/layouts/a.json: object "Play", UiText: "fontSize" should be a number, not a )"
      R"(text)",
      R"(content/layouts/a.json: object "Play", Canvas: "sortingOrder" should be a whole number, )"
      R"(not 2.5)"}},
    {"numbers too large to use",
     {{"layouts/a.json", Layout(R"({"name": "Play", "scale": [1e300, 1],
                 "components": [{"type": "ParticleSystem", "burstCount": 1000000000},
                                {"type": "Canvas", "sortingOrder": 99999999999}]})")}},
     {R"(content/layouts/a.json: object "Play": "scale" should be a list of 2 or 3 numbers, )"
      R"(not a list of 2 values of which not all are numbers)",
      R"(content/layouts/a.json: object "Play", ParticleSystem: "burstCount" should be from 0 )"
      R"(to 10000, not 1000000000)",
      R"(content/layouts/a.json: object "Play", Canvas: "sortingOrder" should be a whole number )"
      R"(that fits in 32 bits)"}},
    {"objects without a usable name are left out with their children",
     {{"layouts/a.json", Layout(R"({"name": "A/B"}, {"name": "Box", "persistent": true,
                 "children": [{"children": []}, {"name": "Lid", "persistent": true}]})")}},
     {R"(content/layouts/a.json: object 1: "name" should not contain "/")",
      R"(content/layouts/a.json: object 1 in "Box": needs a "name")",
      R"(content/layouts/a.json: object "Box/Lid": "persistent" only works on a root object )"
      R"(of a screen layout)"}},
    {"unknown sprite, texture and sound",
     {{"layouts/a.json", Layout(R"({"name": "Play", "components": [
                 {"type": "UiImage", "sprite": "nope"}, {"type": "MeshRenderer", "texture": "no"},
                 {"type": "AudioSource", "clip": "Boom"}]})")}},
     {R"(content/layouts/a.json: object "Play", UiImage: unknown sprite "nope")",
      R"(content/layouts/a.json: object "Play", MeshRenderer: unknown texture "no")",
      R"(content/layouts/a.json: object "Play", AudioSource: unknown sound "Boom")"}},
    {"templates check relative paths in their own tree, and leave the rest to the screen",
     {{"templates/t.json", R"({"templates": [{"name": "Tile", "components": [
                 {"type": "FaultProbe", "fields": {"face": {"object": "./Face"},
                     "board": {"object": "Board"}, "up": {"object": "../Shelf"}}},
                 {"type": "Button", "onClick": [{"action": "FaultProbe.Reset", "target": "."}]}],
             "persistent": true}]})"}},
     {R"(content/templates/t.json: object "Tile": "persistent" only works on a root object of )"
      R"(a screen layout)",
      R"(content/templates/t.json: object "Tile", FaultProbe field "face": names "./Face", )"
      R"(which is not there)"}},
    {"images: missing file, unknown texture, rect outside a placeholder is not judged",
     {{"images.json", R"({"textures": [{"name": "tiles", "file": "images/tiles.png"}],
           "sprites": [{"name": "tile", "texture": "tils", "rect": [0, 0, 8, 8]},
                       {"name": "big", "texture": "tiles", "rect": [0, 0, 4096, 4096]}]})"}},
     {R"(content/images.json: texture "tiles": the file "images/tiles.png" is missing)",
      R"(content/images.json: sprite "tile": unknown texture "tils")"}},
    {"clip faults: property, key order and shape, name, endless loop",
     {{"clips/c.json", R"({"clips": [{"name": "Fade", "tracks": [
                 {"property": "colr.a", "keys": [[0, 1]]},
                 {"property": "color.a", "keys": [[1, 0], [0, 1]]},
                 {"property": "alpha", "keys": [[0]]}]},
             {"length": 1},
             {"name": "Spin", "loop": true,
              "tracks": [{"property": "rotation.z", "keys": [[0, 90]]}]}]})"}},
     {R"(content/clips/c.json: clip "Fade", track 1: unknown property "colr.a"; it should be )"
      R"(one of position.x, position.y, position.z, scale.x, scale.y, scale.z, rotation.z, )"
      R"(color.r, color.g, color.b, color.a, alpha, active)",
      R"(content/clips/c.json: clip "Fade", track 2: keys should be in order of time)",
      R"(content/clips/c.json: clip "Fade", track 3: key 1 should be [time, value]: two )"
      R"(numbers, the time not below 0)",
      R"(content/clips/c.json: clip 2: needs a "name" text)",
      R"(content/clips/c.json: clip "Spin": a looping clip needs a length above 0)"}},
    {"screens: an index past the list leaves a gap",
     {{"screens.json", R"({"screens": [{"index": 0, "layout": "layouts/a.json"},
                                        {"index": 2147483647, "layout": "layouts/a.json"}]})"}},
     {R"(content/screens.json: screen entry 2: "index" is 2147483647, past the last screen: the )"
      R"(2 screens listed are numbered from 0 to 1, without gaps)"}},
    {"screens: missing layout file, duplicate index, wrong shape",
     {{"screens.json", R"({"screens": [{"index": 0, "layout": "layouts/gone.json"},
                                        {"index": 0, "layout": "layouts/a.json"},
                                        {"index": -1, "layout": 7}]})"}},
     {R"(content/screens.json: screen entry 2: another entry already has index 0)",
      R"(content/screens.json: screen entry 3: "index" should be at least 0, not -1)",
      R"(content/screens.json: screen entry 3: "layout" should be a text, not a whole number)",
      R"(content/layouts/gone.json: the file is missing)"}},
};

TEST_F(ContentFaultsTest, EachFaultIsOneLineNamingFileAndObject) {
    for (const FaultCase& fault : kCases) {
        SCOPED_TRACE(fault.what);
        // Each case must start from nothing: a templates/t.json or clips/c.json left by an earlier
        // case would add its own faults to the list.
        std::filesystem::remove_all(folder);
        Files files = fault.files;
        // The default screens.json points at this file, so a case about clips or images needs an
        // empty layout there, or it would also be told that the layout is missing. A layout of the
        // case's own is kept.
        files.try_emplace("layouts/a.json", R"({"objects": []})");
        Write(files);
        EXPECT_EQ(ValidateContent(folder), fault.expected);
    }
}

TEST_F(ContentFaultsTest, PathsThatLeaveTheContentFolderAreFaultsAndNothingThereIsOpened) {
    // Beside the content folder: files that would load without a word if they were opened, but
    // for the one component that tells it.
    std::ofstream(base / "outside.json")
        << R"({"objects": [{"name": "Spy", "components": [{"type": "Secret"}]}],
              "templates": [{"name": "Spy", "components": [{"type": "Secret"}]}]})";
    const std::filesystem::path fixtures = STILLFRAME_TEST_FIXTURES;
    // Real files are put outside, so that a refusal cannot be mistaken for a missing or unreadable
    // file: the only thing wrong with them is where they are.
    std::filesystem::copy_file(fixtures / "puzzle-levels/pictures/01.png", base / "outside.png");
    std::filesystem::copy_file(fixtures / "levels-titles/sounds/Light Up.wav",
                               base / "outside.wav");
    // Has no extension; the cases append .json, .png or .wav to reach the three files beside the
    // content folder.
    const std::string outside = (base / "outside").string();
    std::ifstream picture(fixtures / "puzzle-levels/pictures/01.png", std::ios::binary);
    // The same picture is also written inside the folder in one case, to show that a good file
    // next to a bad link is not faulted along with it.
    const std::string png{std::istreambuf_iterator<char>(picture), {}};
    // The path is pasted into the JSON without escaping, so it must not contain a quote or a
    // backslash. The same holds for texture below.
    const auto screen = [](const std::string& layout) {
        return R"({"screens": [{"index": 0, "layout": ")" + layout + R"("}]})";
    };
    const auto texture = [](const std::string& file) {
        return R"({"textures": [{"name": "t", "file": ")" + file + R"("}]})";
    };
    // Two different endings are expected: an absolute path is told as such, while climbing through
    // ".." and following a link are both told as leading out.
    const std::string leads = " leads out of the content folder; files must be inside it";
    const std::string absolute = " is an absolute path; give it from the content folder";
    // Paths are taken from the content folder, not from the file that names them: "../outside.png"
    // is one step up to base, and "layouts/../../outside.json" enters layouts, returns, and then
    // takes that same step. Templates and sounds are found without being listed in a JSON file, so
    // in those cases the link alone is enough and the fault quotes its own path. The "shared" case
    // links a whole folder, so the path looks harmless and only its first part leaves.
    const struct {
        const char* what;
        Files files;
        std::map<std::string, std::string> links;  // path in the folder -> what it points at
        std::string expected;
    } cases[] = {
        {"a layout up through ..",
         {{"screens.json", screen("layouts/../../outside.json")}},
         {},
         R"(content/screens.json: screen entry 1: the layout "layouts/../../outside.json")" +
             leads},
        {"a layout by absolute path",
         {{"screens.json", screen(outside + ".json")}},
         {},
         "content/screens.json: screen entry 1: the layout \"" + outside + ".json\"" + absolute},
        {"a layout through a link",
         {{"screens.json", screen("layouts/link.json")}},
         {{"layouts/link.json", outside + ".json"}},
         R"(content/screens.json: screen entry 1: the layout "layouts/link.json")" + leads},
        {"a template through a link",
         {},
         {{"templates/link.json", outside + ".json"}},
         R"(content/templates/link.json: "templates/link.json")" + leads},
        {"a picture up through ..",
         {{"images.json", texture("../outside.png")}},
         {},
         R"(content/images.json: texture "t": the file "../outside.png")" + leads},
        {"a picture by absolute path",
         {{"images.json", texture(outside + ".png")}},
         {},
         "content/images.json: texture \"t\": the file \"" + outside + ".png\"" + absolute},
        {"a picture through a link",
         {{"images.json", texture("images/link.png")}},
         {{"images/link.png", outside + ".png"}},
         R"(content/images.json: texture "t": the file "images/link.png")" + leads},
        {"a picture through a link beside one that is inside",
         {{"images.json", R"({"textures": [{"name": "a", "file": "images/a.png"},
                                          {"name": "t", "file": "images/link.png"}]})"},
          {"images/a.png", png}},
         {{"images/link.png", outside + ".png"}},
         R"(content/images.json: texture "t": the file "images/link.png")" + leads},
        {"a picture in a folder that links out",
         {{"images.json", texture("shared/outside.png")}},
         {{"shared", base.string()}},
         R"(content/images.json: texture "t": the file "shared/outside.png")" + leads},
        {"a sound through a link",
         {},
         {{"sounds/link.wav", outside + ".wav"}},
         R"(content/sounds/link.wav: "sounds/link.wav")" + leads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and does not follow it, so the files in base survive
        // for the next case, even after "shared" has pointed at base.
        std::filesystem::remove_all(folder);
        Files files = c.files;
        files.try_emplace("layouts/a.json", R"({"objects": []})");
        Write(files);
        // The links are made after the ordinary files, and each may need a folder that Write had
        // no reason to create, such as images when only images.json was written.
        for (const auto& [link, target] : c.links) {
            std::filesystem::create_directories((folder / link).parent_path());
            std::filesystem::create_symlink(target, folder / link);
        }
        // Exactly one line is expected. Had outside.json been opened, its component type "Secret"
        // would have added a second one.
        EXPECT_EQ(ValidateContent(folder), std::vector<std::string>{c.expected});
    }
}

TEST_F(ContentFaultsTest, TooDeepAFileIsRefusedNotFollowed) {
    // The text is well-formed JSON, 100000 lists inside one another, so only the depth limit can
    // refuse it. Code that followed it by recursion would go 100000 calls deep and could run out
    // of stack.
    Write({{"layouts/a.json", std::string(100000, '[') + std::string(100000, ']')}});
    EXPECT_EQ(ValidateContent(folder),
              std::vector<std::string>{"content/layouts/a.json: lists and objects nest more than "
                                       "200 levels deep"});
}

// Each text holds a token of about a megabyte, and the message must still be short: it quotes the
// first 60 bytes of the token, then an ellipsis and the full size.
TEST_F(ContentFaultsTest, TextThatIsNotJsonIsToldInWordsWithAShortQuote) {
    const size_t huge = 1024 * 1024;
    // 59 and not 60, because the token's first character, the opening quote or the digit 1, is
    // part of the quoted 60. The tail serves the first and third case, where the token is that one
    // character and huge more: 1048577 bytes.
    const std::string a59(59, 'a'), tail = "…\" (" + std::to_string(huge + 1) + " bytes)";
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a text never closed", "{\"objects\": [{\"name\": \"" + std::string(huge, 'a'),
         "not valid JSON at line 1, column " + std::to_string(huge + 24) +
             ": syntax error while parsing value - invalid "
             "string: missing closing quote; last read: \"\"" +
             a59 + tail},
        {"a number that ends badly", "{\"objects\": [\n 1" + std::string(huge, '0') + "e]}",
         "not valid JSON at line 2, column " + std::to_string(huge + 4) +
             ": syntax error while parsing value - invalid number; "
             "expected '+', '-', or digit after exponent; last read: \"1" +
             std::string(59, '0') + "…\" (" + std::to_string(huge + 3) + " bytes)"},
        {"a number too large", "{\"objects\": [1" + std::string(huge, '0') + "]}",
         "not valid JSON: number overflow parsing \"1" + std::string(59, '0') + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        Write({{"layouts/a.json", c.text}});
        const std::vector<std::string> faults = ValidateContent(folder);
        // Fatal, because the next check reads the first element.
        ASSERT_EQ(faults.size(), 1u);
        // Compared inside EXPECT_TRUE and cut to 300 characters, since EXPECT_EQ would print both
        // strings in full, and a failure here may well mean that the message contains the
        // megabyte.
        EXPECT_TRUE(faults[0] == "content/layouts/a.json: " + c.expected)
            << faults[0].substr(0, 300);
    }
}

TEST_F(ContentFaultsTest, RunningGameLogsFaultsAndBuildsTheRest) {
    // Two faults in the first object and a sound object after it, so the test can see how far each
    // fault reaches: the unknown component is dropped, a bad value costs only that value, and the
    // sibling is built as usual.
    Write({{"layouts/a.json", Layout(R"({"name": "Title", "components": [
                 {"type": "Buton"}, {"type": "UiText", "text": "Hi", "fontSize": -3}]},
             {"name": "Next"})")}});
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    HeadlessPlatform platform;
    Engine engine(platform, KeyValueStore::InMemory(log), log);
    ContentLoader loader(engine, folder);
    // Load succeeds, and so does LoadScreenNow below: faults inside a readable layout are logged
    // but do not stop the game.
    ASSERT_TRUE(loader.Load());

    ASSERT_TRUE(engine.LoadScreenNow(0));
    const std::vector<std::string> faults = {
        R"(content/layouts/a.json: object "Title": unknown component type "Buton")",
        R"(content/layouts/a.json: object "Title", UiText: "fontSize" should be from 0 to 1000, )"
        R"(not -3)"};
    EXPECT_EQ(log.Errors(), faults);
    // The pointer belongs to the scene built by the first load. The second LoadScreenNow below
    // builds the screen anew, so title must not be used after it.
    const GameObject* title = engine.GetScene().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<UiText>()->text, "Hi");
    EXPECT_EQ(title->GetComponent<UiText>()->fontSize, 40);  // the bad value is not taken
    EXPECT_NE(engine.GetScene().Find("Next"), nullptr);

    // Loading the screen again builds it again without repeating what the author was told.
    ASSERT_TRUE(engine.LoadScreenNow(0));
    // The same two lines as before: the second build found the same faults and added nothing to
    // the log.
    EXPECT_EQ(log.Errors(), faults);
}

TEST_F(ContentFaultsTest, UnreadableLayoutIsAnEmptyScreen) {
    Write({{"layouts/a.json", "not json"}});
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    HeadlessPlatform platform;
    Engine engine(platform, KeyValueStore::InMemory(log), log);
    ContentLoader loader(engine, folder);
    // A layout that cannot be parsed does not make Load fail, as the list of screens itself is
    // fine. The failure shows when that screen is asked for: LoadScreenNow returns false and
    // leaves a scene without objects.
    ASSERT_TRUE(loader.Load());
    EXPECT_FALSE(engine.LoadScreenNow(0));
    ASSERT_EQ(log.Errors().size(), 1u);
    // Only the start is compared; the rest of the line is the JSON parser's own wording.
    EXPECT_TRUE(log.Errors()[0].starts_with("content/layouts/a.json: not valid JSON at line 1"))
        << log.Errors()[0];
    EXPECT_TRUE(engine.GetScene().Roots().empty());
}

// Nothing, or a folder where the file should be.
TEST_F(ContentFaultsTest, WithoutScreensThereIsNothingToPlay) {
    // Write is not used here, since it would add a screens.json. A folder of that name exists on
    // disk but is no file, so it must be told as missing just like nothing at all.
    for (const bool folderInstead : {false, true}) {
        SCOPED_TRACE(folderInstead ? "a folder" : "nothing");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (folderInstead) std::filesystem::create_directories(folder / "screens.json");
        Log log;
        log.SetEcho(false);
        HeadlessPlatform platform;
        Engine engine(platform, KeyValueStore::InMemory(log), log);
        ContentLoader loader(engine, folder);
        // Without a list of screens there is nothing to fall back on, so here Load itself fails,
        // unlike with a broken layout. The fault is read from the loader, which is why the log
        // needs no capture.
        EXPECT_FALSE(loader.Load());
        EXPECT_EQ(loader.Errors().Lines(),
                  std::vector<std::string>{"content/screens.json: the file is missing"});
    }
}

}  // namespace
}  // namespace engine
