#include "app/MediaChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

namespace stillframe {

namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& file, bool& read) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    read = in.good() || in.eof();
    return bytes;
}

uint32_t LittleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

#ifndef __EMSCRIPTEN__

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// The rows the image data holds, pass by pass: one pass, or Adam7's seven for an interlaced
// picture; each row is a filter byte and its pixels' bytes.
struct RowRun {
    uint64_t rows;
    uint64_t bytesPerRow;  // without the filter byte
};

std::vector<RowRun> RowsOf(uint64_t width, uint64_t height, unsigned bitsPerPixel, bool adam7) {
    const auto bytes = [&](uint64_t pixels) { return (pixels * bitsPerPixel + 7) / 8; };
    if (!adam7) return {{height, bytes(width)}};
    static constexpr std::array<std::array<int, 4>, 7> kPasses = {{{0, 0, 8, 8},
                                                                   {4, 0, 8, 8},
                                                                   {0, 4, 4, 8},
                                                                   {2, 0, 4, 4},
                                                                   {0, 2, 2, 4},
                                                                   {1, 0, 2, 2},
                                                                   {0, 1, 1, 2}}};
    std::vector<RowRun> runs;
    for (const auto& [x, y, stepX, stepY] : kPasses) {
        const uint64_t columns =
            width > static_cast<uint64_t>(x) ? (width - x + stepX - 1) / stepX : 0;
        const uint64_t rows =
            height > static_cast<uint64_t>(y) ? (height - y + stepY - 1) / stepY : 0;
        // A pass without pixels has no rows, not even filter bytes.
        if (columns > 0 && rows > 0) runs.push_back({rows, bytes(columns)});
    }
    return runs;
}

// Walks inflated image data row by row, checking each filter byte.
class RowWalk {
public:
    explicit RowWalk(std::vector<RowRun> runs) : runs_(std::move(runs)) {}

    // False, with `problem`, at a row with a filter PNG does not have or at data past the end.
    bool Take(const unsigned char* bytes, size_t count, std::string& problem) {
        while (count > 0) {
            if (run_ == runs_.size()) return true;  // more than needed: decoders ignore it
            if (left_ == 0) {
                if (*bytes > 4) {
                    problem = "its pixel data is damaged: row " + std::to_string(row_ + 1) +
                              " has filter " + std::to_string(*bytes) + ", which PNG does not have";
                    return false;
                }
                ++bytes;
                --count;
                left_ = runs_[run_].bytesPerRow;
                if (left_ == 0) NextRow();
                continue;
            }
            const uint64_t step = std::min<uint64_t>(left_, count);
            bytes += step;
            count -= static_cast<size_t>(step);
            left_ -= step;
            if (left_ == 0) NextRow();
        }
        return true;
    }
    bool Complete() const { return run_ == runs_.size(); }
    uint64_t RowsSeen() const { return row_; }

private:
    void NextRow() {
        ++row_;
        if (++rowInRun_ == runs_[run_].rows) {
            rowInRun_ = 0;
            ++run_;
        }
    }

    std::vector<RowRun> runs_;
    size_t run_ = 0;
    uint64_t rowInRun_ = 0, row_ = 0, left_ = 0;
};

unsigned BitsPerPixel(unsigned bitDepth, unsigned colorType) {
    switch (colorType) {
        case 2:
            return bitDepth * 3;
        case 4:
            return bitDepth * 2;
        case 6:
            return bitDepth * 4;
        default:
            return bitDepth;
    }
}

#endif

}  // namespace

std::string PngPixelsProblem(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // The browser's build never validates content.
    (void)file;
    return {};
#else
    bool read = false;
    const std::vector<unsigned char> png = ReadAll(file, read);
    if (!read) return "cannot be read";
    if (png.size() < 8 + 25) return "is cut short";
    const unsigned char* header = png.data() + 16;
    const uint32_t width = BigEndian(header), height = BigEndian(header + 4);
    const unsigned bitDepth = header[8], colorType = header[9];
    const bool adam7 = header[12] == 1;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "cannot be checked: no memory to inflate it";
    RowWalk rows(RowsOf(width, height, BitsPerPixel(bitDepth, colorType), adam7));
    std::vector<unsigned char> out(1 << 16);
    std::string problem;
    bool palette = false, ended = false;
    for (size_t at = 8; problem.empty() && at + 12 <= png.size();) {
        const uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12) {
            problem = "is cut short";
            break;
        }
        const unsigned char* type = &png[at + 4];
        const unsigned char* data = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, type, 4 + length));
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (critical && crc != BigEndian(data + length)) {
            problem = "its " + name + " chunk is damaged: its CRC does not match its bytes";
            break;
        }
        if (name == "PLTE") palette = true;
        if (name == "IDAT" && !ended) {
            if (colorType == 3 && !palette) {
                problem = "has no palette before its image data";
                break;
            }
            stream.next_in = const_cast<unsigned char*>(data);
            stream.avail_in = length;
            while (stream.avail_in > 0 && !ended) {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                    problem = std::string("its pixel data is damaged: ") +
                              (stream.msg ? stream.msg : "it cannot be inflated");
                    break;
                }
                if (!rows.Take(out.data(), out.size() - stream.avail_out, problem)) break;
                ended = result == Z_STREAM_END;
                if (result == Z_BUF_ERROR && stream.avail_out > 0) break;
            }
        }
        if (name == "IEND") break;
        at += 12 + length;
    }
    // What is still held inside the inflater once the input has ended.
    while (problem.empty() && !ended) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&stream, Z_FINISH);
        if (!rows.Take(out.data(), out.size() - stream.avail_out, problem)) break;
        ended = result == Z_STREAM_END;
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    if (problem.empty() && !rows.Complete()) {
        problem = "its pixel data ends early: " + std::to_string(rows.RowsSeen()) + " of its rows";
    }
    return problem;
#endif
}

std::string SoundProblem(const std::filesystem::path& file) {
    bool read = false;
    const std::vector<unsigned char> sound = ReadAll(file, read);
    if (!read) return "cannot be read";
    if (sound.size() >= 4 && std::memcmp(sound.data(), "OggS", 4) == 0) {
        // The first page holds the identification header.
        const std::string start(sound.begin(), sound.begin() + std::min<size_t>(sound.size(), 64));
        return start.find("\x01vorbis") == std::string::npos ? "is an Ogg stream, but not Vorbis"
                                                             : "";
    }
    if (sound.size() < 12 || std::memcmp(sound.data(), "RIFF", 4) != 0 ||
        std::memcmp(sound.data() + 8, "WAVE", 4) != 0) {
        return "is neither a WAV nor an Ogg Vorbis sound";
    }
    bool format = false;
    unsigned channels = 0, bits = 0, blockAlign = 0, tag = 0;
    for (size_t at = 12; at + 8 <= sound.size();) {
        const unsigned char* chunk = &sound[at];
        const uint64_t length = LittleEndian(chunk + 4, 4);
        const uint64_t left = sound.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > left) return "its format chunk is cut short";
            tag = LittleEndian(chunk + 8, 2);
            channels = LittleEndian(chunk + 10, 2);
            const uint32_t rate = LittleEndian(chunk + 12, 4);
            blockAlign = LittleEndian(chunk + 20, 2);
            bits = LittleEndian(chunk + 22, 2);
            if (tag == 0xfffe && length >= 26) tag = LittleEndian(chunk + 32, 2);
            if (channels == 0 || channels > 8) {
                return "has " + std::to_string(channels) + " channels; a sound has 1 to 8";
            }
            if (rate == 0) return "has a sample rate of 0";
            const bool known =
                ((tag == 1) && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                ((tag == 3) && (bits == 32 || bits == 64)) ||
                ((tag == 2 || tag == 0x11) && bits == 4) || ((tag == 6 || tag == 7) && bits == 8);
            if (!known) {
                return "its sound format (" + std::to_string(tag) + ", " + std::to_string(bits) +
                       " bits) is not one the game can play";
            }
            if (blockAlign == 0 || ((tag == 1 || tag == 3) && blockAlign < channels * bits / 8)) {
                return "its block size " + std::to_string(blockAlign) + " does not fit its format";
            }
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return "has its sound data before its format";
            if (length > left) {
                return "its sound data is cut short: " + std::to_string(left) + " of " +
                       std::to_string(length) + " bytes";
            }
            if (length < blockAlign) return "has no sound data";
            return {};
        }
        at += 8 + length + (length & 1);
    }
    return format ? "has no sound data" : "has no format chunk";
}

}  // namespace stillframe
