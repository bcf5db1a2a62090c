#include "engine/store/StoreSnapshot.h"

#include <charconv>

#include "engine/base/InputFile.h"
#include "engine/base/OutputFile.h"

namespace engine::storesnapshot {

namespace {

// One row a line: a kind, then each text as its length and its bytes, so any key or text
// reads back exactly.
//   i <key length> <key> <int>
//   s <key length> <key> <text length> <text>
//   - <key length> <key>
constexpr std::string_view kHeader = "stillframe prefs snapshot 1\n";

void AppendText(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ' ';
    out += text;
}

// Reads from a position in the file's bytes; any shape it does not expect fails it.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Take(std::string_view expected) {
        if (!rest_.starts_with(expected)) return false;
        rest_.remove_prefix(expected.size());
        return true;
    }
    template <typename Number>
    std::optional<Number> TakeNumber() {
        Number number{};
        const auto [end, error] =
            std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        if (error != std::errc() || end == rest_.data()) return std::nullopt;
        rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
        return number;
    }
    std::optional<std::string> TakeText() {
        const std::optional<size_t> length = TakeNumber<size_t>();
        if (!length || !Take(" ") || rest_.size() < *length) return std::nullopt;
        std::string text(rest_.substr(0, *length));
        rest_.remove_prefix(*length);
        return text;
    }

private:
    std::string_view rest_;
};

std::optional<Row> ReadRow(Reader& reader) {
    Row row;
    const bool isInt = reader.Take("i "), isText = !isInt && reader.Take("s ");
    if (!isInt && !isText && !reader.Take("- ")) return std::nullopt;
    std::optional<std::string> key = reader.TakeText();
    if (!key) return std::nullopt;
    row.key = std::move(*key);
    if (isInt) {
        const std::optional<int> number =
            reader.Take(" ") ? reader.TakeNumber<int>() : std::nullopt;
        if (!number) return std::nullopt;
        row.value = *number;
    } else if (isText) {
        std::optional<std::string> text = reader.Take(" ") ? reader.TakeText() : std::nullopt;
        if (!text) return std::nullopt;
        row.value = std::move(*text);
    }
    if (!reader.Take("\n")) return std::nullopt;
    return row;
}

}  // namespace

std::optional<std::vector<Row>> Read(const std::filesystem::path& file, std::string& why) {
    const InputFile input = InputFile::Read(file);
    if (input.outcome != InputFile::Outcome::Read) {
        why = input.why;
        return std::nullopt;
    }
    Reader reader(input.bytes);
    if (!reader.Take(kHeader)) {
        why = "it is not a snapshot of this version";
        return std::nullopt;
    }
    std::vector<Row> rows;
    while (!reader.AtEnd()) {
        std::optional<Row> row = ReadRow(reader);
        if (!row) {
            why = "row " + std::to_string(rows.size() + 1) + " is damaged";
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

bool Write(const std::filesystem::path& file, const std::vector<Row>& rows, std::string& why) {
    std::string out(kHeader);
    for (const Row& row : rows) {
        const int* number = row.value ? std::get_if<int>(&*row.value) : nullptr;
        const std::string* text = row.value ? std::get_if<std::string>(&*row.value) : nullptr;
        out += number ? "i " : text ? "s " : "- ";
        AppendText(out, row.key);
        if (number) out += ' ' + std::to_string(*number);
        if (text) {
            out += ' ';
            AppendText(out, *text);
        }
        out += '\n';
    }
    why = WriteOutputFile(file, out);
    return why.empty();
}

}  // namespace engine::storesnapshot
