#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/ImageDecoder.h"
#include "engine/platform/Platform.h"

namespace engine {

// No window: fixed 1/60 s frames, input injected by scripts and tests, and a record of what
// was played and opened so tests can read it back.
class HeadlessPlatform : public Platform {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void PollInput(InputState& input) override;
    float FrameDelta() override { return kFrameSeconds; }
    int LoadSound(const std::filesystem::path& file) override;
    void PlaySound(int soundId, float volume) override;
    void OpenUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
    Vec2 ScreenSize() const override { return screenSize_; }
    // The screen's shape is what the camera follows (the reference pixels stay 1080 wide); the
    // engine takes a new one at its next frame.
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    std::optional<Texture> LoadImage(const std::filesystem::path& file) override {
        return imageDecoder_ ? imageDecoder_->Decode(file) : std::nullopt;
    }

    // Real pixels for pictures, from the decoder the program installs (it outlives this).
    void SetImageDecoder(ImageDecoder* decoder) { imageDecoder_ = decoder; }

    // Each queued tap is a pointer release in a frame of its own, in order.
    void QueueTap(Vec2 referencePoint) { events_.push_back({Event::Tap, referencePoint, {}}); }
    // A finger put down at `from`, moved to `to` over `steps` frames and lifted there: one
    // frame for the press, one for each step, the last of them the release.
    void QueueDrag(Vec2 from, Vec2 to, int steps = 8);
    void QueueBack() { events_.push_back({Event::Back, {}, {}}); }
    void QueueText(std::string text) { events_.push_back({Event::Text, {}, std::move(text)}); }
    void QueueBackspace() { events_.push_back({Event::Backspace, {}, {}}); }
    bool HasQueuedInput() const { return !events_.empty(); }

    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    struct PlayedSound {
        std::string name;  // the file's stem
        float volume;      // 0 for a sound started while muted
    };
    // Every sound started, in order, audible or not.
    const std::vector<PlayedSound>& PlayedSounds() const { return playedSounds_; }

private:
    struct Event {
        enum Kind { Tap, Press, Move, Release, Back, Text, Backspace } kind;
        Vec2 position;
        std::string text;
    };

    ImageDecoder* imageDecoder_ = nullptr;
    Vec2 screenSize_{1080, 1920};
    std::deque<Event> events_;
    std::vector<std::string> loadedSounds_;
    std::vector<PlayedSound> playedSounds_;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
