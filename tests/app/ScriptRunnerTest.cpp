/*
 * Feeds short scripts to the runner and checks what they leave behind: the exit code, the logged
 * errors and the number of frames the engine has stepped. Before each test the fixture builds a
 * canvas of overlapping buttons, with a probe on it that records button actions and per-frame
 * input in static lists. A script is parsed whole before its first line runs, so a malformed line
 * means that no frame passes, whereas a failure at run time keeps the effects of the lines before
 * it. Runs within one test share an engine, so frame counts add up and loops compare differences.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using stillframe::ScriptRunner;

// Records the button actions that reach it, and what the player did in each frame.
class ScriptProbe : public engine::BehaviourOf<ScriptProbe> {
public:
    static constexpr std::string_view kTypeName = "ScriptProbe";
    // What one Update saw. The engine's count is already 1 during the first frame, so these
    // numbers start at 1.
    struct Frame {
        long frame;
        bool back;
        std::string text;
    };
    // Static, so the tests can read both lists without finding the component. They outlive a
    // single test, which is why the fixture empties them.
    static inline std::vector<std::string> hits;
    static inline std::vector<Frame> frames;

    void Hit(const std::string& which) { hits.push_back(which); }
    void QuitGame() { engine::Engine::Current().Quit(); }
    void Update() override {
        const engine::Engine& engine = engine::Engine::Current();
        frames.push_back(
            {engine.FrameCount(), engine.Input().backPressed, engine.Input().typedText});
    }
};

class ScriptRunnerTest : public testing_support::EngineFixture {
protected:
    // Runs for each test, although the registry is shared by the whole process. The actions are
    // registered by name before the scene is built with bindings such as "ScriptProbe.Hit".
    ScriptRunnerTest() {
        engine::BehaviourRegistry::Global().Add(engine::BehaviourClass::Of<ScriptProbe>()
                                                    .Action("Hit", &ScriptProbe::Hit)
                                                    .Action("QuitGame", &ScriptProbe::QuitGame));
        ScriptProbe::hits.clear();
        ScriptProbe::frames.clear();
        BuildScene();
    }

    // Canvas units are reference pixels from the screen's centre, y up: "Back" spans x -200..200
    // and "Front", drawn over it, x -100..300, both around y 0 (reference y 960).
    void BuildScene() {
        GameObject& canvas = engine.GetScene().CreateRoot("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<ScriptProbe>();
        AddButton(canvas, "Back", {0, 0}, {{"Canvas", "ScriptProbe.Hit", std::string("back")}});
        // Added after Back, and so drawn over it; it takes the taps where the two overlap.
        AddButton(canvas, "Front", {100, 0}, {{"Canvas", "ScriptProbe.Hit", std::string("front")}});
        AddButton(canvas, "Quit", {0, -600}, {{"Canvas", "ScriptProbe.QuitGame", {}}});
        // The screen is 1080 wide with its middle at 540, so this button's centre lands at x 1540,
        // outside it.
        AddButton(canvas, "Aside", {1000, 0}, {});
        // Given no size and no collider, which leaves tapobj without a point to aim at.
        canvas.CreateChild("Label").AddComponent<engine::UiText>().text = "no rect";
        GameObject& popup = canvas.CreateChild("Popup");
        AddButton(popup, "Ok", {0, 600}, {{"Canvas", "ScriptProbe.Hit", std::string("ok")}});
        // Ok itself stays active and is hidden only through its parent; tapobj has to refuse it
        // all the same.
        popup.SetActive(false);
    }

    // The position is the middle of a 400 by 200 rectangle, so Back covers x 340 to 740 on the
    // screen and Front x 440 to 840.
    static void AddButton(GameObject& parent, const char* name, engine::Vec3 position,
                          std::vector<engine::ActionBinding> onClick) {
        GameObject& button = parent.CreateChild(name);
        button.transform.localPosition = position;
        button.transform.size = {400, 200};
        button.AddComponent<engine::UiImage>();
        button.AddComponent<engine::Button>().onClick = std::move(onClick);
    }

    // The name given here is the prefix of the messages the tests expect, as in "script.txt:4: ".
    int Run(std::string_view script) { return runner.RunText(script, "script.txt"); }

    // As a member of the derived fixture it is built after the base's engine and platform and
    // destroyed before them.
    ScriptRunner runner{engine, platform};
};

TEST_F(ScriptRunnerTest, TapsReachTheButtonDrawnOnTop) {
    // Front's centre is at x 640 and Back's at 540, which is still inside Front's 440 to 840, so
    // both taps reach Front. At 390 only Back is left. The last tap falls between the upper
    // buttons, which end at y 1060, and Quit, which starts at 1460; hitting nothing is not an
    // error.
    const int code =
        Run("tapobj Canvas/Front\n"
            "tapobj Canvas/Back   # its centre lies under Front\n"
            "tap 390 960          # the part of Back that Front leaves free\n"
            "tap 539.5 1400.25    # nothing there\n");
    EXPECT_EQ(code, ScriptRunner::kExitOk);
    EXPECT_EQ(ScriptProbe::hits, (std::vector<std::string>{"front", "front", "back"}));
    // Each tap takes one frame, whether or not it hits a button.
    EXPECT_EQ(engine.FrameCount(), 4);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ScriptRunnerTest, WaitsStepWholeFramesOfGameTime) {
    // Seconds become frames at 60 per second, rounded up: 0.001 s is 0.06 of a frame and still
    // takes one, while 0 takes none. The rounding has to tolerate floating-point noise, or 4.15 s
    // would take 250 frames instead of 249.
    const struct {
        const char* script;
        long frames;
    } cases[] = {
        {"wait 1", 60},
        {"wait 0.1", 6},
        // 4.15 × 60 comes out a hair above 249 in doubles.
        {"wait 4.15", 249},
        {"wait 0.001", 1},
        {"wait 0", 0},
        {"frames 7", 7},
    };
    for (const auto& c : cases) {
        const long before = engine.FrameCount();
        const double start = engine.Time();
        EXPECT_EQ(Run(c.script), ScriptRunner::kExitOk) << c.script;
        EXPECT_EQ(engine.FrameCount() - before, c.frames) << c.script;
        // Compared with the whole frames stepped and not with the seconds asked for, because wait
        // 0.001 really moves the clock by 1/60 s.
        EXPECT_NEAR(engine.Time() - start, c.frames / 60.0, 1e-4) << c.script;
    }
}

TEST_F(ScriptRunnerTest, KeysAndTextLastOneFrame) {
    EXPECT_EQ(Run("frames 2\nkey back\ntype héllo wörld  # trailing blanks go\nframes 2"),
              ScriptRunner::kExitOk);
    // The two frames lines step two each, and key and type one each, which makes six. The key
    // belongs to frame 3 and the text to frame 4, and neither may show in another frame.
    ASSERT_EQ(ScriptProbe::frames.size(), 6u);
    for (const auto& frame : ScriptProbe::frames) {
        EXPECT_EQ(frame.back, frame.frame == 3) << frame.frame;
        EXPECT_EQ(frame.text, frame.frame == 4 ? "héllo wörld" : "") << frame.frame;
    }
}

TEST_F(ScriptRunnerTest, BadLinesAreReportedBeforeAnythingRuns) {
    // Several cases sit on an edge. The second number in "10 2O" ends in a letter, and "nan" is
    // refused although C's own number parsing accepts it. The twenty-digit count is too large for
    // a 64-bit integer and must be refused, not wrapped. The limit of 216000 frames equals that of
    // 3600 seconds, at 60 frames each. "select easy 3" is well formed but fails because this
    // runner was given no hooks.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tapp 1 2", "unknown command \"tapp\""},
        {"tap 10", "tap needs two numbers, X and Y"},
        {"tap 10 20 30", "tap needs two numbers, X and Y"},
        {"tap 10 2O", "tap needs two numbers, X and Y"},
        {"tap nan 5", "tap needs two numbers, X and Y"},
        {"tap 1080.5 5", "tap (1080.5, 5) is off the screen"},
        {"tap 5 -1", "tap (5, -1) is off the screen"},
        {"tap 1e300 5", "tap (1e+300, 5) is off the screen"},
        {"drag 1 2 3", "drag needs four numbers, X1 Y1 X2 Y2"},
        {"drag 1 2 3 x", "drag needs four numbers, X1 Y1 X2 Y2"},
        {"drag 1 2 3 2000", "drag (3, 2000) is off the screen"},
        {"tapobj", "tapobj needs an object path"},
        {"key", "key needs one key name: back"},
        {"key enter", "unknown key \"enter\"; the only key is back"},
        {"type", "type needs the text to type"},
        {"wait -1", "wait needs a number of seconds"},
        {"wait soon", "wait needs a number of seconds"},
        {"wait 1e9", "wait is at most 3600 seconds"},
        {"frames 1.5", "frames needs a whole number of frames"},
        {"frames 99999999999999999999", "frames needs a whole number of frames"},
        {"frames 216001", "frames is at most 216000"},
        {"dump", "dump needs a file name"},
        {"screen -1", "screen needs a screen number"},
        {"screen", "screen needs a screen number"},
        {"select easy", "select needs a level and a picture number"},
        {"select easy first", "select needs a level and a picture number"},
        {"select easy 3", "select needs the game"},
        {"quit now", "quit takes nothing after it"},
    };
    for (const auto& c : cases) {
        log.Clear();
        // Comments and blank lines count, so the bad line is number 4. Its indent and trailing
        // comment must stay out of the message. The valid "frames 1" before it would step a frame
        // if lines ran as they were read; the count of 0 after the loop rules that out.
        const std::string script = std::string("# a header\n\nframes 1\n  ") + c.line + " # x\n";
        EXPECT_EQ(Run(script), ScriptRunner::kExitScriptError) << c.line;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"script.txt:4: " + std::string(c.message)})
            << c.line;
    }
    EXPECT_EQ(engine.FrameCount(), 0);
}

TEST_F(ScriptRunnerTest, RuntimeErrorsNameTheLineAndStopTheScript) {
    // Screen 1 has a builder that reports failure and screen 7 has none at all; both must end in
    // the same message.
    engine.RegisterScreen(1, [](int) { return false; });  // a layout that fails to build
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tapobj Canvas/Nope", "no object \"Canvas/Nope\""},
        {"tapobj Canvas/Label", "\"Canvas/Label\" has no box collider and no size to tap"},
        {"tapobj Canvas/Popup/Ok", "\"Canvas/Popup/Ok\" is hidden"},
        {"tapobj Canvas/Aside", "\"Canvas/Aside\" is off the screen, at (1540, 960)"},
        // Last: a screen load clears the scene, even one that then fails to build.
        {"screen 1", "screen 1 could not be loaded"},
        {"screen 7", "screen 7 could not be loaded"},
    };
    for (const auto& c : cases) {
        log.Clear();
        const long before = engine.FrameCount();
        EXPECT_EQ(Run(std::string("frames 1\n") + c.line + "\nframes 5\n"),
                  ScriptRunner::kExitScriptError)
            << c.line;
        // Has to stop the test here, since back() on an empty list is undefined. Only the last
        // error is compared, which leaves room for others logged before the script's own.
        ASSERT_FALSE(log.Errors().empty()) << c.line;
        EXPECT_EQ(log.Errors().back(), "script.txt:2: " + std::string(c.message));
        EXPECT_EQ(engine.FrameCount() - before, 1) << c.line;
    }
}

// Repeats a whole string, because std::string's fill constructor repeats a single char and "é"
// takes two bytes in UTF-8.
std::string Repeated(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST_F(ScriptRunnerTest, WhatALineSaysIsEchoedAsAShortPrefix) {
    const size_t huge = 10 * 1024 * 1024;
    const std::string x60(60, 'x');
    // The size is that of the quoted word alone, so the "key " and "tapobj " in front of it are
    // not counted.
    const std::string tail = "…\" (" + std::to_string(huge) + " bytes)";
    // In the last case 59 x and one é make 60 characters but 61 bytes, and the é must survive
    // whole. Half of huge times two bytes is huge again, hence the total of 59 + huge bytes.
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {std::string(huge, 'x'), "script.txt:1: unknown command \"" + x60 + tail},
        {"key " + std::string(huge, 'x'),
         "script.txt:1: unknown key \"" + x60 + tail + "; the only key is back"},
        {"tapobj " + std::string(huge, 'x'), "script.txt:1: no object \"" + x60 + tail},
        // Cut between characters, never inside one.
        {std::string(59, 'x') + Repeated("é", huge / 2), "script.txt:1: unknown command \"" +
                                                             std::string(59, 'x') + "é…\" (" +
                                                             std::to_string(59 + huge) + " bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 10));
        log.Clear();
        EXPECT_EQ(Run(c.line), ScriptRunner::kExitScriptError);
        ASSERT_EQ(log.Errors().size(), 1u);
        // Compared inside EXPECT_TRUE and printed only in part, because EXPECT_EQ would print a
        // ten-megabyte message in full if the shortening failed.
        EXPECT_TRUE(log.Errors()[0] == c.message) << log.Errors()[0].substr(0, 200);
    }
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptWhetherScriptOrGameAsks) {
    EXPECT_EQ(Run("frames 2\nquit\nframes 5"), ScriptRunner::kExitOk);
    EXPECT_EQ(engine.FrameCount(), 2);

    EXPECT_EQ(Run("tapobj Canvas/Quit\nframes 5\ntapp"), ScriptRunner::kExitScriptError);
    EXPECT_EQ(engine.FrameCount(), 2);  // parsed first: the typo stops it before the tap
    // The tap steps one frame, from 2 to 3, and the button asks to quit during it. The runner then
    // skips the remaining lines and still reports success. The quit line of the first script ended
    // only that run, so this one could step again.
    EXPECT_EQ(Run("tapobj Canvas/Quit\nframes 5\nwait 2"), ScriptRunner::kExitOk);
    EXPECT_EQ(engine.FrameCount(), 3);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptRunnerTest, ScreenLoadsAtOnce) {
    engine.RegisterScreen(2, [this](int) {
        engine.GetScene().CreateRoot("Title");
        return true;
    });
    EXPECT_EQ(Run("screen 2"), ScriptRunner::kExitOk);
    EXPECT_EQ(engine.CurrentScreen(), 2);
    // The new scene is there and the old one gone with the count still at 0, so the load happens
    // within the command and waits for no frame.
    EXPECT_NE(engine.GetScene().Find("Title"), nullptr);
    EXPECT_EQ(engine.GetScene().Find("Canvas"), nullptr);
    EXPECT_EQ(engine.FrameCount(), 0);
}

TEST_F(ScriptRunnerTest, SelectGoesThroughTheGamesHook) {
    std::vector<std::string> selected;
    stillframe::ScriptHooks hooks;
    // A returned text is an error, which the runner reports with file and line in front; the empty
    // text means the choice was accepted. "select hard 1" is well formed and fails only when it
    // runs, so the easy choice before it stands.
    hooks.onSelect = [&](const std::string& level, int picture) -> std::string {
        if (level != "easy") return "no level \"" + level + "\"";
        selected.push_back(level + "/" + std::to_string(picture));
        return "";
    };
    ScriptRunner withGame(engine, platform, hooks);
    EXPECT_EQ(withGame.RunText("select easy 3\nselect hard 1", "s.txt"),
              ScriptRunner::kExitScriptError);
    EXPECT_EQ(selected, std::vector<std::string>{"easy/3"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"s.txt:2: no level \"hard\""});
}

TEST_F(ScriptRunnerTest, LaterCodeCanAddAndReplaceCommands) {
    std::vector<std::string> bought;
    // A command works in two stages: this function runs while the script is parsed and returns
    // either an action or an error, and the action runs later. The words leave out the command's
    // own name, so "buy hints10" has one.
    runner.AddCommand("buy", [&](const stillframe::ScriptLine& line) -> stillframe::ScriptParse {
        if (line.words.size() != 1) return {{}, "buy needs a product"};
        // The word is copied into the action, which runs after this function has returned and
        // cannot rely on a reference to the line.
        return {[&, id = line.words[0]] {
                    bought.push_back(id);
                    return std::string();
                },
                {}};
    });
    EXPECT_EQ(Run("buy hints10\nbuy"), ScriptRunner::kExitScriptError);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"script.txt:2: buy needs a product"});
    // The first line was valid, but its action never ran because the second failed to parse.
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(Run("buy hints10"), ScriptRunner::kExitOk);
    EXPECT_EQ(bought, std::vector<std::string>{"hints10"});
}

TEST_F(ScriptRunnerTest, RunsAFileAndNamesItInMessages) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("stillframe-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto script = folder / "flow.txt";
    std::ofstream(script) << "tapobj Canvas/Front\r\n\r\ntapobj Canvas/Gone\r\n";
    EXPECT_EQ(runner.Run(script), ScriptRunner::kExitScriptError);
    EXPECT_EQ(ScriptProbe::hits, std::vector<std::string>{"front"});
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{script.string() + ":3: no object \"Canvas/Gone\""});

    log.Clear();
    EXPECT_EQ(runner.Run(folder / "missing.txt"), ScriptRunner::kExitScriptError);
    // A folder exists but cannot be read as a script, so checking for existence alone would not be
    // enough.
    EXPECT_EQ(runner.Run(folder), ScriptRunner::kExitScriptError);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], (folder / "missing.txt").string() + ": the script cannot be read");
    std::filesystem::remove_all(folder);
}

}  // namespace
