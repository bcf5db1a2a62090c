#pragma once

namespace stillframe {

// The game's screens by their index in content/screens.json. The layouts' "ChangeScreen.Load"
// buttons carry the same numbers as plain integers: that is content and stays as authored.
enum class Screen { MainMenu = 0, LevelSelect = 1, PictureSelect = 2, Puzzle = 3 };

// The index the engine loads a screen by.
constexpr int ScreenIndex(Screen screen) {
    return static_cast<int>(screen);
}

}  // namespace stillframe
