#include "engine/platform/sdl/SdlText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A line is rendered whole; one wider than this could not be a texture on most machines and
// would cost its width times its height in memory first.
constexpr int kMaxLineWidth = 8192;
// Lines kept while they go undrawn, and how many frames undrawn ones survive past that.
constexpr size_t kKeptLines = 512;
constexpr uint64_t kLineFrames = 120;

template <class Cache>
void DropUnused(Cache& cache, uint64_t frame) {
    if (cache.size() <= kKeptLines) return;
    std::erase_if(
        cache, [frame](const auto& entry) { return frame - entry.second.lastUsed > kLineFrames; });
}

// A number's bytes as they are: keys are built every frame, and formatting them cost more than
// the lookup.
template <class Number>
void AppendBytes(std::string& key, Number number) {
    key.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// Finds the entry under `key`, adding an empty one if none; the key buffer is reused, so a
// lookup that finds allocates nothing.
template <class Cache>
std::pair<typename Cache::iterator, bool> FindOrAdd(Cache& cache, const std::string& key) {
    auto found = cache.find(key);
    if (found != cache.end()) return {found, false};
    return cache.try_emplace(key);
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log)
    : renderer_(renderer), layout_(fontFile, log) {}

SdlText::~SdlText() {
    for (auto& [key, line] : lines_) {
        if (line.texture) SDL_DestroyTexture(line.texture);
    }
}

const SdlText::Line& SdlText::LineOf(std::string_view text, int size) {
    std::string& key = keyBuffer_;
    key.clear();
    AppendBytes(key, size);
    key += text;
    auto [found, added] = FindOrAdd(lines_, key);
    Line& line = found->second;
    line.lastUsed = frame_;
    if (!added) return line;
    TTF_Font* font = layout_.FontAt(size);
    line.height = TTF_FontHeight(font);
    if (text.empty()) return line;
    // SDL_ttf wants a terminated string.
    const std::string terminated(text);
    if (layout_.WidthOf(terminated, size) > kMaxLineWidth) return line;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return line;  // nothing to show, or too wide for a surface
    line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    return line;
}

const TextFit& SdlText::FitOf(const TextRequest& request) {
    std::string& key = keyBuffer_;
    key.clear();
    AppendBytes(key, request.boxWidth);
    AppendBytes(key, request.boxHeight);
    AppendBytes(key, request.fontSize);
    AppendBytes(key, request.minFontSize);
    AppendBytes(key, request.lineHeight);
    key += request.text;
    auto [found, added] = FindOrAdd(layouts_, key);
    Layout& layout = found->second;
    layout.lastUsed = frame_;
    if (added) layout.fit = layout_.Fit(request);
    return layout.fit;
}

const std::vector<SdlText::Placed>& SdlText::PlaceLines(std::string_view text, const SDL_FRect& box,
                                                        float fontSize, float minFontSize,
                                                        float lineHeight, int align,
                                                        const SDL_Rect* shown) {
    placed_.clear();
    if (!layout_.HasFont() || !(fontSize >= 0.5f)) return placed_;
    TextRequest request;
    request.text = text;
    request.boxWidth = box.w;
    request.boxHeight = box.h;
    request.fontSize = fontSize;
    request.minFontSize = minFontSize;
    request.lineHeight = lineHeight;
    const TextFit& fit = FitOf(request);
    const float centreX = box.x + box.w / 2, centreY = box.y + box.h / 2;
    const float top = centreY - fit.height / 2;
    // A line is centred on its slot and rendered no taller than two of the font's heights,
    // however high its glyphs reach, plus a pixel each way that filtering may touch.
    const float reach = shown ? static_cast<float>(layout_.LineHeightOf(fit.fontSize)) + 1 : 0.0f;
    for (size_t i = 0; i < fit.lines.size(); ++i) {
        if (shown) {
            const float middle = top + fit.pitch * (static_cast<float>(i) + 0.5f);
            if (middle + reach < static_cast<float>(shown->y) ||
                middle - reach > static_cast<float>(shown->y + shown->h)) {
                continue;
            }
        }
        const Line& line = LineOf(fit.lines[i], fit.fontSize);
        if (!line.texture) continue;
        const float width = static_cast<float>(line.width);
        const float height = static_cast<float>(line.height);
        const float x = align == 0   ? box.x
                        : align == 2 ? box.x + box.w - width
                                     : centreX - width / 2;
        const float y = top + fit.pitch * static_cast<float>(i) + (fit.pitch - height) / 2;
        placed_.push_back({&line, {x, y, width, height}, {centreX - x, centreY - y}});
    }
    return placed_;
}

void SdlText::Draw(std::string_view text, const SDL_FRect& box, float fontSize, float minFontSize,
                   float lineHeight, int align, SDL_Color color, float rotation,
                   const SDL_Rect* shown) {
    for (const Placed& placed :
         PlaceLines(text, box, fontSize, minFontSize, lineHeight, align, shown)) {
        SDL_Texture* texture = placed.line->texture;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        // The plain copy is the software renderer's fast path; a turned copy goes through a
        // scratch surface each time.
        if (rotation == 0) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &placed.destination);
        } else {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &placed.destination, -rotation,
                              &placed.pivot, SDL_FLIP_NONE);
        }
    }
}

SDL_Rect SdlText::Bounds(std::string_view text, const SDL_FRect& box, float fontSize,
                         float minFontSize, float lineHeight, int align, float rotation) {
    const float radians = rotation * 0.0174532925f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float centreX = box.x + box.w / 2, centreY = box.y + box.h / 2;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const Placed& placed : PlaceLines(text, box, fontSize, minFontSize, lineHeight, align)) {
        const SDL_FRect& line = placed.destination;
        for (const float x : {line.x, line.x + line.w}) {
            for (const float y : {line.y, line.y + line.h}) {
                // Turned counter-clockwise about the box's centre, on a screen whose y runs down.
                const float dx = x - centreX, dy = y - centreY;
                const float turnedX = centreX + dx * cosine + dy * sine;
                const float turnedY = centreY - dx * sine + dy * cosine;
                left = any ? std::min(left, turnedX) : turnedX;
                right = any ? std::max(right, turnedX) : turnedX;
                top = any ? std::min(top, turnedY) : turnedY;
                bottom = any ? std::max(bottom, turnedY) : turnedY;
                any = true;
            }
        }
    }
    if (!any) return {0, 0, 0, 0};
    const int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
    return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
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
