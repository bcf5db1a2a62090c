#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/platform/DrawList.h"
#include "engine/platform/Input.h"

namespace engine {

// Everything the engine needs from the machine: input, a clock, drawing, sound, links.
// A backend is chosen once at start (a window, or headless).
class Platform {
public:
    virtual ~Platform() = default;

    // Fills this frame's input (after InputState::BeginFrame).
    virtual void PollInput(InputState& input) = 0;
    // Game seconds that the coming frame advances by.
    virtual float FrameDelta() = 0;
    // Sleeps until input arrives or the time is up; true when something arrived that a frame
    // should see. A backend without a window returns true at once.
    virtual bool WaitForInput(double /*maxSeconds*/) { return true; }
    // The player closed the window (or the system asked the game to end).
    virtual bool CloseRequested() const { return false; }
    // Whether frames are shown at all (a headless run draws only on request).
    virtual bool Draws() const { return false; }
    virtual void Present(const DrawList& /*frame*/) {}
    // Whether the first frame presented is surely on the screen by now.
    virtual bool FirstFrameShown() const { return true; }
    // The platform's own start-up that the first frame did without, such as opening the sound
    // device: whether any of it is left, and one piece of it (the engine's, once a frame).
    virtual bool StartUpLeft() const { return false; }
    virtual void ContinueStartUp() {}

    // Decoded RGBA pixels, or nothing when the file cannot be read as an image.
    virtual std::optional<Texture> LoadImage(const std::filesystem::path& /*file*/) {
        return std::nullopt;
    }
    // A sound ready to play by its id, or -1 when the file cannot be read.
    virtual int LoadSound(const std::filesystem::path& file) = 0;
    // One-shot: sounds overlap; volume 0..1.
    virtual void PlaySound(int soundId, float volume) = 0;

    virtual void OpenUrl(std::string_view url) = 0;
    // The drawable area in pixels.
    virtual Vec2 ScreenSize() const = 0;
};

}  // namespace engine
