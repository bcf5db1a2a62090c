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

// The shop in a real window: the sheet is drawn over it, takes the clicks on its Buy and Cancel,
// and lets the shop's buttons work again once it closes; a kill right after a Buy credits
// what the file holds as paid exactly once at the next start.
TEST_F(WindowRunTest, APlayerBuysHintsTwiceCancelsOnceAndAKillAfterBuyingCreditsOnce) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0) {
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/packages.sh installs them)";
    }
    if (std::system("/usr/bin/python3 -c 'import PIL.ImageGrab' 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs Debian's python3-pil to read the window's pixels";
    }
    const std::string accept = "MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept";
    const std::string shop = "MainMenu/Canvas/ShopButton";
    const std::string pack = "MainMenu/Canvas/ShopPopup/Hint100Button";
    const std::string buy = "PurchaseSheet/Panel/BuyButton";
    const std::string cancel = "PurchaseSheet/Panel/CancelButton";

    std::ofstream(folder_ / "find.txt")
        << "wait 2\ndump " << (folder_ / "consent.json").string() << "\ntapobj " << accept
        << "\nwait 2\ntapobj " << shop << "\nwait 1\ntapobj " << pack << "\nwait 1\ndump "
        << (folder_ / "sheet.json").string() << "\nquit\n";
    const std::string find = std::string(STILLFRAME_APP_BINARY) + " --headless --script " +
                             (folder_ / "find.txt").string() + " --data-dir " +
                             (folder_ / "scratch").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(find.c_str()), 0);
    const auto acceptAt = TapPoint(folder_ / "consent.json", accept);
    const auto shopAt = TapPoint(folder_ / "sheet.json", shop);
    const auto packAt = TapPoint(folder_ / "sheet.json", pack);
    const auto buyAt = TapPoint(folder_ / "sheet.json", buy);
    const auto cancelAt = TapPoint(folder_ / "sheet.json", cancel);
    ASSERT_TRUE(acceptAt && shopAt && packAt && buyAt && cancelAt);
    auto window = [](const std::pair<double, double>& point) {
        return std::to_string(static_cast<int>(point.first * kWindowScale)) + " " +
               std::to_string(static_cast<int>(point.second * kWindowScale));
    };

    const fs::path data = folder_ / "data";
    std::ofstream(folder_ / "play.sh")
        << "game=\"$1\"; data=\"$2\"; log=\"$3\"\n"
           "start() {\n"
           "  \"$game\" --data-dir \"$data\" >> \"$log\" 2>&1 &\n"
           "  pid=$!\n"
           "  win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Stillframe$' | "
           "head -n 1)\n"
           "  [ -n \"$win\" ] || { echo 'no window'; kill $pid; exit 1; }\n"
           "  sleep 1\n"
           "}\n"
           "click() { xdotool mousemove --window \"$win\" $1 $2 click 1; }\n"
           "sql() { sqlite3 \"$data/prefs.sqlite\" \"$1\" 2>/dev/null; }\n"
           "stored() { sql \"select value from prefs where key='$1'\"; }\n"
           "hints() { stored hintsPlayer; }\n"
           // Waits up to four seconds for the balance, then says what it is.
           "await_hints() { for i in $(seq 40); do [ \"$(hints)\" = \"$1\" ] && break; "
           "sleep 0.1; done; echo \"$2 $(hints)\"; }\n"
           // The colour of the window's pixel, as red green blue.
           "pixel() { eval $(xdotool getwindowgeometry --shell \"$win\"); "
           "/usr/bin/python3 -c \"from PIL import ImageGrab; "
           "print(*ImageGrab.grab().getpixel(($X + $1, $Y + $2)))\"; }\n"
           "start\n"
           "for try in 1 2 3 4 5 6 7 8 9 10; do click "
        << window(*acceptAt)
        << "; sleep 1; [ -n \"$(stored Privacy)\" ] && break; done\n"
           "sleep 2; click "
        << window(*shopAt)
        << "\n"
           "sleep 1; before=$(hints); echo \"before $before\"\n"
           "echo \"no sheet $(pixel "
        << window(*buyAt)
        << ")\"\n"
           "click "
        << window(*packAt)
        << "; sleep 1\n"
           "echo \"sheet $(pixel "
        << window(*buyAt)
        << ")\"\n"
           "click "
        << window(*buyAt)
        << "; await_hints $((before + 100)) first\n"
           "sleep 0.5; echo \"closed $(pixel "
        << window(*buyAt)
        << ")\"\n"
           "click "
        << window(*packAt) << "; sleep 1; click " << window(*buyAt)
        << "; await_hints $((before + 200)) second\n"
           "sleep 0.5; click "
        << window(*packAt) << "; sleep 1; click " << window(*cancelAt)
        << "; sleep 1; echo \"cancelled $(hints)\"\n"
           // Killed at once after a Buy: the credit may not have been made, nor even the order.
           "sleep 0.5; click "
        << window(*packAt) << "; sleep 1; click " << window(*buyAt)
        << "; kill -KILL $pid; wait $pid\n"
           "echo \"killed $(hints) $(sql 'select count(*) from purchase_orders')\"\n"
           "start; sleep 2\n"
           "echo \"restarted $(hints) $(sql 'select count(*) from purchase_orders')\"\n"
           "kill -TERM $pid; wait $pid; echo \"exit $?\"\n";
    const std::string environment =
        "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "LSAN_OPTIONS=suppressions=" STILLFRAME_TEST_FIXTURES "/../lsan-system.supp ";
    const std::string command =
        environment + "timeout 180 xvfb-run -a -s '-screen 0 1024x1280x24' bash " +
        (folder_ / "play.sh").string() + " " + STILLFRAME_APP_BINARY + " " + data.string() + " " +
        (folder_ / "game.txt").string() + " > " + (folder_ / "run.txt").string() + " 2>&1";
    std::system(command.c_str());
    const std::string run = ReadFile(folder_ / "run.txt");
    const std::string log = ReadFile(folder_ / "game.txt");
    std::map<std::string, std::vector<int>> said;
    std::istringstream lines(run);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        if (first == "no") words >> word;  // "no sheet"
        std::vector<int> numbers;
        for (int number; words >> number;)
            numbers.push_back(number);
        said[first] = numbers;
    }
    ASSERT_EQ(said["before"].size(), 1u) << run << log;
    const int before = said["before"][0];
    auto gold = [](const std::vector<int>& rgb) {
        return rgb.size() == 3 && rgb[0] > 200 && rgb[1] > 140 && rgb[1] < 210 && rgb[2] < 100;
    };
    EXPECT_FALSE(gold(said["no"])) << run;
    EXPECT_TRUE(gold(said["sheet"])) << "the sheet's Buy is not drawn: " << run << log;
    EXPECT_FALSE(gold(said["closed"])) << run;
    EXPECT_EQ(said["first"], std::vector<int>{before + 100}) << run << log;
    EXPECT_EQ(said["second"], std::vector<int>{before + 200}) << run << log;
    EXPECT_EQ(said["cancelled"], std::vector<int>{before + 200}) << run << log;
    // Paid in the file is an order not yet credited, or the credit itself; either way the next
    // start holds exactly one pack more than before the kill, and no order is left.
    ASSERT_EQ(said["killed"].size(), 2u) << run << log;
    const bool paid = said["killed"][1] == 1 || said["killed"][0] == before + 300;
    EXPECT_EQ(said["restarted"], (std::vector<int>{before + (paid ? 300 : 200), 0})) << run << log;
    EXPECT_NE(run.find("exit 0"), std::string::npos) << run << log;
}

}  // namespace
