#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/LevelDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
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
// Authored fields: the templates "buttonPrefab", "buttonAnswerPrefab", "AreYouSurePopup",
// "WinPopup", "rateUsPopup" and "lightingHints", and the objects "nextPicsButton",
// "previousPicsButton", "nextAfterWin" and "apostropheSym". The board is built in the creation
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

    std::string word = "Don't change";
    std::string playerAnswer;
    std::vector<std::string> separedWord;
    engine::Vec3 position{0, 0, 45};
    const engine::GameObject* buttonPrefab = nullptr;
    const engine::GameObject* buttonAnswerPrefab = nullptr;
    std::vector<std::string> allLetters = std::vector<std::string>(16);
    std::vector<std::string> alphabet;
    int Xposition = 0;
    bool slashFounded = false;
    bool apostraphFounded = false;
    int positionSlash = 0;
    int positionApostraphe = 0;
    // Tiles and fields go away with the screen, or all at once on a solve: held by handle.
    std::vector<engine::Handle<engine::GameObject>> instanciedButtons;
    std::vector<engine::Handle<engine::GameObject>> instanciedAnswerFields;
    bool win = false;
    int lettersPressed = 0;
    bool lookingPicture = false;
    std::vector<std::string> playerAnswerArray;
    std::string buttonClicked;
    const engine::GameObject* AreYouSurePopup = nullptr;
    const engine::GameObject* WinPopup = nullptr;
    engine::Handle<LevelDatabase> wordDB;
    static bool isPaused;
    engine::Handle<engine::GameObject> hintsPlayerGame;
    const engine::GameObject* lightingHints = nullptr;
    static bool addHintsLog;
    bool quitHintsLog = false;
    engine::Handle<engine::GameObject> nextPicsButton;
    engine::Handle<engine::GameObject> previousPicsButton;
    engine::Handle<engine::GameObject> nextAfterWin;
    static int totalSolvedWordsGame;
    int totalWordsGame = 0;
    const engine::GameObject* rateUsPopup = nullptr;
    engine::Handle<engine::GameObject> apostropheSym;

    // Setup (PuzzleControllerSetup.cpp).
    void StartLevel();
    std::shared_ptr<engine::Texture> textureFromSprite(
        const std::shared_ptr<const engine::Sprite>& sprite);

    // Displays and the screen lock (PuzzleControllerDisplays.cpp).
    void TotalHints();

    // Navigation (PuzzleControllerNavigation.cpp).
    void NextPics();
    void PreviousPics();
    void NextLevel();
    void SoundLightUp();
    void SoundLightDown();
    void SoundLightSwitch();

    // Hints (PuzzleControllerHints.cpp).
    void GetFreeHints();

    // Rewarded video events (PuzzleControllerHints.cpp).
    void OnRewardedVideoLoaded(bool isPrecache) override;
    void OnRewardedVideoFailedToLoad() override;
    void OnRewardedVideoShowFailed() override;
    void OnRewardedVideoShown() override;
    void OnRewardedVideoFinished(double amount, const std::string& name) override;
    void OnRewardedVideoClosed(bool finished) override;
    void OnRewardedVideoExpired() override;
    void OnRewardedVideoClicked() override;

    // Interstitial events (PuzzleControllerNavigation.cpp).
    void OnInterstitialLoaded(bool isPrecache) override;
    void OnInterstitialFailedToLoad() override;
    void OnInterstitialShowFailed() override;
    void OnInterstitialShown() override;
    void OnInterstitialClosed() override;
    void OnInterstitialClicked() override;
    void OnInterstitialExpired() override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Setup.
    void TakeAuthoredFields();
    void findObjectsOfVariables();
    void setImageAndWord();
    void SepareWord();
    void CombineLetters();
    void ArraySpaceFilling();
    void InstanciateButtons();
    void veryLongWordCheck();
    // Whether the current level and picture name a title; the board is empty otherwise.
    bool HasTitle() const;
    // Tiles and fields were laid out: a title that fits and was found.
    bool HasBoard() const { return !separedWord.empty() && TitleLength() <= kPoolSize; }
    bool PictureSolved() const;

    // Answer fields (PuzzleControllerAnswerFields.cpp).
    void AnswerFields();

    // Taps (PuzzleControllerTaps.cpp).
    void ClicDetections();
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
    engine::GameObject* TileInPoolWith(const std::string& letter) const;
    engine::GameObject* LastFilledField() const;

    // Answer check (PuzzleControllerAnswerCheck.cpp).
    void ChecksWinOrLose();
    void Win();
    void OpenRateUsPopup();
    void CompleteLevel();

    // Hints.
    void HintAddOneLetter();
    void HintSolvePics();
    void HintClearField();
    void ShowHintsLogs();
    void Flash(float z);

    // Displays.
    void TotalProgress();
    void HideObjects();
    void ShowObjects();

    // Shared small steps.
    static void PlaySound(const std::string& name);
    // The child "Letter" of a tile or field, whose text is its letter.
    static engine::TextMesh* LetterOf(const engine::GameObject* object);
    static std::string LetterText(const engine::GameObject* object);
    // The text of an object's world text mesh, if it has one.
    static void SetText(engine::GameObject* object, const std::string& text);
    static engine::BoxCollider2D* ColliderOf(const engine::GameObject* object);
    static bool IsSeparator(const std::string& character);
    int TitleLength() const { return static_cast<int>(separedWord.size()); }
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
    // The interface texts of the current level, or the built-in ones without a level.
    const TextTable& Texts() const;
    int HintBalance() const;
    void SetHintBalance(int balance) const;
    void Log(std::string_view line) const;
    void LogError(std::string_view line) const;
};

}  // namespace stillframe
