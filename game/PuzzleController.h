#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameSession.h"
#include "data/HintBalance.h"
#include "data/LevelDatabase.h"
#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Sprite.h"
#include "services/AdvertisingSdk.h"

namespace engine {
class BoxCollider2D;
class TextMesh;
}  // namespace engine

namespace stillframe {

// The puzzle screen: builds the board of the current title when it is created, turns each tap
// on a world object into a move by the object's name, judges the answer row, spends and earns
// hints, and moves between pictures. It is split by concern over PuzzleController*.cpp.
//
// Authored fields: the templates "letterTile", "answerField", "confirmPopup", "winPopup",
// "rateUsPopup" and "hintsFlash", and the objects "nextPictureButton", "previousPictureButton",
// "nextAfterWin" and "apostropheMark". The board is built in the creation
// hook and looks the screen's objects up by path, so the controller's object comes after
// "Canvas" in the layout.
class PuzzleController : public engine::BehaviourOf<PuzzleController>,
                         public RewardedVideoListener,
                         public InterstitialListener {
public:
    static constexpr std::string_view kTypeName = "PuzzleController";
    static const engine::BehaviourClass& Class();

    // The title's marks: "/" breaks the answer row, the backtick stands for an apostrophe.
    static constexpr std::string_view kSlash = "/";
    static constexpr std::string_view kSpace = " ";
    static constexpr std::string_view kApostrophe = "`";
    static constexpr int kPoolSize = 24;

    // The title shown, as authored (with its marks), and one entry per character.
    const std::string& Title() const { return title_; }
    const std::vector<std::string>& TitleCharacters() const { return titleCharacters_; }
    // The 24 letter tiles by pool slot, and the answer field of each title character (empty
    // for a space or "/").
    const std::vector<engine::Handle<engine::GameObject>>& LetterTiles() const {
        return letterTiles_;
    }
    const std::vector<engine::Handle<engine::GameObject>>& AnswerFields() const {
        return answerFields_;
    }
    // The title was spelled on this board.
    bool Solved() const { return solved_; }
    // The first tile still in the pool (shown, not yet tapped) that carries `letter`, or null;
    // the keyboard plays it, and so do the bots and benchmarks that play as a player would.
    engine::GameObject* TileInPoolWith(const std::string& letter) const;
    // The letter a tile or field shows, empty when it has none.
    static std::string LetterText(const engine::GameObject* object);

    // Setup (PuzzleControllerSetup.cpp).
    void BuildBoard();
    std::shared_ptr<engine::Texture> TextureFromSprite(
        const std::shared_ptr<const engine::Sprite>& sprite);

    // Displays and the screen lock (PuzzleControllerDisplays.cpp).
    void ShowHintBalance();
    void ShowHintCosts();

    // Navigation (PuzzleControllerNavigation.cpp).
    void NextPicture();
    void PreviousPicture();
    void NextLevel();
    void SoundLightUp();
    void SoundLightDown();
    void SoundLightSwitch();

    // Hints (PuzzleControllerHints.cpp).
    void GetFreeHints();

    // A finished rewarded video's reward (PuzzleControllerHints.cpp); the other ad events only
    // log.
    void OnRewardedVideoFinished(double amount, const std::string& name) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Setup.
    void TakeAuthoredFields();
    void FindScreenObjects();
    void ShowPictureAndTitle();
    void FillLetterPool();
    // Puts a title character in a free pool slot drawn at random.
    void PlaceInFreeSlot(const std::string& character);
    void FillEmptySlots();
    void MakeLetterTiles();
    void FindTitleMarks();
    // Whether the current level and picture name a title; the board is empty otherwise.
    bool HasTitle() const;
    // Tiles and fields were laid out: a title that fits and was found.
    bool HasBoard() const { return !titleCharacters_.empty() && TitleLength() <= kPoolSize; }
    bool PictureSolved() const;

    // Answer fields (PuzzleControllerAnswerFields.cpp).
    void MakeAnswerFields();
    void ShowApostrophe(engine::GameObject& field, bool first);

    // Taps (PuzzleControllerTaps.cpp).
    void DispatchTaps();
    void LetterTileTap(engine::GameObject& tile);
    void AnswerFieldTap(engine::GameObject& field);
    void AskForHint(const std::string& hintName);
    void ConfirmHint();
    void CancelHint();
    void WatchVideoForHints();
    void LookAtPicture();
    void ContinueAfterLevel();
    void ContinueAfterGame();
    void Rate();
    void DeclineRate();

    // Keyboard play (PuzzleControllerKeyboard.cpp).
    void KeyboardPlay();
    engine::GameObject* LastFilledField() const;

    // Answer check (PuzzleControllerAnswerCheck.cpp).
    void CheckAnswer();
    void Win();
    void OpenRateUsPopup();
    void CompleteLevel();

    // Hints.
    void RevealLetter();
    void SolveTitle();
    void ClearFields();
    void ShowHintFlashes();
    void Flash(float z);

    // Displays.
    // Counts the solved titles once, at setup, for the rate-us milestones, and shows them.
    void CountOverallProgress();
    // Shows the overall count as it stands now; the milestones keep the setup's count.
    void ShowOverallProgress(int solved);
    // The level-complete popup's picture: the level's preview.
    void ShowLevelPreview(engine::GameObject* image);
    void LockControls();
    void UnlockControls();

    // Shared small steps.
    static void PlaySound(const std::string& name);
    // The run's values that outlive this screen: the picture shown and the puzzle's own.
    static CurrentSelection& Selection() { return GameSession::Current().Selection(); }
    static PuzzleRunState& RunState() { return GameSession::Current().Puzzle(); }
    // The run's ad SDK; a run without one shows no ads.
    static AdvertisingSdk* Advertising() { return GameSession::Current().Find<AdvertisingSdk>(); }
    // The child "Letter" of a tile or field, whose text is its letter.
    static engine::TextMesh* LetterOf(const engine::GameObject* object);
    // The text of an object's world text mesh, if it has one.
    static void SetText(engine::GameObject* object, const std::string& text);
    static engine::BoxCollider2D* ColliderOf(const engine::GameObject* object);
    static bool IsSeparator(const std::string& character);
    int TitleLength() const { return static_cast<int>(titleCharacters_.size()); }
    engine::GameObject* Tile(int slot) const;
    engine::GameObject* Field(int index) const;
    engine::GameObject* Find(std::string_view path) const;
    void SetActive(std::string_view path, bool active) const;
    void SetInteractable(std::string_view path, bool interactable) const;
    void SetColliderEnabled(std::string_view path, bool enabled) const;
    void SetFieldCollidersEnabled(bool enabled) const;
    engine::GameObject* MakeCopy(const engine::GameObject* original, engine::Vec3 at);
    void DestroyByName(std::string_view name) const;
    std::string LevelName() const;
    HintBalance Balance() const;
    void Log(std::string_view line) const;
    void LogError(std::string_view line) const;

    std::string title_;
    std::vector<std::string> titleCharacters_;
    const engine::GameObject* letterTileTemplate_ = nullptr;
    const engine::GameObject* answerFieldTemplate_ = nullptr;
    const engine::GameObject* confirmPopupTemplate_ = nullptr;
    const engine::GameObject* winPopupTemplate_ = nullptr;
    const engine::GameObject* rateUsPopupTemplate_ = nullptr;
    const engine::GameObject* hintsFlashTemplate_ = nullptr;
    // The letters of the pool by slot: the title's characters, then fillers.
    std::vector<std::string> poolLetters_;
    std::vector<std::string> fillerAlphabet_;
    bool hasLineBreak_ = false;
    int lineBreakIndex_ = 0;
    bool hasApostrophe_ = false;
    int apostropheIndex_ = 0;
    // Tiles and fields go away with the screen, or all at once on a solve: held by handle.
    std::vector<engine::Handle<engine::GameObject>> letterTiles_;
    std::vector<engine::Handle<engine::GameObject>> answerFields_;
    bool solved_ = false;
    // Filled fields, with the title's spaces, line break and apostrophe marks counted in as
    // filled.
    int filledCount_ = 0;
    bool pictureEnlarged_ = false;
    // The hint control whose confirm popup is open.
    std::string askedHint_;
    engine::Handle<LevelDatabase> level_;
    engine::Handle<engine::GameObject> balanceText_;
    bool flashSpentHints_ = false;
    engine::Handle<engine::GameObject> nextPictureButton_;
    engine::Handle<engine::GameObject> previousPictureButton_;
    engine::Handle<engine::GameObject> nextAfterWin_;
    engine::Handle<engine::GameObject> apostropheMark_;
    int titlesInGame_ = 0;
};

}  // namespace stillframe
