#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Log;

// Texts through SDL2_ttf. Each line is rendered once per size, in white, and kept as a texture
// that is tinted when drawn, so a still screen redraws its texts without rendering glyphs.
class SdlText {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // An empty fontFile means the default font.
    SdlText(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool HasFont() const { return font_ != nullptr; }
    // Lines split at "\n" and, where a line is wider than a box that has a width, between words;
    // each placed by `align` (0 left, 1 centre, 2 right) within `box`, the block centred on the
    // box vertically and turned by `rotation` degrees counter-clockwise about the box's centre.
    // Sizes are in output pixels; lineHeight 0 is the font's own.
    void Draw(std::string_view text, const SDL_FRect& box, float fontSize, float lineHeight,
              int align, SDL_Color color, float rotation);
    // Lets go of lines not drawn for a while.
    void EndFrame();

private:
    struct Line {
        SDL_Texture* texture = nullptr;  // null for a line that has nothing to show
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    struct Layout {
        std::vector<std::string> lines;
        uint64_t lastUsed = 0;
    };

    const Line& LineOf(std::string_view text, int size);
    const std::vector<std::string>& LinesOf(std::string_view text, int size, int wrapWidth);
    void UseSize(int size);
    int WidthOf(const std::string& text);

    SDL_Renderer* renderer_;
    Log& log_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int fontSize_ = 0;  // the size the font is set to now
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Line> lines_;
    std::unordered_map<std::string, Layout> layouts_;
};

}  // namespace engine
