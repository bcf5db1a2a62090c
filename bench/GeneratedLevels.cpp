/*
 * Makes a content folder of any size by copying the shipped one and replacing its levels.json with
 * a longer list built from the shipped titles. Both constructors settle the folder first and then
 * hand over to Write, which sets ready_ in its last statement, so any early way out leaves Ready()
 * false. The pictures are PNG files put together byte by byte here, one set of bytes written under
 * many names. The destructor removes the folder unless it was given by the caller.
 */
#include "bench/GeneratedLevels.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/content/Crc32.h"

namespace stillframe {

namespace {

namespace fs = std::filesystem;

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// the two are joined first.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
    AppendBigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    AppendBigEndian(
        png, engine::Crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
}

// A 4 × 3 RGBA picture of one colour, its pixels in one stored (uncompressed) deflate block.
std::string TinyPng(uint8_t shade) {
    constexpr uint32_t kWidth = 4, kHeight = 3;
    std::string header;
    AppendBigEndian(header, kWidth);
    AppendBigEndian(header, kHeight);
    // The explicit 5 keeps the zero bytes: built from the bare literal, the string would end at
    // the first of them, after two bytes.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    // Each row is a filter byte and 4 pixels of 4 bytes, so raw ends up at 3 × 17 = 51 bytes.
    std::string raw;
    for (uint32_t row = 0; row < kHeight; ++row) {
        raw.push_back('\0');  // no filter
        for (uint32_t column = 0; column < kWidth; ++column)
            raw += std::string{static_cast<char>(shade), '\x40', '\x80', '\xff'};
    }
    // The Adler-32 checksum that closes a zlib stream, taken over the uncompressed bytes; a starts
    // at 1, and both sums stay below 65521, so each fits in 16 bits.
    uint32_t a = 1, b = 0;
    for (const char byte : raw) {
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    std::string zlib = "\x78\x01";
    zlib.push_back('\x01');  // the last block, stored
    // A stored block gives its length low byte first and then the complement of it: 51 becomes 33
    // 00 cc ff in hex. Sixteen bits hold at most 65535, so a much larger picture would need
    // several blocks.
    const auto length = static_cast<uint16_t>(raw.size());
    zlib.push_back(static_cast<char>(length & 0xff));
    zlib.push_back(static_cast<char>(length >> 8));
    zlib.push_back(static_cast<char>(~length & 0xff));
    zlib.push_back(static_cast<char>((~length >> 8) & 0xff));
    zlib += raw;
    AppendBigEndian(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", "");
    return png;
}

bool WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

GeneratedLevels::GeneratedLevels(int levels)
    : folder_(BenchGame::MakeTempFolder("stillframe-levels")) {
    if (!folder_.empty()) Write(levels);
}

// kept_ is set before anything is written, so the destructor leaves the caller's folder alone even
// when the writing fails. A folder that already exists is no error.
GeneratedLevels::GeneratedLevels(int levels, std::filesystem::path folder)
    : folder_(std::move(folder)), kept_(true) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (!error) Write(levels);
}

const GeneratedLevels& GeneratedLevels::Shared(int levels) {
    // Destroyed at normal program exit, which removes the temp folders. A folder that failed is
    // remembered too, so asking again returns the same one, not Ready, without another try.
    static std::map<int, std::unique_ptr<GeneratedLevels>> made;
    auto& folder = made[levels];
    if (!folder) folder = std::make_unique<GeneratedLevels>(levels);
    return *folder;
}

void GeneratedLevels::Write(int levels) {
    const fs::path shipped = BenchGame::kShippedContent;
    std::error_code error;
    for (const char* part : {"clips", "images", "layouts", "templates", "sounds"})
        fs::copy(shipped / part, folder_ / part, fs::copy_options::recursive, error);
    for (const char* file : {"images.json", "screens.json", "settings.json"})
        fs::copy_file(shipped / file, folder_ / file, error);

    std::ifstream in(shipped / "levels.json");
    // Without exceptions, a missing or malformed file gives a discarded value, which is not an
    // object and so ends in the return below.
    const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
    if (error || !source.is_object() || !source.contains("levels")) return;
    std::vector<std::string> titles, russian;
    for (const auto& level : source["levels"]) {
        for (const auto& title : level["words_List"])
            titles.push_back(title);
        for (const auto& title : level["language1"])
            russian.push_back(title);
    }
    // The pattern for every generated level: fields not overwritten in the loop keep the first
    // level's values.
    const nlohmann::json& first = source["levels"][0];

    nlohmann::json list = nlohmann::json::array();
    const std::string picture = TinyPng(0x30);
    for (int i = 0; i < levels; ++i) {
        const std::string number = std::to_string(i + 1);
        const std::string folder = "pictures/level" + number;
        fs::create_directories(folder_ / folder, error);
        nlohmann::json level = first;
        level["name"] = "Level_" + number + "_";
        // Replaces what follows the last space, so "Level 1" becomes "Level 27" for i = 26.
        // Without a space, rfind's npos + 1 wraps to 0 and the number alone is left.
        for (auto& name : level["nameOfLevel"])
            name =
                name.get<std::string>().substr(0, name.get<std::string>().rfind(' ') + 1) + number;
        level["previewLevel"] = {folder + "/preview.png"};
        // Levels open as the shipped ones do, a few more titles solved each time.
        level["howManyQuizSolvedNeedToUnlock"] = i * 12;
        // The copy still holds the first level's lists; they are emptied so that the loop below
        // does not append to them.
        level["words_List"] = nlohmann::json::array();
        level["language1"] = nlohmann::json::array();
        level["image"] = nlohmann::json::array();
        WriteFile(folder_ / folder / "preview.png", picture);
        for (int j = 0; j < kTitlesPerLevel; ++j) {
            // Runs on through the shipped titles and wraps: with 150 of them, level 11 (i = 10)
            // starts at 150 % 150 = 0 again. The Russian list wraps by its own length.
            const size_t title = static_cast<size_t>(i * kTitlesPerLevel + j) % titles.size();
            level["words_List"].push_back(titles[title]);
            level["language1"].push_back(russian[title % russian.size()]);
            const std::string file = folder + "/" + std::to_string(j + 1) + ".png";
            level["image"].push_back(file);
            WriteFile(folder_ / file, picture);
        }
        list.push_back(std::move(level));
    }
    ready_ = !error && WriteFile(folder_ / "levels.json", nlohmann::json{{"levels", list}}.dump());
}

// The error_code form of remove_all reports a failure instead of throwing out of the destructor.
GeneratedLevels::~GeneratedLevels() {
    std::error_code ignored;
    if (!folder_.empty() && !kept_) fs::remove_all(folder_, ignored);
}

}  // namespace stillframe
