#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FrameClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlImages.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Log;
class SdlAudio;
class SdlRenderer;

struct SdlWindowOptions {
    std::string title = "Stillframe";
    int width = 540;  // window points; the game follows any shape from 9:16 to 9:21 (Letterbox)
    int height = 960;
    std::filesystem::path fontFile;  // empty: DejaVu Sans
};

// The real machine through SDL2: a resizable window that the game fills or sits in, sharp on
// high-density screens, mouse and touch, the back key, typed text, sounds and links.
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(Log& log);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False, with the reason on the error log, when there is no display to open a window on.
    bool Open(const SdlWindowOptions& options);

    void PollInput(InputState& input) override;
    float FrameDelta() override;
    bool WaitForInput(double maxSeconds) override;
    bool CloseRequested() const override { return closeRequested_; }
    bool Draws() const override { return drawing_ != nullptr; }
    void Present(const DrawList& frame) override;
    bool FirstFrameShown() const override;
    // The renderer's canvas, then the sound device, a frame apart.
    bool StartUpLeft() const override;
    void ContinueStartUp() override;

    std::optional<Texture> LoadImage(const std::filesystem::path& file) override;
    int LoadSound(const std::filesystem::path& file) override;
    void PlaySound(int soundId, float volume) override;
    // Only web and store links open; anything else is refused and logged.
    void OpenUrl(std::string_view url) override;
    static bool OpensAsLink(std::string_view url);
    // Whether a GL renderer string names one of Mesa's software rasterisers, which draw a
    // still screen slower than SDL's own software renderer and take more memory.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);
    Vec2 ScreenSize() const override;

private:
    // Seconds on a monotonic clock.
    static double Now();
    // The accelerated renderer, unless it would draw on the CPU anyway (or STILLFRAME_RENDERER
    // says otherwise): then SDL's software one. Logs the choice in one line.
    bool CreateRenderer();
    // Whether an event is one a frame has to see; window events are handled here.
    bool Matters(const SDL_Event& event);
    std::optional<Vec2> ToReference(float windowX, float windowY) const;
    void Redraw();
    void KeepPace();

    Log& log_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
    std::unique_ptr<SdlAudio> audio_;
    SdlImages images_{&log_};
    FrameClock clock_;
    DrawList lastFrame_;  // drawn again when the window is uncovered or resized while asleep
    double framePeriod_ = 1.0 / 60;
    double lastPresent_ = 0;
    double openedAt_ = 0;
    int framesPresented_ = 0;
    bool closeRequested_ = false;
    // The finger that came down first is the pointer until it lifts; others are ignored.
    int64_t pointerFinger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace engine
