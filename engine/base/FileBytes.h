#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

namespace engine {

// A file's bytes in order, read a block at a time as they are asked for: a range for parsers
// that take iterators, such as nlohmann's SAX parser, without the whole file in memory and
// without iostreams, whose locale set-up a browser's first frame would wait for.
//
//   FileBytes bytes(path);
//   if (bytes.IsOpen()) Json::sax_parse(bytes.begin(), bytes.end(), &handler);
//   if (bytes.Failed()) ...  // the read broke off before the end
class FileBytes {
public:
    // One pass over the bytes: every copy of an iterator moves through the same file.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator() = default;
        explicit Iterator(FileBytes* bytes) : bytes_(bytes) {}

        reference operator*() const { return *bytes_->next_; }
        Iterator& operator++() {
            ++bytes_->next_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        bool AtEnd() const { return !bytes_ || !bytes_->HasNext(); }

        FileBytes* bytes_ = nullptr;
    };

    explicit FileBytes(const std::filesystem::path& file);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The file could not be read through: the bytes ended early.
    bool Failed() const { return failed_; }
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

private:
    bool HasNext() { return next_ != last_ || ReadBlock(); }
    bool ReadBlock();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> block_;
    const char* next_ = nullptr;
    const char* last_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine
