/*
 * Reads a whole file through one stream; the outcome starts as Missing and becomes Read only after
 * the last byte, so early returns set it only for Unreadable.
 */
#include "engine/base/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

InputFile InputFile::Read(const std::filesystem::path& file) {
    InputFile input;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) {
        input.why = std::strerror(errno);
        if (errno != ENOENT && errno != ENOTDIR) input.outcome = Outcome::Unreadable;
        return input;
    }
    struct stat info {};
    // Asked of the open stream, not the path, so the answer is about the very file being read.
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(stream);
        input.why = "it is not a regular file";
        return input;
    }
    char block[4096];
    for (size_t read; (read = std::fread(block, 1, sizeof block, stream)) > 0;)
        input.bytes.append(block, read);
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        input.outcome = Outcome::Unreadable;
        input.why = "it cannot be read through";
        // Drops the part already read, so it cannot pass for the whole content.
        input.bytes.clear();
        return input;
    }
    input.outcome = Outcome::Read;
    return input;
}

}  // namespace engine
