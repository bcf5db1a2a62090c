#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace stillframe {

// A folder of the temp directory for one fuzzing process, removed when the process ends: the
// loaders read files, so each input is written into one before it is loaded.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& stem);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the bytes as that file of the folder, making its folders; false when it cannot.
    bool Write(const std::filesystem::path& relative, const uint8_t* data, size_t size) const;

private:
    std::filesystem::path path_;
};

// A headless engine on an in-memory store whose log keeps quiet: one per fuzzing process,
// kept across inputs, since making one costs more than most inputs do.
struct FuzzEngine {
    engine::Log log;
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;

    FuzzEngine();
};

}  // namespace stillframe
