#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class HeadlessPlatform;
}  // namespace engine

namespace stillframe {

class PuzzleController;

// `stillframe --headless --autoplay`: a bot that plays the whole game through taps, as a player
// who knows every answer would: it accepts the consent popup, opens the first open level with
// unsolved titles, an unsolved picture, spells the title tile by tile, dismisses the rate-us and
// win popups and the full-screen ads through their buttons, and goes on until every title is
// solved. It reads the
// screen (and the controller's title, for the letters) but only ever taps, so it resumes from
// whatever the store holds: the kill test relies on that.
class Autoplay {
public:
    // Moves without a new solve before the bot gives up: a title takes at most 24 letters and a
    // handful of screens.
    static constexpr int kMovesWithoutProgress = 400;
    // Frames a screen gets to settle (clips, slides) before the next tap.
    static constexpr int kSettleFrames = 180;
    // Game time a settling frame stands for, in frames: a quarter of a second.
    static constexpr float kSettleTimeScale = 15;
    // Frames a scroll of the level select takes: half its height a second.
    static constexpr int kScrollSteps = 60;

    Autoplay(engine::Engine& engine, engine::HeadlessPlatform& platform);

    // 0 once every title is solved, with puzzles per second on the output; 1 when the game
    // cannot be played on (why, on the error log).
    int Run();

private:
    // One move on the current screen: "" when it tapped something, else why it cannot.
    std::string Move();
    std::string MoveOnMainMenu();
    std::string MoveOnLevelSelect();
    std::string MoveOnPictureSelect();
    std::string MoveOnPuzzle();
    // A tap on the title's next empty field's letter; `letter` is set when it was one.
    std::string SpellNext(const PuzzleController& controller, bool& letter);
    // Dismisses the popup on top of the puzzle through its button, if one is open.
    bool DismissPopup();

    // A tap where a player would touch the object, and the frame that takes it.
    std::string Tap(const engine::GameObject* object);
    std::string Tap(const std::string& path);
    // Runs frames until nothing moves, at most kSettleFrames.
    void Settle();
    int SolvedTitles() const;
    int AllTitles() const;
    int Fail(const std::string& why) const;

    engine::Engine& engine_;
    engine::HeadlessPlatform& platform_;
};

}  // namespace stillframe
