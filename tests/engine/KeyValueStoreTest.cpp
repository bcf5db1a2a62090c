#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing_support::ColumnText;
using testing_support::StoredRows;

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a file behind the store's back, as a player with sqlite3 would.
void ExecOn(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int CountRows(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        log_.SetEcho(false);
        log_.SetCapture(true);
    }

    // A test may have made the folder unreadable; the temp folder's removal needs it back.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add, ec);
    }

    // Not created beforehand: opening has to make it.
    fs::path Folder() const { return root_ / "data"; }
    fs::path File() const { return Folder() / "prefs.sqlite"; }

    std::unique_ptr<KeyValueStore> Open(const fs::path& folder) {
        log_.Clear();
        return KeyValueStore::Open(folder, log_);
    }
    std::unique_ptr<KeyValueStore> Open() { return Open(Folder()); }

    void ExpectInMemoryOnly(KeyValueStore& store) {
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_TRUE(Contains(log_.Errors()[0], "will not be saved")) << log_.Errors()[0];
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("level", 3);
        store.SetString("name", "Ada");
        EXPECT_EQ(store.GetInt("level"), 3);
        EXPECT_EQ(store.GetString("name"), "Ada");
        EXPECT_TRUE(store.Commit());
        EXPECT_FALSE(store.HasPendingChanges());
        EXPECT_EQ(log_.Errors().size(), 1u);
    }

    testing_support::TempFolder temp{"stillframe-store"};
    fs::path root_ = temp.Path();
    Log log_;
};

TEST_F(KeyValueStoreTest, ValuesAndTheirTypesSurviveARestart) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"Score", 42}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"name", "Zoë ✓"},
        {"with nul", std::string("a\0b", 3)},
        {"long", std::string(10000, 'x')},
        {"score", "a key apart from Score"},
        {"", "the empty key"},
        {" digits ", "7"},
    };

    auto store = Open();
    EXPECT_TRUE(log_.Errors().empty());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->File(), File());
    for (const auto& [key, value] : ints)
        store->SetInt(key, value);
    for (const auto& [key, value] : texts)
        store->SetString(key, value);
    ASSERT_TRUE(store->Commit());
    store.reset();

    store = Open();
    EXPECT_TRUE(log_.Errors().empty());
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -5), value);
        EXPECT_EQ(store->GetString(key), "");
    }
    for (const auto& [key, value] : texts) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetString(key), value);
        EXPECT_EQ(store->GetInt(key, -5), -5);
    }
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 3), 3);
    EXPECT_EQ(store->GetString("missing"), "");
    store.reset();

    const auto disk = StoredRows(File());
    EXPECT_EQ(disk.size(), ints.size() + texts.size());
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(disk.at(key), "integer:" + std::to_string(value));
    }
    for (const auto& [key, value] : texts)
        EXPECT_EQ(disk.at(key), "text:" + value);
}

TEST_F(KeyValueStoreTest, WritesReplaceValuesOfEitherType) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("a", "one");
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("a"), "one");
    store->SetString("b", "two");
    ASSERT_TRUE(store->Commit());
    store->SetInt("b", 2);
    EXPECT_EQ(store->GetString("b"), "");
    ASSERT_TRUE(store->Commit());
    store.reset();

    const std::map<std::string, std::string> expected = {{"a", "text:one"}, {"b", "integer:2"}};
    EXPECT_EQ(StoredRows(File()), expected);
    store = Open();
    EXPECT_EQ(store->GetString("a"), "one");
    EXPECT_EQ(store->GetInt("b"), 2);
}

// Ten thousand levels store some 170,000 keys: far past the table's first index and its first
// blocks of key text, with a key longer than a block among them, and room made partway as a
// first run makes it for its levels' rows.
TEST_F(KeyValueStoreTest, ManyKeysOfEveryLengthKeepTheirValues) {
    constexpr int kKeys = 20000;
    const auto key = [](int i) {
        return i == kKeys / 2 ? std::string(40000, 'k')
                              : "key" + std::string(i % 97, '.') + std::to_string(i);
    };
    auto store = Open();
    for (int i = 0; i < kKeys; ++i) {
        if (i == kKeys / 4) store->ReserveKeys(kKeys);
        if (i % 3 == 0) {
            store->SetString(key(i), "text " + std::to_string(i));
        } else {
            store->SetInt(key(i), i);
        }
    }
    const auto expectAll = [&](const KeyValueStore& read) {
        for (int i = 0; i < kKeys; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(read.HasKey(key(i)));
            if (i % 3 == 0) {
                ASSERT_EQ(read.GetString(key(i)), "text " + std::to_string(i));
            } else {
                ASSERT_EQ(read.GetInt(key(i)), i);
            }
        }
        EXPECT_FALSE(read.HasKey("key" + std::to_string(kKeys)));
    };
    expectAll(*store);
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(CountRows(File()), kKeys);

    store = Open();
    expectAll(*store);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey(key(1)));
    store->SetInt(key(1), -1);
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(StoredRows(File()), (std::map<std::string, std::string>{{key(1), "integer:-1"}}));
}

// An array's elements hash by their stem and number, so these all start their search at the
// same slot of the index; each is still a key of its own.
TEST_F(KeyValueStoreTest, KeysAlikeButForTheirNumbersStayApart) {
    const std::vector<std::string> keys = {"flag", "flag7", "flag07", "flag007",
                                           "7",    "07",    "",       "flag4294967303"};
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i)
        store->SetInt(keys[i], static_cast<int>(i));
    ASSERT_TRUE(store->Commit());
    store.reset();
    store = Open();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    EXPECT_FALSE(store->HasKey("flag0007"));
}

TEST_F(KeyValueStoreTest, DeleteAllSurvivesARestart) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    ASSERT_TRUE(store->Commit());

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasPendingChanges());
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(StoredRows(File()), (std::map<std::string, std::string>{{"c", "integer:3"}}));

    store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    store->DeleteAll();
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(CountRows(File()), 0);
}

TEST_F(KeyValueStoreTest, OnlyCommittedWritesReachTheFile) {
    auto store = Open();
    EXPECT_FALSE(store->HasPendingChanges());
    store->SetInt("kept", 1);
    store->SetString("text", "first");
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());

    store->SetInt("kept", 2);
    store->SetString("lost", "never committed");
    EXPECT_EQ(store->GetInt("kept"), 2);
    store.reset();

    store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("lost"));
    store->DeleteAll();
    store.reset();

    store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetString("text"), "first");
}

// The game never writes a REAL, a BLOB, a NULL or a 64-bit integer; a player editing the file
// by hand can. Such a key reads as absent and the game's next write replaces it.
TEST_F(KeyValueStoreTest, HandEditedValuesTheGameCannotHoldReadAsAbsent) {
    auto store = Open();
    store->SetInt("ok", 1);
    ASSERT_TRUE(store->Commit());
    store.reset();

    for (const char* literal : {"1.5", "x'00ff'", "NULL", "2147483648", "-2147483649"}) {
        SCOPED_TRACE(literal);
        ExecOn(File(), std::string("INSERT OR REPLACE INTO prefs VALUES('odd', ") + literal + ")");
        store = Open();
        EXPECT_TRUE(log_.Errors().empty());
        EXPECT_FALSE(store->HasKey("odd"));
        EXPECT_EQ(store->GetInt("odd", 9), 9);
        EXPECT_EQ(store->GetString("odd"), "");
        EXPECT_EQ(store->GetInt("ok"), 1);
        store->SetInt("odd", 5);
        ASSERT_TRUE(store->Commit());
        store.reset();
        EXPECT_EQ(StoredRows(File()).at("odd"), "integer:5");
    }

    ExecOn(File(), "INSERT OR REPLACE INTO prefs VALUES('odd', 2.5)");
    store = Open();
    store->DeleteAll();
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(CountRows(File()), 0);
}

// Another connection holding the write lock is a real refusal that goes away on its own.
TEST_F(KeyValueStoreTest, ARefusedCommitStaysPendingAndIsRetried) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("a", 2);
    store->DeleteAll();
    store->SetString("b", "x");
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetString("b"), "x");
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(Contains(log_.Errors()[0], File().string())) << log_.Errors()[0];

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(StoredRows(File()), (std::map<std::string, std::string>{{"b", "text:x"}}));

    // A new streak is news again.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("c", 3);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(log_.Errors().size(), 2u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// The child plays frames as the game loop does and reports each committed frame; every key
// of a frame derives from its number, so a torn frame shows.
[[noreturn]] void PlayFramesUntilKilled(const fs::path& folder, int reportFd) {
    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::Open(folder, log);
    if (!store->IsPersistent()) _exit(3);
    int frame = store->GetInt("frame");
    for (;;) {
        ++frame;
        if (frame % 7 == 0) store->DeleteAll();
        store->SetInt("frame", frame);
        store->SetInt("double", frame * 2);
        store->SetString("label", "frame " + std::to_string(frame));
        store->SetString("padding", std::string(3000 + frame % 500, 'a' + frame % 26));
        for (int slot = 0; slot < 4; ++slot)
            store->SetInt("slot " + std::to_string(slot), frame);
        if (!store->Commit()) _exit(4);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(5);
    }
}

bool ReadFrame(int fd, int& frame) {
    int value = 0;
    if (read(fd, &value, sizeof value) != sizeof value) return false;
    frame = value;
    return true;
}

TEST_F(KeyValueStoreTest, AKillLeavesTheLastWholeFrame) {
    struct KillPoint {
        int framesFirst;
        useconds_t delayMicros;
    };
    const KillPoint points[] = {{1, 0},    {2, 30}, {3, 0},    {5, 10}, {9, 0},   {12, 70},
                                {20, 150}, {25, 0}, {30, 300}, {40, 0}, {50, 20}, {60, 700}};
    for (const KillPoint& point : points) {
        SCOPED_TRACE("after " + std::to_string(point.framesFirst) + " frames and " +
                     std::to_string(point.delayMicros) + " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayFramesUntilKilled(Folder(), fds[1]);
        }
        close(fds[1]);
        int reported = 0;
        int lastCommitted = 0;
        while (reported < point.framesFirst && ReadFrame(fds[0], lastCommitted))
            ++reported;
        if (point.delayMicros > 0) usleep(point.delayMicros);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (ReadFrame(fds[0], lastCommitted)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        ASSERT_EQ(reported, point.framesFirst);

        auto store = Open();
        EXPECT_TRUE(log_.Errors().empty());
        const int frame = store->GetInt("frame");
        // The frame in flight may have committed before it could report.
        EXPECT_GE(frame, lastCommitted);
        EXPECT_LE(frame, lastCommitted + 1);
        EXPECT_EQ(store->GetInt("double"), frame * 2);
        EXPECT_EQ(store->GetString("label"), "frame " + std::to_string(frame));
        EXPECT_EQ(store->GetString("padding"), std::string(3000 + frame % 500, 'a' + frame % 26));
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(store->GetInt("slot " + std::to_string(slot)), frame) << slot;
        }
    }
    EXPECT_FALSE(fs::exists(Folder() / "prefs.sqlite.bad-1"));
}

TEST_F(KeyValueStoreTest, ABadFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = "not a database\n" + std::string(3000, '\x5a');
    struct BadFile {
        const char* name;
        std::function<void(const fs::path& file)> make;
        std::function<void(const fs::path& aside)> expectKept;
    };
    const BadFile cases[] = {
        {"garbage bytes", [&](const fs::path& file) { WriteFile(file, garbage); },
         [&](const fs::path& aside) { EXPECT_EQ(ReadFile(aside), garbage); }},
        {"a directory",
         [](const fs::path& file) {
             fs::create_directories(file / "inner");
             WriteFile(file / "inner" / "note.txt", "kept");
         },
         [](const fs::path& aside) { EXPECT_EQ(ReadFile(aside / "inner" / "note.txt"), "kept"); }},
        {"a prefs table whose values must be integers",
         [](const fs::path& file) {
             ExecOn(file,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER) STRICT;"
                    "INSERT INTO prefs VALUES('a', 1)");
         },
         [](const fs::path& aside) { EXPECT_EQ(CountRows(aside), 1); }},
        {"a prefs table without a primary key",
         [](const fs::path& file) {
             ExecOn(file,
                    "CREATE TABLE prefs(key TEXT NOT NULL, value ANY) STRICT;"
                    "INSERT INTO prefs VALUES('a', 1)");
         },
         [](const fs::path& aside) { EXPECT_EQ(CountRows(aside), 1); }},
        {"a prefs table that is not STRICT",
         [](const fs::path& file) {
             ExecOn(file,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY);"
                    "INSERT INTO prefs VALUES('a', '12')");
         },
         [](const fs::path& aside) { EXPECT_EQ(CountRows(aside), 1); }},
        {"a damaged database",
         [](const fs::path& file) {
             Log quiet;
             quiet.SetEcho(false);
             auto store = KeyValueStore::Open(file.parent_path(), quiet);
             for (int i = 0; i < 300; ++i) {
                 store->SetString("key " + std::to_string(i), std::string(200, 'v'));
             }
             ASSERT_TRUE(store->Commit());
             store.reset();
             ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 4u * 4096);
             bytes.replace(4096, 3 * 4096, 3 * 4096, '\x55');
             WriteFile(file, bytes);
         },
         [](const fs::path& aside) { EXPECT_EQ(ReadFile(aside).substr(4096, 4), "UUUU"); }},
    };

    int index = 0;
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        const fs::path folder = root_ / ("case-" + std::to_string(++index));
        fs::create_directories(folder);
        bad.make(folder / "prefs.sqlite");
        if (HasFatalFailure()) return;

        auto store = Open(folder);
        const fs::path aside = folder / "prefs.sqlite.bad-1";
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_TRUE(Contains(log_.Errors()[0], aside.string())) << log_.Errors()[0];
        EXPECT_FALSE(Contains(log_.Errors()[0], "\n")) << log_.Errors()[0];
        bad.expectKept(aside);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("a"));
        store->SetString("after", "fresh");
        ASSERT_TRUE(store->Commit());
        store.reset();

        store = Open(folder);
        EXPECT_TRUE(log_.Errors().empty());
        EXPECT_EQ(store->GetString("after"), "fresh");
    }
}

TEST_F(KeyValueStoreTest, EarlierBadFilesAndTheirCompanionsAreNeverOverwritten) {
    fs::create_directories(Folder());
    const fs::path earlier = Folder() / "prefs.sqlite.bad-1";
    const fs::path strayCompanion = Folder() / "prefs.sqlite.bad-2-wal";
    WriteFile(earlier, "first bad file");
    WriteFile(strayCompanion, "a log whose file is gone");
    WriteFile(File(), "garbage");
    WriteFile(Folder() / "prefs.sqlite-wal", "garbage log");
    WriteFile(Folder() / "prefs.sqlite-shm", "garbage shm");

    auto store = Open();
    const fs::path aside = Folder() / "prefs.sqlite.bad-3";
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(Contains(log_.Errors()[0], aside.string())) << log_.Errors()[0];
    EXPECT_EQ(ReadFile(aside), "garbage");
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "garbage log");
    EXPECT_EQ(ReadFile(aside.string() + "-shm"), "garbage shm");
    EXPECT_EQ(ReadFile(earlier), "first bad file");
    EXPECT_EQ(ReadFile(strayCompanion), "a log whose file is gone");

    store->SetInt("after", 1);
    ASSERT_TRUE(store->Commit());
    store.reset();
    store = Open();
    EXPECT_TRUE(log_.Errors().empty());
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAside) {
    fs::create_directories(Folder());
    WriteFile(File(), "SQLite format 3");
    fs::permissions(File(), fs::perms::none);
    if (std::ifstream(File()).good()) {
        GTEST_SKIP() << "permissions do not stop this user (root?) from reading the file";
    }

    auto store = Open();
    const fs::path aside = Folder() / "prefs.sqlite.bad-1";
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(Contains(log_.Errors()[0], aside.string())) << log_.Errors()[0];
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("after", 1);
    EXPECT_TRUE(store->Commit());
}

TEST_F(KeyValueStoreTest, AFolderThatCannotExistRunsInMemory) {
    WriteFile(root_ / "file", "a regular file where a folder should be");
    auto store = Open(root_ / "file" / "data");
    ExpectInMemoryOnly(*store);
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderRunsInMemoryAndLeavesTheFileAlone) {
    auto store = Open();
    store->SetInt("saved", 7);
    ASSERT_TRUE(store->Commit());
    store.reset();
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    WriteFile(Folder() / "probe", "x");
    if (fs::exists(Folder() / "probe")) {
        fs::remove(Folder() / "probe");
        GTEST_SKIP() << "permissions do not stop this user (root?) from writing in the folder";
    }

    store = Open();
    ExpectInMemoryOnly(*store);
    store.reset();
    fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add);
    store = Open();
    EXPECT_TRUE(log_.Errors().empty());
    EXPECT_EQ(store->GetInt("saved"), 7);
}

TEST_F(KeyValueStoreTest, AnInMemoryStoreNeedsNoFile) {
    auto store = KeyValueStore::InMemory(log_);
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->File().empty());
    store->SetInt("a", 1);
    store->DeleteAll();
    store->SetString("b", "x");
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "x");
}

// A store opened later (the browser's): until FinishOpening the keys last read before its file
// opened are answered from the snapshot beside it, any other read opens the file at once, and
// whatever was written meanwhile lands on top of the file's rows.
TEST_F(KeyValueStoreTest, AStoreOpenedLaterAnswersAsTheFileWould) {
    constexpr char kOdd[] = "line\nbreak 12 s - \0end";
    const std::string odd(kOdd, sizeof kOdd - 1);
    {
        auto store = Open();
        store->SetInt("level", 3);
        store->SetString("name", odd);
        store->SetInt("negative", INT_MIN);
        store->SetInt("unread", 9);
        store->Table("service").SetInt("owed", 1);
        ASSERT_TRUE(store->Commit());
    }
    // The first later start has no snapshot, so its first read opens the file.
    {
        auto store = KeyValueStore::OpenLater(Folder(), log_);
        EXPECT_EQ(store->GetInt("level"), 3);
        EXPECT_FALSE(store->Opening());
        EXPECT_EQ(store->GetString("name"), odd);
        EXPECT_EQ(store->GetInt("negative"), INT_MIN);
        EXPECT_FALSE(store->HasKey("absent"));
        store->FinishOpening();
        ASSERT_TRUE(store->Commit());
    }

    const struct {
        const char* what;
        std::function<void(KeyValueStore&)> meanwhile;
        bool opens;
    } cases[] = {
        {"reads of the snapshot's keys", [](KeyValueStore&) {}, false},
        {"writes", [](KeyValueStore& store) { store.SetInt("level", 4); }, false},
        {"a key never read before", [](KeyValueStore& store) { store.GetInt("unread"); }, true},
        {"a service table", [](KeyValueStore& store) { store.Table("service"); }, true},
        {"a reset", [](KeyValueStore& store) { store.DeleteAll(); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        log_.Clear();
        auto store = KeyValueStore::OpenLater(Folder(), log_);
        EXPECT_EQ(store->GetInt("level"), 3);
        EXPECT_EQ(store->GetString("name"), odd);
        EXPECT_EQ(store->GetInt("negative"), INT_MIN);
        EXPECT_FALSE(store->HasKey("absent"));
        EXPECT_TRUE(store->Opening());
        each.meanwhile(*store);
        EXPECT_EQ(store->Opening(), !each.opens);
        // Nothing reaches the file before it opens.
        EXPECT_TRUE(store->Commit());
        EXPECT_EQ(StoredRows(File()).at("level"), "integer:3");
        store->FinishOpening();
        const bool reset = std::string(each.what) == "a reset";
        const bool wrote = std::string(each.what) == "writes";
        EXPECT_EQ(store->GetInt("level", -1), reset ? -1 : wrote ? 4 : 3);
        EXPECT_EQ(store->GetInt("unread", -1), reset ? -1 : 9);
        EXPECT_EQ(store->Table("service").GetInt("owed"), 1);
        ASSERT_TRUE(store->Commit());
        EXPECT_EQ(StoredRows(File()).count("level"), reset ? 0u : 1u);
        EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
        // Put back for the next case, with the snapshot of the same reads.
        store->SetInt("level", 3);
        store->SetString("name", odd);
        store->SetInt("negative", INT_MIN);
        store->SetInt("unread", 9);
        ASSERT_TRUE(store->Commit());
    }
}

// The snapshot is only ever a copy: a damaged one or one the file moved on from costs time or
// one out-of-date first frame, said in the log, never a value the file does not hold.
TEST_F(KeyValueStoreTest, AStoreOpenedLaterTrustsTheFileOverItsSnapshot) {
    const fs::path snapshot = Folder() / "prefs-start.snapshot";
    const auto prepare = [&] {
        {
            auto store = Open();
            store->SetInt("level", 3);
            ASSERT_TRUE(store->Commit());
        }
        auto store = KeyValueStore::OpenLater(Folder(), log_);
        store->GetInt("level");
        store->FinishOpening();
        ASSERT_TRUE(store->Commit());
        ASSERT_TRUE(fs::exists(snapshot));
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int firstFrame;
        const char* told;
    } cases[] = {
        {"a cut snapshot",
         [&] { WriteFile(snapshot, ReadFile(snapshot).substr(0, ReadFile(snapshot).size() - 2)); },
         7, "is not used (row 1 is damaged)"},
        {"another file's snapshot", [&] { WriteFile(snapshot, "SQLite format 3"); }, 7,
         "is not used (it is not a snapshot"},
        {"a sound snapshot", [] {}, 3, "held 1 of its 1 rows otherwise than the file"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove_all(Folder());
        ASSERT_NO_FATAL_FAILURE(prepare());
        // Changed behind the snapshot's back, as a hand edit or another copy would.
        {
            auto store = Open();
            store->SetInt("level", 7);
            ASSERT_TRUE(store->Commit());
        }
        ASSERT_NO_FATAL_FAILURE(each.change());
        log_.Clear();
        auto store = KeyValueStore::OpenLater(Folder(), log_);
        EXPECT_EQ(store->GetInt("level"), each.firstFrame);
        store->FinishOpening();
        EXPECT_EQ(store->GetInt("level"), 7);
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_TRUE(Contains(log_.Lines()[0].text, each.told)) << log_.Lines()[0].text;
    }
}

}  // namespace
}  // namespace engine
