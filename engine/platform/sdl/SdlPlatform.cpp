#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlRenderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab that gets no handle on the game's (SDL's own opener would give it one).
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
#endif

namespace engine {

bool SdlPlatform::OpensAsLink(std::string_view url) {
    // Controls and blanks never belong in a link; refusing them keeps the handler's input plain.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; })) {
        return false;
    }
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (lower.starts_with("https://") && url.size() > 8) ||
           (lower.starts_with("http://") && url.size() > 7) ||
           (lower.starts_with("market:") && url.size() > 7);
}

namespace {

bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// The renderer string of the GL context current on this thread, or "" without one.
std::string CurrentGlRenderer() {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether the machine has a device a GPU driver could draw with. Mesa's hardware drivers work
// through the DRM render nodes and NVIDIA's through its own; without either, GL can only be a
// software rasteriser, and loading it to ask would cost more than the choice saves.
bool MayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", code)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", code);
#else
    return true;
#endif
}

// While it lives, X's input method opens with an empty table of composed characters, unless the
// player named a table of their own. The locale's table costs half a megabyte of heap and some
// milliseconds to parse, and the game takes only letters that are keys of their own; whatever
// the window later starts (a browser for a link) gets the variable as it was.
#if defined(__linux__) && !defined(__ANDROID__)
class WithoutComposeTable {
public:
    WithoutComposeTable() {
        if (!std::getenv(kVariable)) set_ = setenv(kVariable, "/dev/null", 0) == 0;
    }
    ~WithoutComposeTable() {
        if (set_) unsetenv(kVariable);
    }
    WithoutComposeTable(const WithoutComposeTable&) = delete;
    WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    bool set_ = false;
};
#else
struct WithoutComposeTable {};
#endif

// Anything that may have clobbered the window's pixels, seen as SDL queues it, whoever reads
// the queue: the next frame is drawn whole.
int InvalidateOnClobber(void* drawing, SDL_Event* event) {
    auto* renderer = static_cast<SdlRenderer*>(drawing);
    if (event->type == SDL_RENDER_TARGETS_RESET) renderer->Invalidate();
    if (event->type == SDL_RENDER_DEVICE_RESET) renderer->Invalidate(true);
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_ENTER:
            case SDL_WINDOWEVENT_LEAVE:
            case SDL_WINDOWEVENT_HIT_TEST:
                break;
            default:
                renderer->Invalidate();
        }
    }
    return 0;
}

}  // namespace

bool SdlPlatform::IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

bool SdlPlatform::CreateRenderer() {
    const char* asked = SDL_getenv("STILLFRAME_RENDERER");
    std::string choice = asked ? asked : "";
    if (!choice.empty() && choice != "gl" && choice != "software") {
        log_.Error("STILLFRAME_RENDERER is \"" + choice +
                   "\"; it may be gl or software, so the renderer is chosen as without it");
        choice.clear();
    }
    // SDL's own hint names a driver; the choice is then SDL's.
    const bool choosing = choice.empty() && !SDL_getenv("SDL_RENDER_DRIVER");
    std::string why;
    if (choice == "software") {
        why = "asked for by STILLFRAME_RENDERER";
    } else if (choosing && !MayHaveGpu()) {
        why = "no GPU device";
    } else if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
               choosing && soft && *soft && std::string_view(soft) != "0") {
        // Mesa is told to rasterise on the CPU; asking it would only confirm that.
        why = "LIBGL_ALWAYS_SOFTWARE is set";
    } else {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info;
        const std::string driver =
            renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
        const std::string gl = driver.starts_with("opengl") ? CurrentGlRenderer() : "";
        if (renderer_ && !(choosing && IsSoftwareRasteriser(gl))) {
            log_.Info("Renderer: " + driver + (gl.empty() ? "" : " (" + gl + ")") +
                      (choice.empty() ? "" : ", asked for by STILLFRAME_RENDERER"));
            return true;
        }
        why = renderer_ ? "GL is the software rasteriser " + gl
                        : std::string("no accelerated renderer: ") + SDL_GetError();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // Drawn straight into the window's pixels: without this SDL would back them with a texture
    // of the very GL rasteriser this avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) log_.Info("Renderer: software, without GL (" + why + ")");
    return renderer_ != nullptr;
}

SdlPlatform::SdlPlatform(Log& log) : log_(log), openedAt_(Now()) {}

SdlPlatform::~SdlPlatform() {
    if (drawing_) SDL_DelEventWatch(InvalidateOnClobber, drawing_.get());
    drawing_.reset();
    // The platform lasts as long as the process: closing the sound device would wait for SDL's
    // audio thread to drain twice its buffer, some 70 ms of exit for nothing, so it is silenced
    // and left to the exit instead, and SDL is shut down but for its sound.
    const bool soundLeftOpen = audio_ && audio_->LeaveToExit();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_ && soundLeftOpen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    } else if (started_) {
        SDL_Quit();
    }
}

bool SdlPlatform::FirstFrameShown() const {
#ifdef __EMSCRIPTEN__
    // A page shows what was drawn when the browser commits its next animation frame, after
    // every callback of that frame has run: the first frame, drawn in main(), is surely on the
    // screen only once the frame after it has been presented too.
    return framesPresented_ >= 2;
#else
    return framesPresented_ >= 1;
#endif
}

bool SdlPlatform::StartUpLeft() const {
    return (drawing_ && !drawing_->UsesCanvas()) || (audio_ && !audio_->TriedDevice());
}

void SdlPlatform::ContinueStartUp() {
    // A piece a frame: each waits on the GPU or the sound server. A sound played before then
    // opens the device itself.
    if (drawing_ && !drawing_->UsesCanvas()) return drawing_->UseCanvas();
    if (audio_) audio_->OpenDevice();
}

double SdlPlatform::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlPlatform::Open(const SdlWindowOptions& options) {
    // Touch is read as touch; SDL's mouse copies of it would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A quiz screen may stay still for long; the machine may dim it as it likes.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The input method opens with the video and the window.
    const WithoutComposeTable withoutComposeTable;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_.Error(std::string("The window cannot open: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    // Without a display SDL falls back to drivers that show nothing; a game nobody can see
    // would run for ever, so only a driver asked for by name may be one of those.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        log_.Error("The window cannot open: there is no display");
        return false;
    }
    // Hidden until the first frame is drawn, so it never shows an empty window.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        log_.Error(std::string("The window cannot open: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    if (!CreateRenderer()) {
        log_.Error(std::string("The window cannot be drawn in: ") + SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        framePeriod_ = 1.0 / mode.refresh_rate;
    }
    drawing_ = std::make_unique<SdlRenderer>(renderer_, options.fontFile, log_);
    SDL_AddEventWatch(InvalidateOnClobber, drawing_.get());
    audio_ = std::make_unique<SdlAudio>(log_);
    return true;
}

std::optional<Vec2> SdlPlatform::ToReference(float windowX, float windowY) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return Letterbox::Fit(static_cast<float>(width), static_cast<float>(height))
        .ToReference({windowX, windowY});
}

void SdlPlatform::PollInput(InputState& input) {
    int width = 0, height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
                if (!finger && (event.button.which == SDL_TOUCH_MOUSEID ||
                                event.button.button != SDL_BUTTON_LEFT)) {
                    break;
                }
                if (finger) {
                    if (down && fingerDown_) break;
                    if (!down && (!fingerDown_ || event.tfinger.fingerId != pointerFinger_)) break;
                    fingerDown_ = down;
                    pointerFinger_ = event.tfinger.fingerId;
                }
                const auto point = finger
                                       ? ToReference(event.tfinger.x * static_cast<float>(width),
                                                     event.tfinger.y * static_cast<float>(height))
                                       : ToReference(static_cast<float>(event.button.x),
                                                     static_cast<float>(event.button.y));
                if (down) {
                    input.pointerDown = point.has_value();
                    input.pointerPressed = point.has_value();
                    if (point) input.pointerPosition = *point;
                    break;
                }
                input.pointerDown = false;
                // A release on the bars is no tap.
                if (!point) break;
                input.pointerPosition = *point;
                input.pointerReleased = true;
                // A second tap already queued is the next frame's, as it would be on a phone.
                return;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && input.pointerDown) {
                    if (auto point = ToReference(static_cast<float>(event.motion.x),
                                                 static_cast<float>(event.motion.y))) {
                        input.pointerPosition = *point;
                    }
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && event.tfinger.fingerId == pointerFinger_) {
                    if (auto point = ToReference(event.tfinger.x * static_cast<float>(width),
                                                 event.tfinger.y * static_cast<float>(height))) {
                        input.pointerPosition = *point;
                    }
                }
                break;
            case SDL_KEYDOWN:
                if (IsBackKey(event.key.keysym.sym) && !event.key.repeat) {
                    input.backPressed = true;
                    return;
                }
                if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    input.backspacePressed = true;
                    return;
                }
                break;
            case SDL_TEXTINPUT:
                input.typedText += event.text.text;
                break;
            default:
                break;
        }
    }
}

float SdlPlatform::FrameDelta() {
    return clock_.Tick(Now());
}

bool SdlPlatform::Matters(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_TEXTINPUT:
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which != SDL_TOUCH_MOUSEID &&
                   event.button.button == SDL_BUTTON_LEFT;
        case SDL_KEYDOWN:
            return IsBackKey(event.key.keysym.sym) || event.key.keysym.sym == SDLK_BACKSPACE;
        case SDL_WINDOWEVENT:
            // A new shape is a new layout, which only a frame makes.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
            return false;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Redraw();
            return false;
        default:
            return false;
    }
}

bool SdlPlatform::WaitForInput(double maxSeconds) {
    const double deadline = Now() + maxSeconds;
    bool arrived = false;
    while (!arrived) {
        SDL_Event event;
        // Looked at, not taken: the next frame's PollInput reads what matters.
        while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (Matters(event)) {
                arrived = true;
                break;
            }
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        const double remaining = deadline - Now();
        if (arrived || remaining <= 0) break;
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(remaining * 1000))));
    }
    // The time asleep is nobody's game time.
    clock_.Resume(Now());
    return arrived;
}

void SdlPlatform::Present(const DrawList& frame) {
    if (!drawing_) return;
    lastFrame_ = frame;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Only what changed is drawn and shown: nothing for a still frame.
    drawing_->ShowChanges(lastFrame_,
                          Letterbox::Fit(static_cast<float>(width), static_cast<float>(height)));
    if (++framesPresented_ == 1) {
        SDL_ShowWindow(window_);
        SDL_RendererInfo info;
        const std::string renderer = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
        log_.Info("First frame drawn " +
                  std::to_string(static_cast<int>(std::lround((Now() - openedAt_) * 1000))) +
                  " ms after start (" + renderer + " renderer)");
    }
    KeepPace();
}

void SdlPlatform::Redraw() {
    if (!drawing_) return;
    drawing_->Invalidate();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    drawing_->ShowChanges(lastFrame_,
                          Letterbox::Fit(static_cast<float>(width), static_cast<float>(height)));
}

void SdlPlatform::KeepPace() {
#ifdef __EMSCRIPTEN__
    // The browser's animation frames keep the pace, and a delay there would only spin.
    return;
#endif
    // Vsync holds frames to the display's rate; where it does not (a virtual display, a driver
    // that ignores it) this does, so an animation never spins a core.
    const double elapsed = Now() - lastPresent_;
    if (elapsed < framePeriod_) {
        SDL_Delay(static_cast<Uint32>(std::lround((framePeriod_ - elapsed) * 1000)));
    }
    lastPresent_ = Now();
}

std::optional<Texture> SdlPlatform::LoadImage(const std::filesystem::path& file) {
    return images_.Decode(file);
}

int SdlPlatform::LoadSound(const std::filesystem::path& file) {
    if (audio_) return audio_->Load(file);
    std::error_code code;
    return std::filesystem::is_regular_file(file, code) ? 0 : -1;
}

void SdlPlatform::PlaySound(int soundId, float volume) {
    if (audio_) audio_->Play(soundId, volume);
}

void SdlPlatform::OpenUrl(std::string_view url) {
    const std::string link(url);
    if (!OpensAsLink(url)) {
        log_.Error("Refused to open \"" + link + "\": only http, https and market links open");
        return;
    }
#ifdef __EMSCRIPTEN__
    OpenInNewTab(link.c_str());
#else
    if (SDL_OpenURL(link.c_str()) != 0) {
        log_.Error("The link " + link + " cannot be opened: " + SDL_GetError());
    }
#endif
}

Vec2 SdlPlatform::ScreenSize() const {
    int width = 0, height = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
