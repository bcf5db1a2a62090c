#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// One process owns a data folder: two copies writing one prefs.sqlite would each keep their own
// balance in memory and write it over the other's. The lock is an exclusive flock on a file
// beside prefs.sqlite, taken before the store opens and held until this object goes; the
// system lets it go when the process ends however it ends, so a kill leaves no stale lock.
// The browser has no flock, and a tab keeps its own storage: there the lock always holds.
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite.lock";

    enum class State {
        Held,
        // Another process holds it: this one must not open the store.
        InUse,
        // No lock could be taken (the folder cannot be made or written, or the file system has
        // no locks); the store then finds out for itself what it can do there.
        Unavailable,
    };

    // Creates the folder when it is missing. Never waits.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State Result() const { return state_; }
    // Why it is Unavailable, in words; empty when the folder cannot be made or written, which
    // the store reports when it opens.
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    State state_ = State::Unavailable;
    std::string reason_;
    [[maybe_unused]] int fd_ = -1;  // unused in the browser
};

}  // namespace engine
