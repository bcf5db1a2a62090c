#pragma once

// A puzzle run whose screen is drawn offscreen exactly as the window and screenshots draw it,
// with pictures decoded by the game's own decoder.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DrawListBuilder.h"
#include "engine/platform/sdl/SdlImages.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "tests/game/PuzzleTestSupport.h"

namespace stillframe::puzzle_test {

class DrawnPuzzleTest : public PuzzleTest {
protected:
    DrawnPuzzleTest() { platform.SetImageDecoder(&images); }
    ~DrawnPuzzleTest() override {
        Stop();
        platform.SetImageDecoder(nullptr);
    }

    // The screen as it is now, drawn offscreen.
    engine::DrawList Draw() {
        engine::DrawList frame =
            engine::DrawListBuilder().Build(game->GetScene(), game->GetCamera());
        offscreen.Draw(frame);
        return frame;
    }
    // The drawn item that shows the image of that name.
    static std::optional<engine::DrawItem> Showing(const engine::DrawList& frame,
                                                   const std::string& image) {
        for (const engine::DrawItem& item : frame.items) {
            if (item.texture && item.texture->Name() == image) return item;
        }
        return std::nullopt;
    }
    uint32_t PixelAt(float x, float y) const {
        return offscreen.PixelAt(static_cast<int>(x), static_cast<int>(y));
    }

    engine::SdlImages images{&log};
    engine::SdlOffscreen offscreen{log};
};

}  // namespace stillframe::puzzle_test
