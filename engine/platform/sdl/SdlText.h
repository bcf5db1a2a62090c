#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/TextMeasure.h"
#include "engine/platform/sdl/SdlTextLayout.h"

namespace engine {

class Log;

// Texts through SDL2_ttf. Each line is rendered once per size, in white, and kept as a texture
// that is tinted when drawn, so a still screen redraws its texts without rendering glyphs.
class SdlText {
public:
    // An empty fontFile means the default font.
    SdlText(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool HasFont() const { return layout_.HasFont(); }
    // Lines laid out in `box` as SdlTextLayout lays them out (shrunk down to minFontSize when
    // they do not fit a box that has a width), each placed by `align` (0 left, 1 centre, 2
    // right), the block centred on the box vertically and turned by `rotation` degrees
    // counter-clockwise about the box's centre. Sizes are in output pixels; lineHeight 0 is the
    // font's own, minFontSize 0 keeps fontSize. `shown`, for an unturned text, is the part of
    // the output that can show: lines wholly above or below it are not rendered.
    void Draw(std::string_view text, const SDL_FRect& box, float fontSize, float minFontSize,
              float lineHeight, int align, SDL_Color color, float rotation,
              const SDL_Rect* shown = nullptr);
    // The output pixels that Draw with the same text and box touches: its lines as laid out,
    // which may reach past the box, turned with it. Empty when nothing shows.
    SDL_Rect Bounds(std::string_view text, const SDL_FRect& box, float fontSize, float minFontSize,
                    float lineHeight, int align, float rotation);
    // Lets go of lines not drawn for a while.
    void EndFrame();

private:
    struct Line {
        SDL_Texture* texture = nullptr;  // null for a line that has nothing to show
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    struct Layout {
        TextFit fit;
        uint64_t lastUsed = 0;
    };

    // A line where Draw puts it, and the point it turns about, relative to the line.
    struct Placed {
        const Line* line;
        SDL_FRect destination;
        SDL_FPoint pivot;
    };

    const Line& LineOf(std::string_view text, int size);
    // Laid out once per text, size and box, not once a frame.
    const TextFit& FitOf(const TextRequest& request);
    // The lines of a text that show, placed as Draw places them, those outside `shown` left
    // out; good until the next call.
    const std::vector<Placed>& PlaceLines(std::string_view text, const SDL_FRect& box,
                                          float fontSize, float minFontSize, float lineHeight,
                                          int align, const SDL_Rect* shown = nullptr);

    SDL_Renderer* renderer_;
    SdlTextLayout layout_;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Line> lines_;
    std::unordered_map<std::string, Layout> layouts_;
    std::string keyBuffer_;
    std::vector<Placed> placed_;
};

}  // namespace engine
