#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/TextMeasure.h"

// SDL_ttf's font, declared as SDL_ttf declares it, so that this header needs no SDL headers.
struct _TTF_Font;

namespace engine {

class Log;

// Lays texts out with one font through SDL2_ttf, without a renderer: the window and the
// screenshots draw what it lays out, and `validate` measures texts with it.
class SdlTextLayout : public TextMeasure {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Beyond this the glyphs would be larger than any screen.
    static constexpr int kMaxFontSize = 1024;

    // An empty fontFile means the default font.
    SdlTextLayout(const std::filesystem::path& fontFile, Log& log);
    ~SdlTextLayout() override;
    SdlTextLayout(const SdlTextLayout&) = delete;
    SdlTextLayout& operator=(const SdlTextLayout&) = delete;

    bool HasFont() const { return font_ != nullptr; }
    // Without a font nothing fits, and nothing is drawn.
    TextFit Fit(const TextRequest& request) override;

    // The font set to `size` pixels, for rendering; null without a font.
    _TTF_Font* FontAt(int size);
    int WidthOf(const std::string& text, int size);
    int LineHeightOf(int size);
    // A size as drawn: whole pixels, at least 1, at most kMaxFontSize.
    static int PixelSize(float size);

private:
    TextFit LayOut(std::string_view text, int size, int wrapWidth, float pitch);

    // Opens the font, from its bytes in the browser.
    _TTF_Font* OpenFont(const std::filesystem::path& file);

    // In the browser, the font file's bytes, which the font reads from for as long as it is open.
    std::string fontBytes_;
    _TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int fontSize_ = 0;  // the size the font is set to now
};

}  // namespace engine
