#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/ImageDecoder.h"

namespace engine {

// Pictures through PngFile, as engine textures: pixels 0xRRGGBBAA, rows bottom-up. Needs no
// display, so the headless run uses it too. Only PNG files are taken, as the content rules say.
class SdlImages : public ImageDecoder {
public:
    // The largest side a picture may have, as the content rules allow.
    static constexpr int kMaxSide = 8192;

    // Each file that cannot be decoded is one error line on `log` naming it; without a log the
    // line goes to the console.
    explicit SdlImages(Log* log = nullptr) : log_(log ? log : &console_) {}

    std::optional<Texture> Decode(const std::filesystem::path& file) override;
    // What stops the file from decoding, in words after its name, or "" when it decodes: the
    // whole file is decoded, as for the game.
    static std::string Problem(const std::filesystem::path& file);

private:
    static std::optional<Texture> Read(const std::filesystem::path& file, std::string& problem);

    Log console_;
    Log* log_;
};

}  // namespace engine
