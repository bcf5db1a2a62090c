#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// A file's bytes in order, read a block at a time as they are taken: for a reader that goes
// through a file once, without the whole file in memory and without iostreams, whose locale
// set-up a browser's first frame would wait for.
//
//   FileBytes bytes(path);
//   for (std::string_view block = bytes.Unread(); !block.empty(); block = bytes.Unread())
//       bytes.Take(Use(block));
//   if (bytes.Failed()) ...  // the read broke off before the end
class FileBytes {
public:
    explicit FileBytes(const std::filesystem::path& file);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The file could not be read through: the bytes ended early.
    bool Failed() const { return failed_; }
    // The bytes read and not yet taken, the next block read when none are left: empty at the
    // end of the file, and after a failure.
    std::string_view Unread() {
        if (next_ == last_) ReadBlock();
        return {next_, static_cast<size_t>(last_ - next_)};
    }
    // Takes the first `count` bytes of Unread().
    void Take(size_t count) { next_ += count; }

private:
    void ReadBlock();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> block_;
    const char* next_ = nullptr;
    const char* last_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine
