#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace engine {

void HeadlessPlatform::PollInput(InputState& input) {
    // One event a frame, like a player who cannot tap twice within 1/60 s.
    if (events_.empty()) return;
    Event event = std::move(events_.front());
    events_.pop_front();
    switch (event.kind) {
        case Event::Tap:
            input.pointerReleased = true;
            input.pointerPosition = event.position;
            break;
        case Event::Press:
            input.pointerPressed = true;
            input.pointerDown = true;
            input.pointerPosition = event.position;
            break;
        case Event::Move:
            input.pointerPosition = event.position;
            break;
        case Event::Release:
            input.pointerDown = false;
            input.pointerReleased = true;
            input.pointerPosition = event.position;
            break;
        case Event::Back:
            input.backPressed = true;
            break;
        case Event::Text:
            input.typedText = std::move(event.text);
            break;
        case Event::Backspace:
            input.backspacePressed = true;
            break;
    }
}

void HeadlessPlatform::QueueDrag(Vec2 from, Vec2 to, int steps) {
    steps = std::max(steps, 1);
    events_.push_back({Event::Press, from, {}});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        events_.push_back({i == steps ? Event::Release : Event::Move, at, {}});
    }
}

int HeadlessPlatform::LoadSound(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) return -1;
    loadedSounds_.push_back(file.stem().string());
    return static_cast<int>(loadedSounds_.size()) - 1;
}

void HeadlessPlatform::PlaySound(int soundId, float volume) {
    if (soundId < 0 || soundId >= static_cast<int>(loadedSounds_.size())) return;
    playedSounds_.push_back({loadedSounds_[static_cast<size_t>(soundId)], volume});
}

}  // namespace engine
