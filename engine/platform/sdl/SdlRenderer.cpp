#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Camera.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(const Color& color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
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
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, sizeof pixel);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    } else {
        log_.Error(std::string("Shapes cannot be drawn: ") + SDL_GetError());
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, uploaded] : textures_) {
        if (uploaded.texture) SDL_DestroyTexture(uploaded.texture);
    }
    if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::TextureOf(const std::shared_ptr<const Texture>& texture, int width,
                                    int height) {
    // Every draw asks, so the picture counts as drawn and is decoded again if it was let go.
    const std::vector<uint32_t>& pixels = texture->PixelsToDraw(width, height);
    width = texture->PixelWidth();
    height = texture->PixelHeight();
    Uploaded& uploaded = textures_[texture.get()];
    // Another texture may have been made where a dropped one lived.
    const bool same = uploaded.source.lock() == texture;
    const bool sameSize = uploaded.width == width && uploaded.height == height;
    if (same && sameSize && uploaded.revision == texture->Revision()) return uploaded.texture;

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
    return uploaded.texture;
}

void SdlRenderer::ForgetDroppedTextures() {
    // A picture whose pixels its cache let go is let go here too.
    std::erase_if(textures_, [](auto& entry) {
        const std::shared_ptr<const Texture> source = entry.second.source.lock();
        if (source && source->HasPixels()) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void SdlRenderer::Draw(const DrawList& frame, const Letterbox& area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const float scale = area.scale;
    const SDL_Rect game{static_cast<int>(std::lround(area.x)),
                        static_cast<int>(std::lround(area.y)),
                        static_cast<int>(std::lround(Camera::kReferenceWidth * scale)),
                        static_cast<int>(std::lround(area.referenceHeight * scale))};
    // Whatever reaches past the game area must not show on the bars.
    SDL_RenderSetClipRect(renderer_, &game);
    const SDL_Color clear = ToSdl(frame.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, &game);

    for (const DrawItem& item : frame.items) {
        const SDL_FRect destination{area.x + item.rect.x * scale, area.y + item.rect.y * scale,
                                    item.rect.width * scale, item.rect.height * scale};
        switch (item.kind) {
            case DrawKind::Rect:
                if (!white_) break;
                Tint(white_, item.color);
                Copy(renderer_, white_, nullptr, destination, item.rotation);
                break;
            case DrawKind::Image: {
                if (!item.texture || item.source.width <= 0 || item.source.height <= 0) break;
                // The whole texture at the size this draws it: in the output's pixels, and never
                // fewer than the reference canvas gives it, so a small window does not blur it.
                const float density = std::max(scale, 1.0f);
                const float across = item.texture->Width() / item.source.width;
                const float down = item.texture->Height() / item.source.height;
                SDL_Texture* texture = TextureOf(
                    item.texture,
                    static_cast<int>(std::ceil(std::abs(item.rect.width) * across * density)),
                    static_cast<int>(std::ceil(std::abs(item.rect.height) * down * density)));
                if (!texture) break;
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
                Tint(texture, item.color);
                Copy(renderer_, texture, &source, destination, item.rotation);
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
}

}  // namespace engine
