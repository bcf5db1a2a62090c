#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The whole content of a regular file, opened once and then asked what it is, since each look
// at a path costs a walk of a browser's file system.
struct InputFile {
    enum class Outcome {
        Read,
        // Nothing there, or a folder or another thing that is not a regular file.
        Missing,
        // There, but it could not be opened or read through; `why` says what failed.
        Unreadable,
    };

    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string why;

    static InputFile Read(const std::filesystem::path& file);
};

}  // namespace engine
