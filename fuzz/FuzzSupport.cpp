#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <fstream>

#include "engine/store/KeyValueStore.h"

namespace stillframe {

FuzzFolder::FuzzFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool FuzzFolder::Write(const std::filesystem::path& relative, const uint8_t* data,
                       size_t size) const {
    const std::filesystem::path file = path_ / relative;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

FuzzEngine::FuzzEngine() {
    log.SetEcho(false);
    engine = std::make_unique<engine::Engine>(platform, engine::KeyValueStore::InMemory(log), log);
}

}  // namespace stillframe
