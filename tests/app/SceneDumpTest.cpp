/*
 * Builds one small scene, has the engine's state written out as JSON and compares the parsed file
 * with the values the scene was given. The fixture's constructor makes the objects and a temporary
 * folder before each test, and its destructor removes the folder. One test calls the dump
 * directly; the other two run it as a script command, so that taps and frames around it can be
 * checked as well. Where a tap landed comes back through a static field, which outlives the engine
 * of a single test and therefore has to be reset first.
 */
#include "app/SceneDump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/core/Animation.h"
#include "engine/core/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// Remembers where the last tap of the player landed.
class TapSpot : public engine::BehaviourOf<TapSpot> {
public:
    static constexpr std::string_view kTypeName = "TapSpot";
    // Static, so a test can read it without looking up the component; it would also carry a value
    // over from the test before if the fixture did not reset it.
    static inline std::optional<engine::Vec2> last;
    void Update() override {
        const auto& input = engine::Engine::Current().Input();
        // Taken on release, so a press that is still held leaves no value, and a later release
        // overwrites an earlier one.
        if (input.pointerReleased) last = input.pointerPosition;
    }
};

class SceneDumpTest : public testing_support::EngineFixture {
protected:
    SceneDumpTest() {
        TapSpot::last.reset();
        // The process id keeps test processes running at the same time out of each other's files.
        // Tests within one process reuse the name one after another, which works because the
        // destructor deletes the folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("stillframe-dump-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        BuildScene();
    }
    ~SceneDumpTest() override { std::filesystem::remove_all(folder_); }

    // The tests find these objects by path and their components by index, so renaming or
    // reordering anything here also changes the expected path list and the at(0), at(1) and at(2)
    // lookups.
    void BuildScene() {
        engine::Scene& scene = engine.GetScene();
        GameObject& canvas = scene.CreateRoot("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& label = canvas.CreateChild("Score");
        label.SetTag("Score");
        // Tiny and negative, so rounding gives a negative zero unless the sign is dropped; the
        // first test searches the raw text for "-0.0".
        label.transform.localPosition = {-0.001f, 0, 0};  // a hair left of the middle
        auto& text = label.AddComponent<engine::UiText>();
        text.text = "Score 3";
        // More digits than the dump keeps: 1/3 is expected as 0.333 and 0.123456 as 0.123.
        text.color = {0.2f, 1.0f / 3, 0.123456f, 1};

        GameObject& popup = canvas.CreateChild("Popup");
        popup.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
        GameObject& ok = popup.CreateChild("Ok");
        ok.transform.size = {300, 100};
        ok.AddComponent<engine::UiImage>().sprite =
            std::make_shared<engine::Sprite>(engine::Sprite{"button", nullptr, {}});
        auto& button = ok.AddComponent<engine::Button>();
        button.interactable = false;
        // Three kinds of binding: without an argument, with a number and with a text. The dump
        // writes the first without brackets, the second as Load(1), and keeps the quotes around
        // the text in the third.
        button.onClick = {{"Canvas/Popup", "PopupAnimation.Close", {}},
                          {"", "ChangeScreen.Load", 1},
                          {"..", "Hints.Use", std::string("letter")}};
        // Spare is switched off itself, while Ok stays on and is hidden only through Popup, so
        // activeSelf and active differ on Ok.
        popup.CreateChild("Spare").SetActive(false);
        popup.SetActive(false);

        // A world object, scaled, with its collider off its centre.
        GameObject& board = scene.CreateRoot("Board");
        board.transform.localPosition = {1, -2, 0};
        board.transform.localScale = {2, 2, 1};
        board.AddComponent<TapSpot>();
        board.AddComponent<engine::MeshRenderer>();
        GameObject& cell = board.CreateChild("Cell");
        cell.transform.localPosition = {0.25f, 0, 0};
        auto& collider = cell.AddComponent<engine::BoxCollider2D>();
        collider.size = {0.5f, 0.5f};
        // The board sits at (1, -2) and doubles everything below it. The cell is therefore at x 1
        // + 2 × 0.25 = 1.5, while the collider's centre is at x 1 + 2 × (0.25 + 0.5) = 2.5 and y
        // -2 + 2 × 0.25 = -1.5. A tap aimed at the cell's own position would miss that centre.
        collider.offset = {0.5f, 0.25f};
        cell.AddComponent<engine::ParticleSystem>().startColor = {1, 0.5f, 0,
                                                                  1};  // bursts on awake
        cell.AddComponent<engine::AudioSource>().mute = true;
        engine.GetAssets().AddClip({"Pulse", 1, true, {}});
        auto& animation = board.AddComponent<engine::Animation>();
        // The clip that plays is second in the list, so a dump that simply named the first one
        // would be caught.
        animation.clips = {"Still", "Pulse"};
        animation.Play("Pulse");
    }

    // Keeps the text in raw_ besides parsing it, because a parsed -0.0 compares equal to 0.0 and
    // only the text shows the sign. Malformed text makes json::parse throw, which fails the test.
    json ReadJson(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        raw_ = text.str();
        return json::parse(raw_);
    }

    // Returns the first object with this path. If there is none, it records a failure without
    // stopping the test and returns a static empty object, so the reference stays valid; a later
    // at() on it throws.
    static const json& ObjectAt(const json& dump, const std::string& path) {
        for (const json& object : dump.at("objects")) {
            if (object.at("path") == path) return object;
        }
        ADD_FAILURE() << "no " << path << " in the dump";
        static const json kNone = json::object();
        return kNone;
    }

    std::filesystem::path folder_;
    std::string raw_;
};

TEST_F(SceneDumpTest, ListsEveryObjectInTreeOrderWithItsState) {
    // One frame of 1/60 s is 0.01667, which is why the dump is expected to hold frame 1 and time
    // 0.0167.
    engine.RunFrame();
    const auto file = folder_ / "scene.json";
    ASSERT_EQ(stillframe::SceneDump(engine).WriteTo(file), "");
    const json dump = ReadJson(file);
    // Nothing beside it: the temporary it was written to is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);

    // The scene was built by hand and no screen was loaded, which the dump shows as -1.
    EXPECT_EQ(dump.at("screen"), -1);
    EXPECT_EQ(dump.at("frame"), 1);
    EXPECT_EQ(dump.at("time"), 0.0167);
    std::vector<std::string> paths;
    for (const json& object : dump.at("objects"))
        paths.push_back(object.at("path"));
    // A parent comes before its children, and a whole branch before the next root. Hidden objects
    // are listed too.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Canvas", "Canvas/Score", "Canvas/Popup", "Canvas/Popup/Ok",
                                        "Canvas/Popup/Spare", "Board", "Board/Cell"}));

    const json& score = ObjectAt(dump, "Canvas/Score");
    EXPECT_EQ(score.at("tag"), "Score");
    EXPECT_EQ(score.at("position"), json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(raw_.find("-0.0"), std::string::npos);
    EXPECT_FALSE(score.contains("screen"));  // no size, no collider: nothing to tap
    EXPECT_EQ(score.at("components"),
              json::parse(R"([{"type": "UiText", "enabled": true, "text": "Score 3",
                               "color": [0.2, 0.333, 0.123, 1.0]}])"));

    const json& ok = ObjectAt(dump, "Canvas/Popup/Ok");
    EXPECT_EQ(ok.at("activeSelf"), true);
    EXPECT_EQ(ok.at("active"), false);  // hidden with its parent
    EXPECT_EQ(ObjectAt(dump, "Canvas/Popup/Spare").at("activeSelf"), false);
    EXPECT_EQ(ok.at("components").at(0).at("sprite"), "button");
    // The text contains a closing bracket followed by a quote, in Load(1)", which would end a
    // plain raw string early; the json delimiter prevents that.
    EXPECT_EQ(ok.at("components").at(1),
              json::parse(R"json({"type": "Button", "enabled": true, "interactable": false,
                                  "actions": ["Canvas/Popup: PopupAnimation.Close",
                                              "ChangeScreen.Load(1)",
                                              "..: Hints.Use(\"letter\")"]})json"));
    EXPECT_EQ(ObjectAt(dump, "Canvas/Popup").at("components").at(0).at("alpha"), 0.5);

    const json& board = ObjectAt(dump, "Board");
    EXPECT_EQ(board.at("position"), json::parse("[1.0, -2.0, 0.0]"));
    EXPECT_EQ(board.at("components").at(0), json::parse(R"({"type": "TapSpot", "enabled": true})"));
    // A renderer without a texture still writes the key, with null as its value; at() would throw
    // if the key were left out.
    EXPECT_EQ(board.at("components").at(1).at("texture"), nullptr);
    EXPECT_EQ(board.at("components").at(2).at("playing"), "Pulse");
    const json& cell = ObjectAt(dump, "Board/Cell");
    EXPECT_EQ(cell.at("position"), json::parse("[1.5, -2.0, 0.0]"));
    EXPECT_EQ(cell.at("components").at(0).at("size"), json::parse("[0.5, 0.5]"));
    EXPECT_EQ(cell.at("components").at(1).at("alive"), true);
    EXPECT_EQ(cell.at("components").at(1).at("startColor"), json::parse("[1.0, 0.5, 0.0, 1.0]"));
    EXPECT_EQ(cell.at("components").at(2).at("mute"), true);
}

TEST_F(SceneDumpTest, TheScreenPointIsWhereTapobjTaps) {
    stillframe::ScriptRunner runner(engine, platform);
    const auto file = folder_ / "after-tap.json";
    // The dump has to replace this text completely, since any remainder would make the parse
    // throw.
    std::ofstream(file) << "an older dump";
    // TapSpot sits on Board and reads the engine's input, so it notes the release although the tap
    // is aimed at the cell.
    ASSERT_EQ(runner.RunText("tapobj Board/Cell\ndump " + file.string(), "s.txt"),
              stillframe::ScriptRunner::kExitOk);
    const json dump = ReadJson(file);
    ASSERT_TRUE(TapSpot::last.has_value());

    const json& screen = ObjectAt(dump, "Board/Cell").at("screen");
    EXPECT_NEAR(screen.at(0).get<float>(), TapSpot::last->x, 1e-3);
    EXPECT_NEAR(screen.at(1).get<float>(), TapSpot::last->y, 1e-3);
    // Turns the received tap back into world space and compares it with the collider, so the dump
    // and the tap cannot pass by agreeing on the same wrong point.
    const engine::Vec3 world = engine.GetCamera().ScreenToWorld(*TapSpot::last);
    const engine::Vec2 centre = engine.GetScene()
                                    .Find("Board/Cell")
                                    ->GetComponent<engine::BoxCollider2D>()
                                    ->WorldBounds()
                                    .Center();
    EXPECT_NEAR(world.x, centre.x, 1e-4);
    EXPECT_NEAR(world.y, centre.y, 1e-4);
    EXPECT_NEAR(centre.x, 1 + 2 * (0.25 + 0.5), 1e-4);  // the offset is scaled with the board
    EXPECT_NEAR(centre.y, -2 + 2 * 0.25, 1e-4);
}

TEST_F(SceneDumpTest, AFileThatCannotBeWrittenStopsTheScript) {
    stillframe::ScriptRunner runner(engine, platform);
    const auto file = folder_ / "no-such-folder" / "scene.json";
    EXPECT_EQ(runner.RunText("frames 1\ndump " + file.string() + "\nframes 1", "s.txt"),
              stillframe::ScriptRunner::kExitScriptError);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors().at(0).starts_with("s.txt:2: cannot write \"" + file.string()))
        << log.Errors().at(0);
    EXPECT_EQ(engine.FrameCount(), 1);
}

}  // namespace
