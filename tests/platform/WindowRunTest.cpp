#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The window is 540 × 960 at first: half the reference size, no bars.
constexpr double kWindowScale = 0.5;

// Where `tapobj` would tap the object, in reference pixels, from a scene dump.
std::optional<std::pair<double, double>> TapPoint(const fs::path& dump, const std::string& path) {
    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    if (!scene.is_object()) return std::nullopt;
    for (const nlohmann::json& object : scene["objects"]) {
        if (object["path"] == path && object.contains("screen")) {
            return std::pair{object["screen"][0].get<double>(), object["screen"][1].get<double>()};
        }
    }
    return std::nullopt;
}

// key → value as text, and its SQLite type.
std::map<std::string, std::pair<std::string, std::string>> ReadStore(const fs::path& file) {
    std::map<std::string, std::pair<std::string, std::string>> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "select key, typeof(value), value from prefs", -1, &statement,
                           nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            auto column = [&](int i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
            };
            values[column(0)] = {column(2), column(1)};
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

std::string ReadFile(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The real program in a real (virtual) window, clicked with real pointer events.
class WindowRunTest : public ::testing::Test {
protected:
    WindowRunTest() {
        // Per process: two builds' test runs may share the machine.
        folder_ =
            fs::temp_directory_path() / ("stillframe-window-run-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~WindowRunTest() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(WindowRunTest, APlayerAcceptsTheConsentAndPicksALevel) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0) {
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/packages.sh installs them)";
    }
    const std::string accept = "MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept";
    const std::string play = "MainMenu/Canvas/PlayButton";
    const std::string level = "LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_";

    // Where the buttons stand once their screens have settled, from the same steps headless.
    std::ofstream(folder_ / "find.txt")
        << "wait 2\ndump " << (folder_ / "menu.json").string() << "\ntapobj " << accept
        << "\nwait 2\ntapobj " << play << "\nwait 2\ndump " << (folder_ / "levels.json").string()
        << "\nquit\n";
    const std::string find = std::string(STILLFRAME_APP_BINARY) + " --headless --script " +
                             (folder_ / "find.txt").string() + " --data-dir " +
                             (folder_ / "scratch").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(find.c_str()), 0);
    const auto acceptAt = TapPoint(folder_ / "menu.json", accept);
    const auto playAt = TapPoint(folder_ / "menu.json", play);
    const auto levelAt = TapPoint(folder_ / "levels.json", level);
    ASSERT_TRUE(acceptAt && playAt && levelAt);
    auto window = [](const std::pair<double, double>& point) {
        return std::to_string(static_cast<int>(point.first * kWindowScale)) + " " +
               std::to_string(static_cast<int>(point.second * kWindowScale));
    };

    const fs::path data = folder_ / "data";
    const fs::path gameLog = folder_ / "game.txt";
    std::ofstream(folder_ / "play.sh")
        << "game=\"$1\"; data=\"$2\"; log=\"$3\"\n"
           "\"$game\" --data-dir \"$data\" > \"$log\" 2>&1 &\n"
           "pid=$!\n"
           // The window shows once its first frame is drawn.
           "win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Stillframe$' | "
           "head -n 1)\n"
           "[ -n \"$win\" ] || { echo 'no window'; kill $pid; exit 1; }\n"
           "click() { xdotool mousemove --window \"$win\" $1 $2 click 1; }\n"
           "stored() { sqlite3 \"$data/prefs.sqlite\" \"select value from prefs where key='$1'\" "
           "2>/dev/null; }\n"
           // Clicks until the key is stored: animations take longer on a busy machine.
           "until_stored() { for try in 1 2 3 4 5 6 7 8 9 10; do click $2 $3; "
           "for i in $(seq 20); do [ -n \"$(stored $1)\" ] && return; sleep 0.1; done; done; "
           "echo \"$1 never stored\"; }\n"
           "sleep 1\n"
           "until_stored Privacy "
        << window(*acceptAt)
        << "\n"
           "sleep 2; click "
        << window(*playAt)
        << "\n"
           "sleep 2; until_stored SelectedLevel "
        << window(*levelAt)
        << "\n"
           // SDL turns the signal into the window's close.
           "kill -TERM $pid; wait $pid; echo \"exit $?\"\n";
    // SDL's own software renderer: Mesa's, which SDL unloads at quit, leaves leaks that
    // LeakSanitizer can no longer name, so they could not be told apart from ours.
    const std::string environment =
        "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "LSAN_OPTIONS=suppressions=" STILLFRAME_TEST_FIXTURES "/../lsan-system.supp ";
    const std::string command =
        environment + "timeout 120 xvfb-run -a -s '-screen 0 1024x1280x24' bash " +
        (folder_ / "play.sh").string() + " " + STILLFRAME_APP_BINARY + " " + data.string() + " " +
        gameLog.string() + " > " + (folder_ / "run.txt").string() + " 2>&1";
    std::system(command.c_str());
    const std::string run = ReadFile(folder_ / "run.txt");
    const std::string log = ReadFile(gameLog);
    EXPECT_NE(run.find("exit 0"), std::string::npos) << run << log;

    const auto stored = ReadStore(data / "prefs.sqlite");
    ASSERT_TRUE(stored.count("Privacy")) << run << log;
    EXPECT_EQ(stored.at("Privacy"), (std::pair<std::string, std::string>{"1", "integer"}));
    ASSERT_TRUE(stored.count("SelectedLevel")) << run << log;
    EXPECT_EQ(stored.at("SelectedLevel"),
              (std::pair<std::string, std::string>{"Level_1_", "text"}));
}

}  // namespace
