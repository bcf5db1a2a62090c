/*
 * Holds the file open from construction to destruction and refills one reused buffer once the
 * reader has taken all of it.
 */
#include "engine/base/FileBytes.h"

namespace engine {

namespace {

constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

FileBytes::FileBytes(const std::filesystem::path& file) : file_(std::fopen(file.c_str(), "rb")) {}

FileBytes::~FileBytes() {
    if (file_) std::fclose(file_);
}

void FileBytes::ReadBlock() {
    if (!file_ || failed_) return;
    if (!block_) block_ = std::make_unique<char[]>(kBlockSize);
    const size_t read = std::fread(block_.get(), 1, kBlockSize, file_);
    // Nothing read means the end or an error, and ferror tells which.
    if (read == 0) failed_ = std::ferror(file_) != 0;
    next_ = block_.get();
    last_ = next_ + read;
}

}  // namespace engine
