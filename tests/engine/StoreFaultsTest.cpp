// A returning player's store meets what an unlucky player or an attacker does to the data
// folder: a byte changed in a row, a folder or file the game may not write, a planted log. In
// each the player keeps what the file holds, one line says what happened, and no sound file
// is moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/Keys.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
namespace Keys = stillframe::Keys;

constexpr std::string_view kLevel = "Level_1_";
constexpr int kTitles = 15;
constexpr std::string_view kOrders = "purchase_orders";
// A user the permissions apply to, when the tests run as root.
constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Flag(int index) {
    return Keys::Bool(Keys::BoolArrayElement(Keys::SolvedFlags(kLevel), index));
}

// What the player has after the fixture's two sessions: the second one's frames may still be
// only in the write-ahead log.
std::map<std::string, nlohmann::json> Expected() {
    std::map<std::string, nlohmann::json> prefs = {
        {std::string(Keys::kHintBalance), 26},
        {std::string(Keys::kPrivacyAccepted), 1},
        {std::string(Keys::kLanguage), 3},
        {Keys::BoolArrayLength(Keys::SolvedFlags(kLevel)), kTitles},
    };
    for (int i = 0; i < kTitles; ++i)
        prefs[Flag(i)] = (i == 0 || i == 3 || i == 9) ? 1 : 0;
    return prefs;
}

// Sessions of play: flags, a balance and an order not yet credited; the second session is
// killed right after its commit, as a kill leaves it.
void MakeReturningPlayer(const fs::path& folder, bool killAfterLastCommit) {
    {
        engine::Log log;
        log.SetEcho(false);
        auto store = engine::KeyValueStore::Open(folder, log);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt(Keys::kPrivacyAccepted, 1);
        store->SetInt(Keys::kLanguage, 3);
        store->SetInt(Keys::kTitleCounter, 2);
        store->SetInt(Keys::BoolArrayLength(Keys::SolvedFlags(kLevel)), kTitles);
        for (int i = 0; i < kTitles; ++i)
            store->SetInt(Flag(i), i == 0 || i == 3 ? 1 : 0);
        store->SetInt(Keys::kHintBalance, 25);
        store->Table(kOrders).SetString("7", "hints_100");
        ASSERT_TRUE(store->Commit());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log log;
        log.SetEcho(false);
        auto store = engine::KeyValueStore::Open(folder, log);
        store->SetInt(Flag(9), 1);
        store->SetInt(Keys::kHintBalance, 26);
        if (!store->Commit()) _exit(1);
        if (killAfterLastCommit) raise(SIGKILL);
        store.reset();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(killAfterLastCommit ? WIFSIGNALED(status)
                                    : WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// One byte of a key in the table's row, where the key's index entry does not see it: each part
// of the file reads, only the two disagree.
void ChangeAKeyInItsRowOnly(const fs::path& file, std::string_view key) {
    constexpr std::size_t kPage = 4096;
    std::string bytes = ReadFile(file);
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    constexpr char kTableLeaf = 0x0d;
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        const std::size_t page = at / kPage * kPage;
        if (bytes[page == 0 ? 100 : page] != kTableLeaf) continue;
        bytes[at + key.size() - 1] ^= 0x20;
        WriteFile(file, bytes);
        return;
    }
    FAIL() << "no row of " << key << " in a table page of " << file;
}

// What a run of the game finds in its store, in a process of its own, which runs as a user
// the permissions stop when asked; it then solves one more title.
nlohmann::json OpenAndSolve(const fs::path& folder, bool asUnprivilegedUser) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (asUnprivilegedUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        engine::Log log;
        log.SetEcho(false);
        log.SetCapture(true);
        auto store = engine::KeyValueStore::Open(folder, log);
        nlohmann::json found;
        found["errors"] = log.Errors();
        found["persistent"] = store->IsPersistent();
        for (const auto& [key, value] : Expected()) {
            if (store->HasKey(key)) found["prefs"][key] = store->GetInt(key, -1);
        }
        found["titleCounter"] = store->HasKey(Keys::kTitleCounter);
        found["order"] = store->Table(kOrders).GetString("7");
        store->SetInt(Flag(5), 1);
        found["committed"] = store->Commit();
        const std::string text = found.dump();
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return nlohmann::json::parse(text, nullptr, false);
}

class StoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        // The unprivileged user has to reach the folders.
        fs::permissions(root_, fs::perms::all, fs::perm_options::add);
    }

    testing_support::TempFolder temp_{"stillframe-faults"};
    fs::path root_ = temp_.Path();
};

TEST_F(StoreFaultsTest, APlayerKeepsWhatTheFileHoldsAndLearnsWhatIsLost) {
    struct Fault {
        const char* name;
        bool killedAfterLastCommit;
        bool asUnprivilegedUser;
        // Damages the folder; `undo` makes it sound again, when the file stays in place.
        std::function<void(const fs::path& folder)> make;
        std::function<void(const fs::path& folder)> undo;
        // Salvaged into a fresh file, which keeps the next solve; otherwise played in memory.
        bool salvaged;
        std::string line;
    };
    const fs::path planted = root_ / "planted-log";
    const Fault faults[] = {
        {"a key changed in its row but not in its index", false, false,
         [](const fs::path& folder) {
             ChangeAKeyInItsRowOnly(folder / "prefs.sqlite", Keys::kTitleCounter);
         },
         nullptr, true, "missing from index"},
        {"a data folder the game may not write, its last frames in the log", true, true,
         [](const fs::path& folder) {
             ASSERT_TRUE(fs::exists(folder / "prefs.sqlite-wal"));
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
         },
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::all, fs::perm_options::add);
         },
         false, "will not be saved"},
        {"a write-protected prefs.sqlite", false, true,
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::all, fs::perm_options::add);
             fs::permissions(folder / "prefs.sqlite", fs::perms::owner_read |
                                                          fs::perms::group_read |
                                                          fs::perms::others_read);
         },
         [](const fs::path& folder) {
             fs::permissions(folder / "prefs.sqlite", fs::perms::owner_write,
                             fs::perm_options::add);
         },
         false, "will not be saved"},
        {"a write-ahead log that is a symlink to another file", false, false,
         [&](const fs::path& folder) {
             WriteFile(planted, "a log that is not the game's");
             fs::create_symlink(planted, folder / "prefs.sqlite-wal");
         },
         [](const fs::path& folder) { fs::remove(folder / "prefs.sqlite-wal"); }, false,
         "will not be saved"},
    };

    int index = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const fs::path folder = root_ / ("case-" + std::to_string(++index));
        MakeReturningPlayer(folder, fault.killedAfterLastCommit);
        if (HasFatalFailure()) return;
        fault.make(folder);
        if (HasFatalFailure()) return;
        const std::string fileBefore = ReadFile(folder / "prefs.sqlite");
        const std::string logBefore = ReadFile(folder / "prefs.sqlite-wal");

        nlohmann::json found = OpenAndSolve(folder, fault.asUnprivilegedUser);
        ASSERT_TRUE(found.is_object());
        ASSERT_EQ(found["errors"].size(), 1u) << found["errors"];
        const std::string line = found["errors"][0];
        SCOPED_TRACE(line);
        EXPECT_NE(line.find(fault.line), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const auto& [key, value] : Expected())
            EXPECT_EQ(found["prefs"][key], value) << key;
        EXPECT_EQ(found["order"], "hints_100");
        EXPECT_TRUE(found["committed"]);
        EXPECT_EQ(found["persistent"], fault.salvaged);
        if (fault.salvaged) {
            const fs::path aside = folder / "prefs.sqlite.bad-1";
            EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
            EXPECT_EQ(ReadFile(aside), fileBefore);
        } else {
            EXPECT_TRUE(found["titleCounter"]);
            EXPECT_EQ(ReadFile(folder / "prefs.sqlite"), fileBefore);
            EXPECT_EQ(ReadFile(folder / "prefs.sqlite-wal"), logBefore);
            EXPECT_FALSE(fs::exists(folder / "prefs.sqlite.bad-1"));
            fault.undo(folder);
        }

        // The run after: the salvaged file keeps the solve; a folder made sound again has what
        // it had, since nothing was written while it could not be.
        nlohmann::json after = OpenAndSolve(folder, false);
        ASSERT_TRUE(after.is_object());
        EXPECT_TRUE(after["errors"].empty()) << after["errors"];
        EXPECT_TRUE(after["persistent"]);
        EXPECT_EQ(after["prefs"][Flag(5)], fault.salvaged ? 1 : 0);
        EXPECT_EQ(after["prefs"][std::string(Keys::kHintBalance)], 26);
        EXPECT_EQ(after["order"], "hints_100");
    }
    EXPECT_EQ(ReadFile(planted), "a log that is not the game's");
}

}  // namespace
