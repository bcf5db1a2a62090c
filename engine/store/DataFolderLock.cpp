#include "engine/store/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : file_(folder / std::string(kFileName)) {
#ifdef __EMSCRIPTEN__
    state_ = State::Held;
#else
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that cannot be made or written is the store's to report: nothing will be
    // written there, so there is nothing to guard.
    if (ec) return;
    // Not following a symlink: whoever plants one must not get a file of theirs created. A
    // folder the process cannot write may still hold the file, and flock needs no write access.
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        if (errno != EACCES && errno != EROFS && errno != EPERM && errno != ENOENT) {
            reason_ = std::strerror(errno);
        }
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int error = errno;
    close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::InUse;
    } else {
        reason_ = std::strerror(error);
    }
#endif
}

DataFolderLock::~DataFolderLock() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) close(fd_);
#endif
}

}  // namespace engine
