#include "engine/content/PlainJsonReader.h"

#include <string_view>

namespace engine {

namespace {

constexpr int kMaxDigits = 18;  // any such number fits an int64_t

bool IsSpace(char byte) {
    return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t';
}

// Where a UTF-8 sequence that starts with `lead` goes on: how many bytes follow and the range of
// the first of them, which rules out overlong forms, surrogates and code points beyond U+10FFFF,
// as the JSON grammar does. False for a byte that cannot start a sequence.
bool StartSequence(unsigned char lead, int& following, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool PlainJsonReader::Fail() {
    failed_ = true;
    return false;
}

char PlainJsonReader::Peek() {
    if (failed_) return 0;
    for (std::string_view block = bytes_.Unread(); !block.empty(); block = bytes_.Unread()) {
        size_t spaces = 0;
        while (spaces < block.size() && IsSpace(block[spaces]))
            ++spaces;
        bytes_.Take(spaces);
        if (spaces < block.size()) return block[spaces];
    }
    if (bytes_.Failed()) failed_ = true;
    return 0;
}

int PlainJsonReader::PeekByte() {
    const std::string_view block = bytes_.Unread();
    return block.empty() ? -1 : static_cast<unsigned char>(block.front());
}

bool PlainJsonReader::Expect(char byte) {
    if (Peek() != byte || byte == 0) return Fail();
    bytes_.Take(1);
    return true;
}

bool PlainJsonReader::AtEnd() {
    return Peek() == 0 && !failed_ && bytes_.Unread().empty();
}

bool PlainJsonReader::Open(char bracket) {
    if (bracket != '{' && bracket != '[') return Fail();
    if (!Expect(bracket)) return false;
    open_.emplace_back(bracket == '{' ? '}' : ']', true);
    return true;
}

bool PlainJsonReader::Next() {
    if (failed_ || open_.empty()) return Fail();
    auto& [closing, first] = open_.back();
    const char next = Peek();
    if (next == closing && next != 0) {
        bytes_.Take(1);
        open_.pop_back();
        return false;
    }
    if (first) {
        first = false;
        return !failed_;
    }
    return Expect(',');
}

bool PlainJsonReader::Key(std::string& out) {
    return Text(out) && Expect(':');
}

bool PlainJsonReader::Text(std::string& out) {
    if (!Expect('"')) return false;
    out.clear();
    int following = 0;  // continuation bytes still due in the sequence begun
    unsigned char low = 0x80, high = 0xBF;
    for (;;) {
        const std::string_view block = bytes_.Unread();
        if (block.empty()) return Fail();
        size_t plain = 0;
        for (; plain < block.size(); ++plain) {
            const auto byte = static_cast<unsigned char>(block[plain]);
            if (following > 0) {
                if (byte < low || byte > high) return Fail();
                low = 0x80;
                high = 0xBF;
                --following;
            } else if (byte == '"' || byte == '\\' || byte < 0x20) {
                break;
            } else if (byte >= 0x80 && !StartSequence(byte, following, low, high)) {
                return Fail();
            }
        }
        out.append(block.data(), plain);
        bytes_.Take(plain);
        if (plain == block.size()) continue;
        // A quote or a backslash never falls inside a sequence: its byte fails the range above.
        if (block[plain] == '"') {
            bytes_.Take(1);
            return true;
        }
        if (block[plain] != '\\' || !Escape(out)) return Fail();
    }
}

bool PlainJsonReader::Escape(std::string& out) {
    bytes_.Take(1);
    char shown = 0;
    switch (PeekByte()) {
        case '"':
            shown = '"';
            break;
        case '\\':
            shown = '\\';
            break;
        case '/':
            shown = '/';
            break;
        case 'b':
            shown = '\b';
            break;
        case 'f':
            shown = '\f';
            break;
        case 'n':
            shown = '\n';
            break;
        case 'r':
            shown = '\r';
            break;
        case 't':
            shown = '\t';
            break;
        default:
            return false;  // "\u", or no escape at all
    }
    bytes_.Take(1);
    out.push_back(shown);
    return true;
}

bool PlainJsonReader::Integer(int64_t& out) {
    const bool negative = Peek() == '-';
    if (negative) bytes_.Take(1);
    int64_t value = 0;
    int digits = 0;
    for (int byte = PeekByte(); byte >= '0' && byte <= '9'; byte = PeekByte()) {
        // A leading zero is not JSON, and a longer number might not fit.
        if ((digits == 1 && value == 0) || ++digits > kMaxDigits) return Fail();
        value = value * 10 + (byte - '0');
        bytes_.Take(1);
    }
    const int after = PeekByte();
    if (digits == 0 || after == '.' || after == 'e' || after == 'E') return Fail();
    out = negative ? -value : value;
    return true;
}

bool PlainJsonReader::Boolean(bool& out) {
    const char first = Peek();
    if (first != 't' && first != 'f') return Fail();
    const std::string_view word = first == 't' ? "true" : "false";
    for (const char letter : word) {
        if (PeekByte() != letter) return Fail();
        bytes_.Take(1);
    }
    out = first == 't';
    return true;
}

}  // namespace engine
