#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Camera.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(const Color& color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

bool IsRect(const DrawItem& item) {
    return item.kind == DrawKind::Rect;
}

// An opaque plain rect over the whole game area, as a screen's background is.
bool CoversGameArea(const DrawItem& item, float referenceHeight) {
    const Rect& rect = item.rect;
    return item.kind == DrawKind::Rect && item.rotation == 0 && item.color.a >= 1 && rect.x <= 0 &&
           rect.y <= 0 && rect.x + rect.width >= Camera::kReferenceWidth &&
           rect.y + rect.height >= referenceHeight;
}

void Tint(SDL_Texture* texture, const Color& color) {
    const SDL_Color tint = ToSdl(color);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
          const SDL_FRect& destination, float rotation) {
    // The plain copy is the fast path of the software renderer that screenshots use.
    if (rotation == 0) {
        SDL_RenderCopyF(renderer, texture, source, &destination);
    } else {
        SDL_RenderCopyExF(renderer, texture, source, &destination, -rotation, nullptr,
                          SDL_FLIP_NONE);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log)
    : renderer_(renderer), log_(log), text_(renderer, fontFile, log) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, uploaded] : textures_) {
        DropScaled(uploaded);
        if (uploaded.texture) SDL_DestroyTexture(uploaded.texture);
    }
}

void SdlRenderer::DropScaled(Uploaded& uploaded) {
    for (const Scaled& scaled : uploaded.scaled) {
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
    }
    uploaded.scaled.clear();
}

SDL_Texture* SdlRenderer::ScaledCopy(Uploaded& uploaded, const SDL_Rect& source, int width,
                                     int height) {
    auto found =
        std::find_if(uploaded.scaled.begin(), uploaded.scaled.end(), [&](const Scaled& each) {
            return each.width == width && each.height == height && each.source.x == source.x &&
                   each.source.y == source.y && each.source.w == source.w &&
                   each.source.h == source.h;
        });
    if (found == uploaded.scaled.end()) {
        uploaded.scaled.push_back({source, width, height, nullptr, frame_});
        return nullptr;
    }
    Scaled& scaled = *found;
    // Only a size drawn in the frame before: one that changes every frame is not worth a copy.
    const bool steady = scaled.lastFrame + 1 >= frame_;
    scaled.lastFrame = frame_;
    if (scaled.texture || !steady) return scaled.texture;
    scaled.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled.texture) return nullptr;
    // Scaled by the renderer's own copy, as every frame would have, with nothing blended in.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, scaled.texture);
    SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(uploaded.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded.texture, 255);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, uploaded.texture, &source, &whole);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(scaled.texture, SDL_BLENDMODE_BLEND);
    return scaled.texture;
}

void SdlRenderer::ForgetUnusedScaled() {
    constexpr uint64_t kKeepFrames = 60;
    for (auto& [key, uploaded] : textures_) {
        std::erase_if(uploaded.scaled, [&](const Scaled& scaled) {
            if (scaled.lastFrame + kKeepFrames >= frame_) return false;
            if (scaled.texture) SDL_DestroyTexture(scaled.texture);
            return true;
        });
    }
}

SdlRenderer::Uploaded* SdlRenderer::TextureOf(const std::shared_ptr<const Texture>& texture,
                                              int width, int height) {
    // Every draw asks, so the picture counts as drawn and is decoded again if it was let go.
    const std::vector<uint32_t>& pixels = texture->PixelsToDraw(width, height);
    width = texture->PixelWidth();
    height = texture->PixelHeight();
    Uploaded& uploaded = textures_[texture.get()];
    // Another texture may have been made where a dropped one lived.
    const bool same = uploaded.source.lock() == texture;
    const bool sameSize = uploaded.width == width && uploaded.height == height;
    if (same && sameSize && uploaded.revision == texture->Revision()) {
        return uploaded.texture ? &uploaded : nullptr;
    }

    DropScaled(uploaded);
    if (uploaded.texture && (!same || !sameSize)) {
        SDL_DestroyTexture(uploaded.texture);
        uploaded.texture = nullptr;
    }
    if (!uploaded.texture && width > 0 && height > 0) {
        uploaded.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
        if (!uploaded.texture) {
            log_.Error("The picture \"" + texture->Name() +
                       "\" cannot be drawn: " + SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
        }
    }
    uploaded.source = texture;
    uploaded.revision = texture->Revision();
    uploaded.width = width;
    uploaded.height = height;
    if (!uploaded.texture) return nullptr;
    // Engine textures keep their rows bottom-up; SDL's go top-down.
    std::vector<uint32_t> flipped(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * width, width,
                    flipped.begin() + static_cast<ptrdiff_t>(height - 1 - row) * width);
    }
    SDL_UpdateTexture(uploaded.texture, nullptr, flipped.data(),
                      width * static_cast<int>(sizeof(uint32_t)));
    // RGBA8888 keeps alpha in the low byte.
    uploaded.opaque = std::all_of(pixels.begin(), pixels.end(),
                                  [](uint32_t pixel) { return (pixel & 0xffu) == 0xffu; });
    return &uploaded;
}

void SdlRenderer::ForgetDroppedTextures() {
    // A picture whose pixels its cache let go is let go here too.
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        const std::shared_ptr<const Texture> source = entry->second.source.lock();
        if (source && source->HasPixels()) {
            ++entry;
            continue;
        }
        DropScaled(entry->second);
        if (entry->second.texture) SDL_DestroyTexture(entry->second.texture);
        entry = textures_.erase(entry);
    }
}

void SdlRenderer::AddQuad(const DrawItem& item, const Letterbox& area) {
    const float scale = area.scale;
    const SDL_Color color = ToSdl(item.color);
    const float halfWidth = item.rect.width * scale / 2;
    const float halfHeight = item.rect.height * scale / 2;
    const float centreX = area.x + item.rect.x * scale + halfWidth;
    const float centreY = area.y + item.rect.y * scale + halfHeight;
    // Counter-clockwise as the player sees it, on a screen whose y runs down.
    const float radians = item.rotation * kRadiansPerDegree;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const int first = static_cast<int>(vertices_.size());
    const float corners[4][2] = {{-halfWidth, -halfHeight},
                                 {halfWidth, -halfHeight},
                                 {halfWidth, halfHeight},
                                 {-halfWidth, halfHeight}};
    for (const auto& corner : corners) {
        const float x = corner[0], y = corner[1];
        vertices_.push_back(
            {{centreX + x * cosine + y * sine, centreY - x * sine + y * cosine}, color, {0, 0}});
    }
    for (const int corner : {0, 1, 2, 0, 2, 3})
        indices_.push_back(first + corner);
}

void SdlRenderer::DrawQuads() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::DrawRects(const std::vector<DrawItem>& items, size_t begin, size_t end,
                            const Letterbox& area) {
    if (!software_) {
        // The accelerated renderers take the run, turned rects too, as batches of coloured
        // triangles: opaque ones unblended, which a GPU emulated on the CPU does far faster.
        for (size_t i = begin; i < end;) {
            const bool opaque = ToSdl(items[i].color).a == 255;
            for (; i < end && (ToSdl(items[i].color).a == 255) == opaque; ++i)
                AddQuad(items[i], area);
            SDL_SetRenderDrawBlendMode(renderer_,
                                       opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            DrawQuads();
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // The software renderer fills plain rects fastest, opaque ones without blending; a run of
    // one colour is one call.
    const float scale = area.scale;
    for (size_t i = begin; i < end;) {
        if (items[i].rotation != 0) {
            AddQuad(items[i], area);
            DrawQuads();
            ++i;
            continue;
        }
        const SDL_Color color = ToSdl(items[i].color);
        fills_.clear();
        size_t next = i;
        for (; next < end && items[next].rotation == 0; ++next) {
            const SDL_Color each = ToSdl(items[next].color);
            if (each.r != color.r || each.g != color.g || each.b != color.b || each.a != color.a)
                break;
            const Rect& rect = items[next].rect;
            fills_.push_back({area.x + rect.x * scale, area.y + rect.y * scale, rect.width * scale,
                              rect.height * scale});
        }
        SDL_SetRenderDrawBlendMode(renderer_,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectsF(renderer_, fills_.data(), static_cast<int>(fills_.size()));
        i = next;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Draw(const DrawList& frame, const Letterbox& area) {
    const float scale = area.scale;
    const SDL_Rect game{static_cast<int>(std::lround(area.x)),
                        static_cast<int>(std::lround(area.y)),
                        static_cast<int>(std::lround(Camera::kReferenceWidth * scale)),
                        static_cast<int>(std::lround(area.referenceHeight * scale))};
    const auto& items = frame.items;
    // A screen's opaque background over the whole game area is its clear colour: one fill
    // fewer of every pixel, a frame's largest cost on a software rasteriser.
    size_t first = 0;
    SDL_Color clear = ToSdl(frame.clear);
    if (!items.empty() && CoversGameArea(items.front(), area.referenceHeight)) {
        clear = ToSdl(items.front().color);
        first = 1;
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (game.x <= 0 && game.y <= 0 && game.x + game.w >= outputWidth &&
        game.y + game.h >= outputHeight) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &game);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Whatever reaches past the game area must not show on the bars.
        SDL_RenderSetClipRect(renderer_, &game);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &game);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    for (size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (IsRect(item)) {
            // A run of rects (a popup's panels, a burst's sparks) goes to the renderer at once.
            size_t end = i + 1;
            while (end < items.size() && IsRect(items[end]))
                ++end;
            DrawRects(items, i, end, area);
            i = end - 1;
            continue;
        }
        const SDL_FRect destination{area.x + item.rect.x * scale, area.y + item.rect.y * scale,
                                    item.rect.width * scale, item.rect.height * scale};
        switch (item.kind) {
            case DrawKind::Rect:
                break;
            case DrawKind::Image: {
                if (!item.texture || item.source.width <= 0 || item.source.height <= 0) break;
                // The whole texture at the size this draws it: in the output's pixels, and never
                // fewer than the reference canvas gives it, so a small window does not blur it.
                const float density = std::max(scale, 1.0f);
                const float across = item.texture->Width() / item.source.width;
                const float down = item.texture->Height() / item.source.height;
                Uploaded* uploaded = TextureOf(
                    item.texture,
                    static_cast<int>(std::ceil(std::abs(item.rect.width) * across * density)),
                    static_cast<int>(std::ceil(std::abs(item.rect.height) * down * density)));
                if (!uploaded) break;
                SDL_Texture* texture = uploaded->texture;
                // Source rects count rows from the bottom, in the picture's own pixels; the
                // uploaded copy from the top, in the pixels it was decoded at.
                const float x = static_cast<float>(item.texture->PixelWidth()) /
                                static_cast<float>(std::max(item.texture->Width(), 1));
                const float y = static_cast<float>(item.texture->PixelHeight()) /
                                static_cast<float>(std::max(item.texture->Height(), 1));
                const float top = item.texture->Height() - item.source.y - item.source.height;
                const SDL_Rect source{static_cast<int>(std::lround(item.source.x * x)),
                                      static_cast<int>(std::lround(top * y)),
                                      static_cast<int>(std::lround(item.source.width * x)),
                                      static_cast<int>(std::lround(item.source.height * y))};
                const SDL_Rect* part = &source;
                // The pixels the software renderer fills: it cuts the rect's fractions off.
                const int width = static_cast<int>(destination.w);
                const int height = static_cast<int>(destination.h);
                if (software_ && item.rotation == 0 && width > 0 && height > 0 &&
                    (width != source.w || height != source.h)) {
                    if (SDL_Texture* scaled = ScaledCopy(*uploaded, source, width, height)) {
                        texture = scaled;
                        part = nullptr;
                    }
                }
                Tint(texture, item.color);
                // An opaque picture drawn whole covers what is under it: no blending to do.
                SDL_SetTextureBlendMode(texture, uploaded->opaque && item.color.a >= 1
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
                Copy(renderer_, texture, part, destination, item.rotation);
                break;
            }
            case DrawKind::Text:
                text_.Draw(item.text, destination, item.fontSize * scale, item.minFontSize * scale,
                           item.lineHeight * scale, item.align, ToSdl(item.color), item.rotation);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.EndFrame();
    ForgetDroppedTextures();
    ForgetUnusedScaled();
    ++frame_;
}

}  // namespace engine
