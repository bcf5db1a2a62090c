#include "engine/platform/sdl/SdlTextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/InputFile.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Any size would do: every text sets its own.
constexpr int kOpenedSize = 32;

std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

SdlTextLayout::SdlTextLayout(const std::filesystem::path& fontFile, Log& log) {
    if (TTF_Init() != 0) {
        log.Error(std::string("Texts cannot be drawn: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    const std::filesystem::path file = fontFile.empty() ? kDefaultFont : fontFile;
    font_ = OpenFont(file);
    if (!font_) {
        log.Error("Texts cannot be drawn: the font " + file.string() + " cannot be opened (" +
                  TTF_GetError() + ")");
        return;
    }
    fontSize_ = kOpenedSize;
}

_TTF_Font* SdlTextLayout::OpenFont(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // Each read of a file is a call into the page's script there, and FreeType reads the font a
    // thousand times and more to lay out the first screen's texts. The page holds the file in
    // its memory anyway, and the font is a subset of a few glyph ranges.
    InputFile input = InputFile::Read(file);
    if (input.outcome != InputFile::Outcome::Read) {
        TTF_SetError("%s",
                     input.outcome == InputFile::Outcome::Missing ? "missing" : input.why.c_str());
        return nullptr;
    }
    fontBytes_ = std::move(input.bytes);
    SDL_RWops* bytes = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
    return bytes ? TTF_OpenFontRW(bytes, 1, kOpenedSize) : nullptr;
#else
    return TTF_OpenFont(file.string().c_str(), kOpenedSize);
#endif
}

SdlTextLayout::~SdlTextLayout() {
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

int SdlTextLayout::PixelSize(float size) {
    if (!(size >= 1)) return 1;
    return static_cast<int>(std::lround(std::min(size, float{kMaxFontSize})));
}

_TTF_Font* SdlTextLayout::FontAt(int size) {
    if (font_ && fontSize_ != size && TTF_SetFontSize(font_, size) == 0) fontSize_ = size;
    return font_;
}

int SdlTextLayout::WidthOf(const std::string& text, int size) {
    int width = 0, height = 0;
    if (!FontAt(size) || text.empty()) return 0;
    return TTF_SizeUTF8(font_, text.c_str(), &width, &height) == 0 ? width : 0;
}

int SdlTextLayout::LineHeightOf(int size) {
    return FontAt(size) ? TTF_FontHeight(font_) : 0;
}

TextFit SdlTextLayout::LayOut(std::string_view text, int size, int wrapWidth, float pitch) {
    TextFit fit;
    fit.fontSize = size;
    fit.pitch = pitch > 0 ? pitch : static_cast<float>(LineHeightOf(size));
    for (std::string_view paragraph : Split(text, '\n')) {
        if (wrapWidth <= 0) {
            fit.lines.emplace_back(paragraph);
            continue;
        }
        // Greedy: as many words as fit; a word wider than the box keeps a line of its own.
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (line.empty() || WidthOf(longer, size) <= wrapWidth) {
                line = std::move(longer);
            } else {
                fit.lines.push_back(std::move(line));
                line = std::string(word);
            }
        }
        fit.lines.push_back(std::move(line));
    }
    for (const std::string& line : fit.lines)
        fit.width = std::max(fit.width, static_cast<float>(WidthOf(line, size)));
    fit.height = fit.pitch * static_cast<float>(fit.lines.size());
    return fit;
}

TextFit SdlTextLayout::Fit(const TextRequest& request) {
    const int size = PixelSize(request.fontSize);
    if (!font_) {
        TextFit none;
        none.fontSize = size;
        none.fits = false;
        return none;
    }
    // Wrapping works in whole pixels, as the box's far edge is drawn.
    const int wrapWidth = request.boxWidth >= 1 ? static_cast<int>(std::ceil(request.boxWidth)) : 0;
    const float boxHeight = request.boxHeight >= 1 ? std::ceil(request.boxHeight) : 0;
    const auto pitchAt = [&](int at) {
        return request.lineHeight > 0
                   ? request.lineHeight * static_cast<float>(at) / static_cast<float>(size)
                   : 0.0f;
    };
    const auto fitsBox = [&](const TextFit& fit) {
        return fit.width <= static_cast<float>(wrapWidth) &&
               (boxHeight <= 0 || fit.height <= boxHeight);
    };
    TextFit fit = LayOut(request.text, size, wrapWidth, pitchAt(size));
    if (wrapWidth <= 0 || fitsBox(fit)) return fit;
    // Each step down may wrap differently, so the first size that fits is the largest.
    const int smallest =
        request.minFontSize > 0 ? std::clamp(PixelSize(request.minFontSize), 1, size) : size;
    for (int at = size - 1; at >= smallest; --at) {
        fit = LayOut(request.text, at, wrapWidth, pitchAt(at));
        if (fitsBox(fit)) return fit;
    }
    fit.fits = false;
    return fit;
}

}  // namespace engine
