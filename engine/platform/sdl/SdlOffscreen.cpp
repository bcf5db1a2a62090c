#include "engine/platform/sdl/SdlOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace engine {

SdlOffscreen::SdlOffscreen(Log& log, const std::filesystem::path& fontFile, int width, int height)
    : log_(log), width_(width), height_(height) {
    // RGBA32 keeps the bytes in R, G, B, A order in memory, as PNG wants them.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log_.Error(std::string("Screenshots cannot be drawn: ") + SDL_GetError());
        return;
    }
    drawing_ = std::make_unique<SdlRenderer>(renderer_, fontFile, log_);
}

SdlOffscreen::~SdlOffscreen() {
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreen::Draw(const DrawList& frame) {
    if (!drawing_) return;
    drawing_->Draw(frame, Letterbox::Fit(static_cast<float>(width_), static_cast<float>(height_)));
    SDL_RenderPresent(renderer_);
}

uint32_t SdlOffscreen::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* pixel = static_cast<const Uint8*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x) * 4;
    return static_cast<uint32_t>(pixel[0]) << 24 | static_cast<uint32_t>(pixel[1]) << 16 |
           static_cast<uint32_t>(pixel[2]) << 8 | pixel[3];
}

namespace {

// An SDL stream into a buffer that grows as it is written, so the PNG is whole in memory before
// a byte of it reaches the file.
struct GrowingBuffer {
    std::string bytes;
    size_t at = 0;

    static GrowingBuffer& Of(SDL_RWops* stream) {
        return *static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
    }
    static Sint64 Size(SDL_RWops* stream) { return static_cast<Sint64>(Of(stream).bytes.size()); }
    static Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
        GrowingBuffer& buffer = Of(stream);
        const Sint64 from = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer.at)
                                                    : static_cast<Sint64>(buffer.bytes.size());
        if (from + offset < 0) return SDL_SetError("seek before the start");
        buffer.at = static_cast<size_t>(from + offset);
        return static_cast<Sint64>(buffer.at);
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
        GrowingBuffer& buffer = Of(stream);
        const size_t length = size * count;
        if (buffer.bytes.size() < buffer.at + length) buffer.bytes.resize(buffer.at + length);
        std::memcpy(buffer.bytes.data() + buffer.at, data, length);
        buffer.at += length;
        return count;
    }
    static int Close(SDL_RWops*) { return 0; }
};

}  // namespace

std::string SdlOffscreen::SavePng(const std::filesystem::path& file) const {
    if (!surface_) return "there is no picture to save";
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return std::string("cannot make the picture: ") + SDL_GetError();
    GrowingBuffer buffer;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &buffer;
    stream->size = &GrowingBuffer::Size;
    stream->seek = &GrowingBuffer::Seek;
    stream->read = &GrowingBuffer::Read;
    stream->write = &GrowingBuffer::Write;
    stream->close = &GrowingBuffer::Close;
    const bool encoded = IMG_SavePNG_RW(surface_, stream, 0) == 0;
    SDL_FreeRW(stream);
    if (!encoded) return std::string("cannot make the picture: ") + IMG_GetError();
    return WriteOutputFile(file, buffer.bytes);
}

}  // namespace engine
