#include "engine/store/StoreFolder.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/StoreSalvage.h"

namespace fs = std::filesystem;

namespace engine::storefolder {

namespace {

// SQLite finds a database's companions by these suffixes, so a file moved aside keeps them
// under the same suffixes and still opens with its log.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

constexpr int kMaxAsideNumber = 10000;

constexpr std::string_view kPrefs = "prefs";

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

}  // namespace

bool CanWriteIn(const fs::path& folder, std::string& error) {
    const fs::path probe = folder / (std::string(StoreFile::kFileName) + ".probe");
    std::FILE* stream = std::fopen(probe.c_str(), "wb");
    if (!stream) {
        error = std::strerror(errno);
        return false;
    }
    std::fclose(stream);
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

bool HasDatabaseHeader(const fs::path& file, std::string& why) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    char header[kMagic.size()];
    const std::size_t bytes = std::fread(header, 1, sizeof header, stream);
    std::fclose(stream);
    if (bytes == 0 || std::string_view(header, bytes) == kMagic) return true;
    why = "is not a database";
    return false;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Companions must go too: a log left behind would be replayed into the fresh file.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    for (int number = 1; number <= kMaxAsideNumber; ++number) {
        const fs::path candidate = WithSuffix(file, ".bad-" + std::to_string(number));
        bool free = !Exists(candidate);
        for (const char* companion : kCompanions) {
            free = free && !Exists(WithSuffix(candidate, companion));
        }
        if (!free) continue;

        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        aside = candidate;
        for (const char* companion : kCompanions) {
            const fs::path from = WithSuffix(file, companion);
            if (!Exists(from)) continue;
            fs::rename(from, WithSuffix(candidate, companion), ec);
            if (ec) {
                error = "moved it to " + candidate.string() + " but not " + from.string() + " (" +
                        ec.message() + ")";
                return false;
            }
        }
        return true;
    }
    error = "every name up to .bad-" + std::to_string(kMaxAsideNumber) + " is taken";
    return false;
}

std::string ForeignCompanion(const fs::path& file) {
    for (const char* companion : kCompanions) {
        const fs::path path = WithSuffix(file, companion);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!fs::exists(status)) continue;
        if (fs::is_symlink(status)) return path.string() + " is a symbolic link";
        if (!fs::is_regular_file(status)) return path.string() + " is not a regular file";
    }
    return {};
}

std::string WriteProtected(const fs::path& file) {
    for (const fs::path& path : {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")}) {
        if (!Exists(path) || access(path.c_str(), W_OK) == 0) continue;
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return path.string() + " is write-protected";
        }
    }
    return {};
}

int ReadThroughCopy(const fs::path& file, bool withLog, StoreContents& contents,
                    std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "stillframe-read-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = std::string("no temporary folder: ") + std::strerror(errno);
        return -1;
    }
    const fs::path folder = pattern;
    const fs::path copy = folder / StoreFile::kFileName;
    std::error_code ec;
    fs::copy_file(file, copy, ec);
    const fs::path log = WithSuffix(file, "-wal");
    std::error_code absent;
    if (!ec && withLog && fs::is_regular_file(fs::symlink_status(log, absent))) {
        fs::copy_file(log, WithSuffix(copy, "-wal"), ec);
    }
    int count = -1;
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
    } else if (std::string why; !HasDatabaseHeader(copy, why)) {
        error = why;
    } else {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) {
            error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        } else {
            const std::vector<storesalvage::Table> tables = storesalvage::ReadTables(raw);
            count = static_cast<int>(storesalvage::CountRows(tables));
            for (const storesalvage::Table& table : tables) {
                std::vector<StoreRow> rows = storesalvage::GameRows(table);
                if (table.name == kPrefs) {
                    contents.prefs = std::move(rows);
                } else {
                    contents.tables[table.name] = std::move(rows);
                }
            }
        }
    }
    fs::remove_all(folder, ec);
    return count;
}

}  // namespace engine::storefolder
