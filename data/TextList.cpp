#include "data/TextList.h"

#include <cstring>

namespace stillframe {

TextList::TextList(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    size_t characters = 0;
    for (const std::string& text : texts)
        characters += text.size();
    const size_t words = 1 + texts.size() + (characters + sizeof(uint32_t) - 1) / sizeof(uint32_t);
    data_ = std::make_unique<uint32_t[]>(words);
    data_[0] = static_cast<uint32_t>(texts.size());
    char* out = reinterpret_cast<char*>(data_.get() + 1 + texts.size());
    uint32_t end = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::memcpy(out + end, texts[i].data(), texts[i].size());
        end += static_cast<uint32_t>(texts[i].size());
        data_[1 + i] = end;
    }
}

TextList::TextList(const TextList& other) {
    *this = other;
}

TextList& TextList::operator=(const TextList& other) {
    if (this == &other) return *this;
    if (!other.data_) {
        data_.reset();
        return *this;
    }
    const size_t words = other.Bytes() / sizeof(uint32_t);
    data_ = std::make_unique<uint32_t[]>(words);
    std::memcpy(data_.get(), other.data_.get(), other.Bytes());
    return *this;
}

size_t TextList::Bytes() const {
    if (!data_) return 0;
    const size_t characters = data_[size()];
    return (1 + size() + (characters + sizeof(uint32_t) - 1) / sizeof(uint32_t)) * sizeof(uint32_t);
}

std::string_view TextList::operator[](size_t index) const {
    const uint32_t start = index == 0 ? 0 : data_[index];
    return {Characters() + start, data_[1 + index] - start};
}

std::vector<std::string> TextList::ToStrings() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        texts.emplace_back((*this)[i]);
    return texts;
}

}  // namespace stillframe
