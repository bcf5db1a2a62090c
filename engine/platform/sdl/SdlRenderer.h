#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/DrawList.h"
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
    // Rect items begin to end, all of them rects, as fills or as coloured triangles.
    void DrawRects(const std::vector<DrawItem>& items, size_t begin, size_t end,
                   const Letterbox& area);
    // Adds the rect's two triangles to the batch that DrawQuads draws and empties.
    void AddQuad(const DrawItem& item, const Letterbox& area);
    void DrawQuads();
    // The software renderer scales a picture again at every draw, its slowest path; a part drawn
    // at one size frame after frame is scaled once into a copy of that size, copied 1:1 after.
    // nullptr until then, or when the copy cannot be made.
    SDL_Texture* ScaledCopy(Uploaded& uploaded, const SDL_Rect& source, int width, int height);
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
};

}  // namespace engine
