// The autoplay bot plays the shipped game and is killed (SIGKILL) at random moments, each run
// going on from the store the last one left. After every kill the store must open and be sound,
// keep every solved-flags array whole, and hold exactly the hints the solves earned: a kill may
// lose the frame it lands in, never part of a solve nor a solve already made. A second copy
// started on the same folder meanwhile is refused before it touches the store.
//
// STILLFRAME_KILLS=N makes N kills instead of 50.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/Keys.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const fs::path kContent = STILLFRAME_CONTENT_DIR;
// What the shipped levels give: every level starts the balance at 10 and rewards 1 a solve.
constexpr int kStartHints = 10;
constexpr int kRewardHints = 1;
constexpr int kDefaultKills = 50;
constexpr milliseconds kLongestKillDelay{300};
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kFinishTimeout = std::chrono::seconds(300);

struct Level {
    std::string name;
    int titles;
};

std::vector<Level> ShippedLevels() {
    std::ifstream in(kContent / "levels.json");
    const nlohmann::json document = nlohmann::json::parse(in);
    std::vector<Level> levels;
    for (const auto& level : document["levels"]) {
        levels.push_back(
            {level["name"].get<std::string>(), static_cast<int>(level["words_List"].size())});
    }
    return levels;
}

// The bot in a process of its own, its output going to a file that is read while it runs.
class BotRun {
public:
    BotRun(const fs::path& dataDir, const fs::path& output) : output_(output) {
        pid_ = fork();
        if (pid_ == 0) {
            const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file >= 0) {
                dup2(file, STDOUT_FILENO);
                dup2(file, STDERR_FILENO);
            }
            execl(STILLFRAME_APP_BINARY, STILLFRAME_APP_BINARY, "--headless", "--autoplay",
                  "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~BotRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            Wait(kFinishTimeout);
        }
    }
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether the bot has printed its start line; false if it ended or the time ran out.
    bool WaitUntilPlaying(Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (Clock::now() < until) {
            if (Output().find("autoplay: playing") != std::string::npos) return true;
            if (Ended()) return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return false;
    }
    // True when the process was still running and is now killed.
    bool Kill() {
        if (Ended()) return false;
        kill(pid_, SIGKILL);
        Wait(kFinishTimeout);
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }
    // The exit code, or -1 when it did not exit by itself in time.
    int Wait(Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (!Ended() && Clock::now() < until)
            std::this_thread::sleep_for(milliseconds(5));
        if (!ended_) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    std::string Output() const {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool Ended() {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }

    fs::path output_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// The store as an outsider finds it, through SQLite's own interface.
struct StoreState {
    bool exists = false;
    std::string problem;  // why it could not be read, or what the integrity check found
    std::map<std::string, sqlite3_int64> ints;
};

StoreState ReadStore(const fs::path& file) {
    StoreState state;
    state.exists = fs::exists(file);
    if (!state.exists) return state;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a write-ahead log left by a kill is recovered on open.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return state;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (std::string(answer ? answer : "") != "ok") state.problem = answer ? answer : "?";
    } else {
        state.problem = std::string("integrity_check failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    // No table yet is a store killed before its first commit: empty, and sound.
    if (state.problem.empty() &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", -1,
                           &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            state.ints[key ? key : ""] = sqlite3_column_int64(statement, 1);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return state;
}

class KillTest : public ::testing::Test {
protected:
    // Checks what the store holds after a kill, against what the last one held: the titles
    // solved then are solved still. Returns the titles solved now, as "Level_1_#3".
    std::set<std::string> Check(const fs::path& data, const std::set<std::string>& before) {
        // A kill before the store's folder is made leaves nothing, and nothing can be lost.
        if (!fs::exists(data)) {
            EXPECT_TRUE(before.empty()) << "the data folder is gone";
            return {};
        }
        const StoreState store = ReadStore(data / "prefs.sqlite");
        EXPECT_TRUE(store.problem.empty()) << store.problem;
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
                << "the store was moved aside: " << entry.path();
        }
        std::set<std::string> solved;
        for (const Level& level : levels_) {
            const std::string flags = stillframe::Keys::SolvedFlags(level.name);
            const auto length = store.ints.find(stillframe::Keys::BoolArrayLength(flags));
            for (int i = 0; i < level.titles; ++i) {
                const auto element = store.ints.find(
                    stillframe::Keys::Bool(stillframe::Keys::BoolArrayElement(flags, i)));
                // An array is written whole or not at all.
                EXPECT_EQ(element != store.ints.end(), length != store.ints.end())
                    << level.name << " flag " << i;
                if (element != store.ints.end() && element->second == 1)
                    solved.insert(level.name + "#" + std::to_string(i));
            }
            if (length != store.ints.end()) {
                EXPECT_EQ(length->second, level.titles) << level.name;
            }
        }
        for (const std::string& title : before)
            EXPECT_TRUE(solved.contains(title)) << title << " was solved, and is lost";
        const auto hints = store.ints.find(std::string(stillframe::Keys::kHintBalance));
        if (hints == store.ints.end()) {
            // Only a store killed before its first commit has no balance, and no solve either.
            EXPECT_TRUE(solved.empty());
        } else {
            EXPECT_EQ(hints->second,
                      kStartHints + kRewardHints * static_cast<sqlite3_int64>(solved.size()));
        }
        return solved;
    }

    testing_support::TempFolder temp_{"stillframe-kill"};
    fs::path folder_ = temp_.Path();
    std::vector<Level> levels_ = ShippedLevels();
};

TEST_F(KillTest, AKillAtAnyMomentLosesNothingAndBreaksNothing) {
    ASSERT_FALSE(folder_.empty());
    const char* asked = std::getenv("STILLFRAME_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : kDefaultKills;
    int titles = 0;
    for (const Level& level : levels_)
        titles += level.titles;
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    std::uniform_int_distribution<int> delay(0, static_cast<int>(kLongestKillDelay.count()));

    // A fast build may finish the game between kills; the next kill then starts a new one.
    int games = 1, killed = 0;
    fs::path data = folder_ / "game1";
    std::set<std::string> solved;
    for (int run = 0; killed < kills && run < kills * 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", game " + std::to_string(games));
        BotRun bot(data, folder_ / "output.txt");
        ASSERT_TRUE(bot.Started());
        // Most kills land in play; one in five anywhere from the start, the store's opening
        // and the first frames among them.
        if (run % 5 != 0) {
            ASSERT_TRUE(bot.WaitUntilPlaying(kStartTimeout)) << bot.Output();
        }
        std::this_thread::sleep_for(milliseconds(delay(random)));
        if (bot.Kill()) {
            ++killed;
        } else {
            ASSERT_EQ(bot.Wait(kFinishTimeout), 0) << bot.Output();
        }
        solved = Check(data, solved);
        if (HasFailure()) return;
        if (static_cast<int>(solved.size()) == titles) {
            data = folder_ / ("game" + std::to_string(++games));
            solved.clear();
        }
    }
    EXPECT_EQ(killed, kills);

    // Once more, to the end: every title solved, every hint earned.
    BotRun last(data, folder_ / "output.txt");
    ASSERT_EQ(last.Wait(kFinishTimeout), 0) << last.Output();
    EXPECT_NE(last.Output().find("autoplay: " + std::to_string(titles) + "/" +
                                 std::to_string(titles) + " titles solved"),
              std::string::npos)
        << last.Output();
    EXPECT_EQ(Check(data, solved).size(), static_cast<size_t>(titles));
    std::printf("%d kills over %d games\n", killed, games);
}

// Two copies on one folder would each keep a balance of their own and write it over the
// other's. A second copy started while one plays, or at the same moment, must be refused
// before it touches the store, and the one that plays loses nothing when it is killed.
TEST_F(KillTest, ASecondCopyOnTheSameFolderIsRefusedAndNothingIsLost) {
    ASSERT_FALSE(folder_.empty());
    constexpr int kRounds = 8;
    int titles = 0;
    for (const Level& level : levels_)
        titles += level.titles;
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    std::uniform_int_distribution<int> delay(0, static_cast<int>(kLongestKillDelay.count()));
    int games = 1;
    fs::path data = folder_ / "shared1";
    std::set<std::string> solved;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", game " + std::to_string(games));
        // A game near its end could be over before the second copy starts.
        if (static_cast<int>(solved.size()) > titles / 2) {
            data = folder_ / ("shared" + std::to_string(++games));
            solved.clear();
        }
        BotRun first(data, folder_ / "first.txt");
        ASSERT_TRUE(first.Started());
        // Half the rounds start the second copy at once, racing the first for the folder.
        if (round % 2 == 0) {
            ASSERT_TRUE(first.WaitUntilPlaying(kStartTimeout)) << first.Output();
        }
        BotRun second(data, folder_ / "second.txt");
        ASSERT_TRUE(second.Started());

        BotRun* refused = nullptr;
        BotRun* playing = nullptr;
        for (const auto until = Clock::now() + kStartTimeout; !refused && Clock::now() < until;
             std::this_thread::sleep_for(milliseconds(2))) {
            const int firstCode = first.Wait(milliseconds(0));
            const int secondCode = second.Wait(milliseconds(0));
            if (secondCode == 2) {
                refused = &second;
                playing = &first;
            } else if (firstCode == 2) {
                refused = &first;
                playing = &second;
            } else if (firstCode != -1 && secondCode != -1) {
                break;
            }
        }
        ASSERT_NE(refused, nullptr) << "no copy was refused:\n"
                                    << first.Output() << "\n"
                                    << second.Output();
        EXPECT_NE(refused->Output().find("is in use by another copy of the game"),
                  std::string::npos)
            << refused->Output();
        EXPECT_EQ(refused->Output().find("autoplay: playing"), std::string::npos)
            << refused->Output();
        ASSERT_TRUE(playing->WaitUntilPlaying(kStartTimeout)) << playing->Output();
        std::this_thread::sleep_for(milliseconds(delay(random)));
        if (!playing->Kill()) {
            ASSERT_EQ(playing->Wait(kFinishTimeout), 0) << playing->Output();
        }
        solved = Check(data, solved);
        if (HasFailure()) return;
    }
}

}  // namespace
