#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stillframe {

// A list of texts that is read once and never changed, in one allocation: the texts' ends, then
// their characters. A level's titles and pictures' paths are some fifty short texts; ten thousand
// levels of them held as strings are half a million allocations and their headers.
class TextList {
public:
    TextList() = default;
    // Implicit, so a list is written as the vector it is read from.
    TextList(const std::vector<std::string>& texts);
    TextList(const TextList& other);
    TextList& operator=(const TextList& other);
    TextList(TextList&&) noexcept = default;
    TextList& operator=(TextList&&) noexcept = default;

    size_t size() const { return data_ ? data_[0] : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](size_t index) const;
    std::vector<std::string> ToStrings() const;

    bool operator==(const TextList& other) const { return ToStrings() == other.ToStrings(); }
    bool operator==(const std::vector<std::string>& texts) const { return ToStrings() == texts; }

private:
    // The count, the end of each text in bytes after the ends, then the characters.
    size_t Bytes() const;
    const char* Characters() const {
        return reinterpret_cast<const char*>(data_.get() + 1 + size());
    }

    std::unique_ptr<uint32_t[]> data_;
};

}  // namespace stillframe
