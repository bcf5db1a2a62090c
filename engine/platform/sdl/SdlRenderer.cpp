#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/Camera.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"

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

// The game area in the output's pixels.
SDL_Rect GameRect(const Letterbox& area) {
    return {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
            static_cast<int>(std::lround(Camera::kReferenceWidth * area.scale)),
            static_cast<int>(std::lround(area.referenceHeight * area.scale))};
}

void Tint(SDL_Texture* texture, const Color& color) {
    const SDL_Color tint = ToSdl(color);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

// The rect in the colour, nothing of what was there showing through.
void FillOpaque(SDL_Renderer* renderer, const SDL_Rect& rect, const SDL_Color& color) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    if (!software_ && std::string_view(info.name) == "opengl" && SDL_RenderGetWindow(renderer_))
        FindCopySubBuffer();
}

void SdlRenderer::FindCopySubBuffer() {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::string_view(video) != "x11") return;
    // The renderer's context is current on this thread from its making.
    using GetString = const unsigned char* (*)(unsigned);
    using Extensions = const char* (*)(void*, int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto extensions =
        reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    currentDisplay_ = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    currentDrawable_ =
        reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    void* display = currentDisplay_ ? currentDisplay_() : nullptr;
    // A GPU's driver would copy without waiting for the display's refresh, and tear.
    if (!name || !SdlPlatform::IsSoftwareRasteriser(reinterpret_cast<const char*>(name)) ||
        !extensions || !display || !currentDrawable_) {
        return;
    }
    const char* list = extensions(display, 0);
    if (!list || std::string_view(list).find("GLX_MESA_copy_sub_buffer") == std::string_view::npos)
        return;
    copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

SdlRenderer::~SdlRenderer() {
    if (canvas_) SDL_DestroyTexture(canvas_);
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
                                     int height, bool now) {
    auto found =
        std::find_if(uploaded.scaled.begin(), uploaded.scaled.end(), [&](const Scaled& each) {
            return each.width == width && each.height == height && each.source.x == source.x &&
                   each.source.y == source.y && each.source.w == source.w &&
                   each.source.h == source.h;
        });
    if (found == uploaded.scaled.end()) {
        uploaded.scaled.push_back({source, width, height, nullptr, frame_});
        if (!now) return nullptr;
        found = uploaded.scaled.end() - 1;
    }
    Scaled& scaled = *found;
    // Only a size drawn in the frame before: one that changes every frame is not worth a copy.
    const bool steady = scaled.lastFrame + 1 >= frame_;
    scaled.lastFrame = frame_;
    if (scaled.texture || !(steady || now)) return scaled.texture;
    scaled.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled.texture) return nullptr;
    // Scaled by the renderer's own copy, as every frame would have, with nothing blended in.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scaled.texture);
    SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(uploaded.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded.texture, 255);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, uploaded.texture, &source, &whole);
    SDL_SetRenderTarget(renderer_, target);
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

void SdlRenderer::DrawRects(const std::vector<DrawItem>& items, const std::vector<size_t>& order,
                            size_t begin, size_t end, const Letterbox& area) {
    if (!software_) {
        // The accelerated renderers take the run, turned rects too, as batches of coloured
        // triangles: opaque ones unblended, which a GPU emulated on the CPU does far faster.
        for (size_t i = begin; i < end;) {
            const bool opaque = ToSdl(items[order[i]].color).a == 255;
            for (; i < end && (ToSdl(items[order[i]].color).a == 255) == opaque; ++i)
                AddQuad(items[order[i]], area);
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
        if (items[order[i]].rotation != 0) {
            AddQuad(items[order[i]], area);
            DrawQuads();
            ++i;
            continue;
        }
        const SDL_Color color = ToSdl(items[order[i]].color);
        fills_.clear();
        size_t next = i;
        for (; next < end && items[order[next]].rotation == 0; ++next) {
            const SDL_Color each = ToSdl(items[order[next]].color);
            if (each.r != color.r || each.g != color.g || each.b != color.b || each.a != color.a)
                break;
            const Rect& rect = items[order[next]].rect;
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

SDL_Color SdlRenderer::ClearOf(const DrawList& frame, const Letterbox& area, size_t& first) {
    // A screen's opaque background over the whole game area is its clear colour: one fill
    // fewer of every pixel, a frame's largest cost on a software rasteriser.
    first = 0;
    if (!frame.items.empty() && CoversGameArea(frame.items.front(), area.referenceHeight)) {
        first = 1;
        return ToSdl(frame.items.front().color);
    }
    return ToSdl(frame.clear);
}

void SdlRenderer::Draw(const DrawList& frame, const Letterbox& area) {
    // What is on the output now is not what the damage remembers.
    damage_.Invalidate();
    DrawWhole(frame, area);
    EndFrame();
}

void SdlRenderer::DrawWhole(const DrawList& frame, const Letterbox& area) {
    const SDL_Rect game = GameRect(area);
    size_t first = 0;
    const SDL_Color clear = ClearOf(frame, area, first);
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
        FillOpaque(renderer_, game, clear);
    }
    order_.clear();
    const PixelBox shown{game.x, game.y, game.x + game.w, game.y + game.h};
    for (size_t i = first; i < frame.items.size(); ++i) {
        // A picture wholly outside the game area (a popup waiting below it) is not decoded for
        // a frame it does not show in.
        const DrawItem& item = frame.items[i];
        if (item.kind == DrawKind::Image && !BoundsOf(item, area).Meets(shown)) continue;
        order_.push_back(i);
    }
    DrawItems(frame.items, order_, area, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawBoxes(const DrawList& frame, const Letterbox& area) {
    size_t first = 0;
    const SDL_Color clear = ClearOf(frame, area, first);
    const std::vector<PixelBox>& bounds = damage_.ItemBounds();
    for (const PixelBox& box : damage_.Boxes()) {
        const SDL_Rect clip{box.left, box.top, box.right - box.left, box.bottom - box.top};
        SDL_RenderSetClipRect(renderer_, &clip);
        // A fill, not a clear: SDL clears the whole target whatever the clip.
        FillOpaque(renderer_, clip, clear);
        order_.clear();
        for (size_t i = first; i < frame.items.size(); ++i) {
            if (bounds[i].Meets(box)) order_.push_back(i);
        }
        DrawItems(frame.items, order_, area, &box, &bounds);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawItems(const std::vector<DrawItem>& items, const std::vector<size_t>& order,
                            const Letterbox& area, const PixelBox* box,
                            const std::vector<PixelBox>* bounds) {
    const float scale = area.scale;
    const SDL_Rect game = GameRect(area);
    for (size_t at = 0; at < order.size(); ++at) {
        const DrawItem& item = items[order[at]];
        if (IsRect(item)) {
            // A run of rects (a popup's panels, a burst's sparks) goes to the renderer at once.
            size_t end = at + 1;
            while (end < order.size() && IsRect(items[order[end]]))
                ++end;
            DrawRects(items, order, at, end, area);
            at = end - 1;
            continue;
        }
        if (item.kind == DrawKind::Image) {
            DrawImage(item, area, box && !box->Holds((*bounds)[order[at]]));
            continue;
        }
        const SDL_FRect destination{area.x + item.rect.x * scale, area.y + item.rect.y * scale,
                                    item.rect.width * scale, item.rect.height * scale};
        text_.Draw(item.text, destination, item.fontSize * scale, item.minFontSize * scale,
                   item.lineHeight * scale, item.align, ToSdl(item.color), item.rotation,
                   box || item.rotation != 0 ? nullptr : &game);
    }
}

void SdlRenderer::DrawImage(const DrawItem& item, const Letterbox& area, bool cut) {
    const float scale = area.scale;
    const SDL_FRect destination{area.x + item.rect.x * scale, area.y + item.rect.y * scale,
                                item.rect.width * scale, item.rect.height * scale};
    if (!item.texture || item.source.width <= 0 || item.source.height <= 0) return;
    // The whole texture at the size this draws it: in the output's pixels, and never
    // fewer than the reference canvas gives it, so a small window does not blur it.
    const float density = std::max(scale, 1.0f);
    const float across = item.texture->Width() / item.source.width;
    const float down = item.texture->Height() / item.source.height;
    Uploaded* uploaded = TextureOf(
        item.texture, static_cast<int>(std::ceil(std::abs(item.rect.width) * across * density)),
        static_cast<int>(std::ceil(std::abs(item.rect.height) * down * density)));
    if (!uploaded) return;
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
        // Its scaled copy under a clip samples the picture at other points than the whole
        // copy does, so a picture that the clip cuts is copied 1:1 from a scaled copy.
        if (SDL_Texture* scaled = ScaledCopy(*uploaded, source, width, height, cut)) {
            texture = scaled;
            part = nullptr;
        }
    }
    Tint(texture, item.color);
    // An opaque picture drawn whole covers what is under it: no blending to do.
    SDL_SetTextureBlendMode(
        texture, uploaded->opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Copy(renderer_, texture, part, destination, item.rotation);
}

PixelBox SdlRenderer::BoundsOf(const DrawItem& item, const Letterbox& area) {
    const float scale = area.scale;
    const SDL_FRect destination{area.x + item.rect.x * scale, area.y + item.rect.y * scale,
                                item.rect.width * scale, item.rect.height * scale};
    // A turned copy is made on a scratch picture whose size SDL rounds its own way.
    const int margin = item.rotation == 0 ? 1 : 2;
    if (item.kind == DrawKind::Text) {
        const SDL_Rect drawn =
            text_.Bounds(item.text, destination, item.fontSize * scale, item.minFontSize * scale,
                         item.lineHeight * scale, item.align, item.rotation);
        if (drawn.w <= 0 || drawn.h <= 0) return {};
        return {drawn.x - margin, drawn.y - margin, drawn.x + drawn.w + margin,
                drawn.y + drawn.h + margin};
    }
    const float halfWidth = destination.w / 2, halfHeight = destination.h / 2;
    const float centreX = destination.x + halfWidth, centreY = destination.y + halfHeight;
    const float radians = item.rotation * kRadiansPerDegree;
    const float cosine = std::abs(std::cos(radians)), sine = std::abs(std::sin(radians));
    // The box of the turned rect: its half sizes projected on the axes.
    const float across = std::abs(halfWidth) * cosine + std::abs(halfHeight) * sine;
    const float down = std::abs(halfWidth) * sine + std::abs(halfHeight) * cosine;
    return {static_cast<int>(std::floor(centreX - across)) - margin,
            static_cast<int>(std::floor(centreY - down)) - margin,
            static_cast<int>(std::ceil(centreX + across)) + margin,
            static_cast<int>(std::ceil(centreY + down)) + margin};
}

void SdlRenderer::Invalidate(bool texturesLost) {
    invalid_ = true;
    if (texturesLost) texturesLost_ = true;
}

const std::vector<SDL_Rect>& SdlRenderer::DrawChanges(const DrawList& frame,
                                                      const Letterbox& area) {
    changed_.clear();
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    if (invalid_.exchange(false)) damage_.Invalidate();
    if (!software_ && !copySubBuffer_) {
        if (canvas_ && (texturesLost_.exchange(false) || canvasWidth_ != outputWidth ||
                        canvasHeight_ != outputHeight)) {
            SDL_DestroyTexture(canvas_);
            canvas_ = nullptr;
        }
        if (!canvas_ && !canvasFailed_ && canvasWanted_) {
            canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                                        SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight);
            canvasWidth_ = outputWidth;
            canvasHeight_ = outputHeight;
            damage_.Invalidate();
            if (!canvas_) {
                canvasFailed_ = true;
                log_.Error(std::string("Every frame is drawn whole: the renderer has no canvas (") +
                           SDL_GetError() + ")");
            }
        }
        if (!canvas_) {
            Draw(frame, area);
            changed_.push_back(output);
            return changed_;
        }
        SDL_SetRenderTarget(renderer_, canvas_);
    }
    const SDL_Rect game = GameRect(area);
    damage_.Compare(frame, {game.x, game.y, game.x + game.w, game.y + game.h},
                    [&](const DrawItem& item) { return BoundsOf(item, area); });
    if (damage_.Whole()) {
        DrawWhole(frame, area);
        changed_.push_back(output);
    } else if (!damage_.Boxes().empty()) {
        DrawBoxes(frame, area);
        for (const PixelBox& box : damage_.Boxes())
            changed_.push_back({box.left, box.top, box.right - box.left, box.bottom - box.top});
    }
    if (canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!changed_.empty()) {
            // The back buffer holds nothing after a present: the canvas goes onto it whole.
            SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
            changed_.assign(1, output);
        }
    }
    EndFrame();
    return changed_;
}

void SdlRenderer::ShowChanges(const DrawList& frame, const Letterbox& area) {
    const std::vector<SDL_Rect>& changed = DrawChanges(frame, area);
    if (changed.empty()) return;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (software_ && window) {
        // The window's own pixels, which last: only the changed rects go to the screen.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
        return;
    }
    if (copySubBuffer_) {
        SDL_RenderFlush(renderer_);
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        for (const SDL_Rect& rect : changed) {
            // GL counts rows from the bottom.
            copySubBuffer_(currentDisplay_(), currentDrawable_(), rect.x, height - rect.y - rect.h,
                           rect.w, rect.h);
        }
        return;
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::EndFrame() {
    text_.EndFrame();
    ForgetDroppedTextures();
    ForgetUnusedScaled();
    ++frame_;
}

}  // namespace engine
