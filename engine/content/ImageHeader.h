#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The size a PNG file declares, read without decoding it: a platform with no image decoder
// still gives sprites their true rects.
struct ImageHeader {
    // Beyond this a size is a typo or a broken file, and a blank texture of it would take
    // gigabytes.
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;

    // Nothing when the file is not a whole, readable PNG: a wrong signature, a damaged header,
    // a chunk cut short, no image data or end mark, or a side of 0 or above kMaxSide.
    static std::optional<ImageHeader> ReadPng(const std::filesystem::path& file);
};

}  // namespace engine
