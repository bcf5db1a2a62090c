#include "engine/platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Beyond this the glyphs would be larger than any screen.
constexpr int kMaxFontSize = 1024;
// A line is rendered whole; one wider than this could not be a texture on most machines and
// would cost its width times its height in memory first.
constexpr int kMaxLineWidth = 8192;
// Lines kept while they go undrawn, and how many frames undrawn ones survive past that.
constexpr size_t kKeptLines = 512;
constexpr uint64_t kLineFrames = 120;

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

template <class Cache>
void DropUnused(Cache& cache, uint64_t frame) {
    if (cache.size() <= kKeptLines) return;
    std::erase_if(
        cache, [frame](const auto& entry) { return frame - entry.second.lastUsed > kLineFrames; });
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log)
    : renderer_(renderer), log_(log) {
    if (TTF_Init() != 0) {
        log_.Error(std::string("Texts cannot be drawn: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    const std::filesystem::path file = fontFile.empty() ? kDefaultFont : fontFile;
    font_ = TTF_OpenFont(file.string().c_str(), 32);
    if (!font_) {
        log_.Error("Texts cannot be drawn: the font " + file.string() + " cannot be opened (" +
                   TTF_GetError() + ")");
        return;
    }
    fontSize_ = 32;
}

SdlText::~SdlText() {
    for (auto& [key, line] : lines_) {
        if (line.texture) SDL_DestroyTexture(line.texture);
    }
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

const SdlText::Line& SdlText::LineOf(std::string_view text, int size) {
    std::string key = std::to_string(size);
    key += '\x1f';
    key += text;
    auto [found, added] = lines_.try_emplace(std::move(key));
    Line& line = found->second;
    line.lastUsed = frame_;
    if (!added) return line;
    if (fontSize_ != size && TTF_SetFontSize(font_, size) == 0) fontSize_ = size;
    line.height = TTF_FontHeight(font_);
    if (text.empty()) return line;
    // SDL_ttf wants a terminated string.
    const std::string terminated(text);
    if (WidthOf(terminated) > kMaxLineWidth) return line;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font_, terminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return line;  // nothing to show, or too wide for a surface
    line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    return line;
}

void SdlText::UseSize(int size) {
    if (fontSize_ != size && TTF_SetFontSize(font_, size) == 0) fontSize_ = size;
}

int SdlText::WidthOf(const std::string& text) {
    int width = 0, height = 0;
    return TTF_SizeUTF8(font_, text.c_str(), &width, &height) == 0 ? width : 0;
}

const std::vector<std::string>& SdlText::LinesOf(std::string_view text, int size, int wrapWidth) {
    std::string key = std::to_string(size) + '\x1f' + std::to_string(wrapWidth) + '\x1f';
    key += text;
    auto [found, added] = layouts_.try_emplace(std::move(key));
    Layout& layout = found->second;
    layout.lastUsed = frame_;
    if (!added) return layout.lines;
    UseSize(size);
    for (std::string_view paragraph : Split(text, '\n')) {
        if (wrapWidth <= 0) {
            layout.lines.emplace_back(paragraph);
            continue;
        }
        // Greedy: as many words as fit; a word wider than the box keeps a line of its own.
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (line.empty() || WidthOf(longer) <= wrapWidth) {
                line = std::move(longer);
            } else {
                layout.lines.push_back(std::move(line));
                line = std::string(word);
            }
        }
        layout.lines.push_back(std::move(line));
    }
    return layout.lines;
}

void SdlText::Draw(std::string_view text, const SDL_FRect& box, float fontSize, float lineHeight,
                   int align, SDL_Color color, float rotation) {
    if (!font_ || !(fontSize >= 0.5f)) return;
    const int size = static_cast<int>(std::lround(std::min(fontSize, float{kMaxFontSize})));
    const int wrapWidth = box.w >= 1 ? static_cast<int>(std::ceil(box.w)) : 0;
    const std::vector<std::string>& lines = LinesOf(text, size, wrapWidth);
    const float centreX = box.x + box.w / 2, centreY = box.y + box.h / 2;
    float pitch = lineHeight;
    if (pitch <= 0) pitch = static_cast<float>(LineOf({}, size).height);
    const float top = centreY - pitch * static_cast<float>(lines.size()) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = LineOf(lines[i], size);
        if (!line.texture) continue;
        const float width = static_cast<float>(line.width);
        const float height = static_cast<float>(line.height);
        const float x = align == 0   ? box.x
                        : align == 2 ? box.x + box.w - width
                                     : centreX - width / 2;
        const float y = top + pitch * static_cast<float>(i) + (pitch - height) / 2;
        const SDL_FRect destination{x, y, width, height};
        const SDL_FPoint pivot{centreX - x, centreY - y};
        SDL_SetTextureColorMod(line.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(line.texture, color.a);
        SDL_RenderCopyExF(renderer_, line.texture, nullptr, &destination, -rotation, &pivot,
                          SDL_FLIP_NONE);
    }
}

void SdlText::EndFrame() {
    ++frame_;
    DropUnused(layouts_, frame_);
    if (lines_.size() <= kKeptLines) return;
    for (auto& [key, line] : lines_) {
        if (frame_ - line.lastUsed > kLineFrames && line.texture) {
            SDL_DestroyTexture(line.texture);
            line.texture = nullptr;
        }
    }
    DropUnused(lines_, frame_);
}

}  // namespace engine
