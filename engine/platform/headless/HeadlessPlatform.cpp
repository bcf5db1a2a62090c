#include "engine/platform/headless/HeadlessPlatform.h"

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
