#include "engine/base/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/base/ShortText.h"

namespace engine {

namespace {

// Long enough for any path a system accepts, short enough for one line.
constexpr size_t kShownPathCharacters = 300;
// Leaves room for the temporary's additions within a file name's 255 bytes.
constexpr size_t kKeptNameBytes = 200;
constexpr int kTemporaryAttempts = 100;

std::string Cannot(const std::filesystem::path& file, std::string_view why) {
    return "cannot write " + QuotedPrefix(file.string(), kShownPathCharacters) + ": " +
           std::string(why);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// A name nobody can have planted: O_EXCL refuses one that exists, a link included, and the
// random part keeps a planted name from blocking every attempt.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    static std::mt19937 random{std::random_device{}()};
    const std::string name = file.filename().string().substr(0, kKeptNameBytes);
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<uint32_t>(random()));
        temporary = file.parent_path() / ("." + name + suffix);
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t chunk = std::min<size_t>(bytes.size(), size_t{1} << 30);
        const ssize_t wrote = ::write(descriptor, bytes.data(), chunk);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

}  // namespace

std::string WriteOutputFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.filename().empty()) return Cannot(file, "it names a folder, not a file");
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0) {
        // Renaming over it would replace a device's or a pipe's node, or what a link points at
        // would be left while the link went.
        if (!S_ISREG(existing.st_mode)) {
            return Cannot(
                file, std::string("it is ") + KindOf(existing.st_mode) + ", not a regular file");
        }
    } else if (errno != ENOENT) {
        return Cannot(file, std::strerror(errno));
    }

    std::filesystem::path temporary;
    const int descriptor = CreateTemporary(file, temporary);
    if (descriptor < 0) return Cannot(file, std::strerror(errno));
    // A full disk may only show at fsync or close, so each step is checked.
    bool written = WriteAll(descriptor, bytes);
    if (written && ::fsync(descriptor) != 0 && errno != EINVAL) written = false;
    const int failure = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) written = false;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) return {};
    const int error = failure ? failure : errno;
    ::unlink(temporary.c_str());
    return Cannot(file, std::strerror(error));
}

}  // namespace engine
