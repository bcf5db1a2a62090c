#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/DrawList.h"
#include "engine/platform/FrameDamage.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/sdl/SdlText.h"

namespace engine {

class Log;

// Draws a DrawList with an SDL_Renderer (a window's or a software one on a surface): rects as
// fills, textures tinted by their colour, turned about their centre, and texts.
class SdlRenderer {
public:
    // The renderer stays the caller's and must outlive this.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Fills the whole output black and draws the frame into the game area; the caller presents.
    void Draw(const DrawList& frame, const Letterbox& area);
    // Draws only what changed since the frame drawn before, and returns the output's pixels
    // that changed, for the caller to present: none when the frame shows what the last one did,
    // the whole output the first time, after Invalidate or when most of it changed. The
    // software renderer's output keeps its pixels from frame to frame; an accelerated one's
    // back buffer does not, so that renderer draws into a canvas of its own, once UseCanvas
    // asked for it, and copies it whole onto the output when anything changed; until then it
    // draws every frame whole.
    const std::vector<SDL_Rect>& DrawChanges(const DrawList& frame, const Letterbox& area);
    // Makes the canvas at the next frame. Making it waits on the GPU (a browser's slowest step
    // of all), which the first frames on the screen do without.
    void UseCanvas() { canvasWanted_ = true; }
    bool UsesCanvas() const { return canvasWanted_; }
    // For a window's renderer: DrawChanges, then as much of the window shown again as the
    // renderer allows, nothing for a still frame.
    void ShowChanges(const DrawList& frame, const Letterbox& area);
    // The output's pixels are not the last frame's any more (the window was uncovered or
    // resized, the renderer lost its targets): the next frame is drawn whole. `texturesLost`
    // when the renderer lost its textures too. Safe from any thread, as SDL's event watches are.
    void Invalidate(bool texturesLost = false);

private:
    // A part of an uploaded texture already scaled to the pixels it is drawn at.
    struct Scaled {
        SDL_Rect source{};
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;  // made once the same size is drawn a second frame
        uint64_t lastFrame = 0;
    };
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        uint64_t revision = 0;
        int width = 0, height = 0;       // the pixels it was decoded at
        SDL_Texture* texture = nullptr;  // null when the renderer could not take it
        bool opaque = false;             // no pixel lets anything through
        std::vector<Scaled> scaled;
    };

    // The texture uploaded with at least width × height pixels for the whole of it; nullptr
    // when the renderer cannot take it.
    Uploaded* TextureOf(const std::shared_ptr<const Texture>& texture, int width, int height);
    void ForgetDroppedTextures();
    // The frame's clear colour: a screen's opaque background over the whole game area, which
    // `first` then skips, or the list's own.
    static SDL_Color ClearOf(const DrawList& frame, const Letterbox& area, size_t& first);
    // The frame whole, as Draw draws it.
    void DrawWhole(const DrawList& frame, const Letterbox& area);
    // Each of the damage's boxes cleared and drawn again with the items that reach into it.
    void DrawBoxes(const DrawList& frame, const Letterbox& area);
    // The items of `order`, by index, in that order. `box`, when given, is the clip they are
    // drawn in, and `bounds` their pixels.
    void DrawItems(const std::vector<DrawItem>& items, const std::vector<size_t>& order,
                   const Letterbox& area, const PixelBox* box, const std::vector<PixelBox>* bounds);
    // `cut`: the clip cuts the picture, which the software renderer must then copy 1:1.
    void DrawImage(const DrawItem& item, const Letterbox& area, bool cut);
    // The output's pixels an item touches, a pixel more for filtering.
    PixelBox BoundsOf(const DrawItem& item, const Letterbox& area);
    void EndFrame();
    // Mesa's software rasterisers under X copy a part of the back buffer to the window
    // (GLX_MESA_copy_sub_buffer) without a swap, so the back buffer keeps its pixels and needs
    // no canvas, whose whole copy costs them more than a frame's drawing.
    void FindCopySubBuffer();
    // The rect items order[begin] to order[end - 1], as fills or as coloured triangles.
    void DrawRects(const std::vector<DrawItem>& items, const std::vector<size_t>& order,
                   size_t begin, size_t end, const Letterbox& area);
    // Adds the rect's two triangles to the batch that DrawQuads draws and empties.
    void AddQuad(const DrawItem& item, const Letterbox& area);
    void DrawQuads();
    // The software renderer scales a picture again at every draw, its slowest path; a part drawn
    // at one size frame after frame is scaled once into a copy of that size, copied 1:1 after.
    // nullptr until then (`now` makes it at once), or when the copy cannot be made.
    SDL_Texture* ScaledCopy(Uploaded& uploaded, const SDL_Rect& source, int width, int height,
                            bool now);
    static void DropScaled(Uploaded& uploaded);
    // Lets go of scaled copies not drawn for a while (a picture zooming leaves one a size).
    void ForgetUnusedScaled();

    SDL_Renderer* renderer_;
    Log& log_;
    // SDL's own rasteriser, which fills plain rects far faster than it draws triangles.
    bool software_ = false;
    uint64_t frame_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> fills_;
    SdlText text_;
    std::unordered_map<const Texture*, Uploaded> textures_;
    FrameDamage damage_;
    std::atomic<bool> invalid_{false};
    std::atomic<bool> texturesLost_{false};
    // The accelerated renderer's own copy of the screen, which outlives a present.
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    bool canvasFailed_ = false;
    bool canvasWanted_ = false;
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    CopySubBuffer copySubBuffer_ = nullptr;
    void* (*currentDisplay_)() = nullptr;
    unsigned long (*currentDrawable_)() = nullptr;
    std::vector<SDL_Rect> changed_;
    std::vector<size_t> order_;
};

}  // namespace engine
