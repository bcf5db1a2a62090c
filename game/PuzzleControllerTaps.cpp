/*
 * Turns each frame's input into play. Update finds the object under a tap and picks a handler by
 * its name, then lets the keyboard act, then shows hint flashes and the balance. Tiles and fields
 * trade letters while filledCount_ follows, and a tile's collider tells whether it is free or in
 * use. Hints go through a popup: AskForHint remembers the request in askedHint_, and ConfirmHint
 * carries it out. Popups lock the controls when they open, so each handler that closes one has to
 * unlock them again.
 */
#include "data/Keys.h"
#include "engine/core/Animation.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "lang/TextLookup.h"
#include "screens/Links.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

// The pointer's world point is taken this far before the camera.
constexpr float kTapDepth = 10;
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr engine::Vec3 kReturnedTileGrowth{0.6f, 0.6f, 0.7f};

bool Contains(const std::string& name, std::string_view part) {
    return name.find(part) != std::string::npos;
}

// Only the presence of the key counts, not the value stored under it.
bool HasConsent() {
    return engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted);
}

}  // namespace

void PuzzleController::Update() {
    // The engine's world query already keeps a popup's taps inside it; typing while one is up
    // would fill the board behind it.
    DispatchTaps();
    if (!engine::Engine::Current().InputCaught()) KeyboardPlay();
    // Comes after the taps, so a hint spent in this frame also flashes in this frame. The balance
    // is refreshed each frame because it can change without a tap here, as when a rewarded video
    // finishes.
    ShowHintFlashes();
    ShowHintBalance();
}

void PuzzleController::DispatchTaps() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::InputState& input = engine.Input();
    if (!input.Tapped()) return;
    const engine::Vec3 world = engine.GetCamera().ScreenToWorld(input.pointerPosition, kTapDepth);
    engine::BoxCollider2D* hit = engine.WorldColliderAt({world.x, world.y});
    if (!hit) return;
    engine::GameObject& tapped = hit->Object();
    // Copied: the handlers below may destroy the tapped object.
    const std::string name = tapped.Name();

    // The first match wins. Tiles and fields are matched by part of the name, since a tile is
    // called something like "A_buttonLetter"; a name that matches nothing is ignored.
    if (Contains(name, "buttonLetter")) {
        LetterTileTap(tapped);
    } else if (Contains(name, "fieldAnswer")) {
        AnswerFieldTap(tapped);
    } else if (name == PuzzlePaths::kConfirmYesButton) {
        ConfirmHint();
    } else if (name == PuzzlePaths::kConfirmNoButton) {
        CancelHint();
    } else if (Contains(name, PuzzlePaths::kContinueAfterLevelButton)) {
        ContinueAfterLevel();
    } else if (Contains(name, "AdHintsButton")) {
        WatchVideoForHints();
    } else if (Contains(name, PuzzlePaths::kContinueAfterGameButton)) {
        ContinueAfterGame();
    } else if (name == "Picture") {
        LookAtPicture();
    } else if (name == "HintSolvePics" || name == "HintAddOneLetter") {
        // The name itself is the request: AskForHint and ConfirmHint compare it with these same
        // strings, so they have to change together.
        AskForHint(name);
    } else if (name == "HintClearField") {
        PlaySound(Sounds::kLightUp);
        ClearFields();
    } else if (name == "RateButton") {
        Rate();
    } else if (name == PuzzlePaths::kDeclineRateButton) {
        DeclineRate();
    }
}

// Fills the first empty field from the left, passing over separators. With every field full the
// loop changes nothing and the tile stays free.
void PuzzleController::LetterTileTap(engine::GameObject& tile) {
    PlaySound(Sounds::kButtonLetter);
    if (solved_) return;
    for (int i = 0; i < TitleLength(); ++i) {
        if (IsSeparator(titleCharacters_[static_cast<size_t>(i)])) continue;
        engine::GameObject* field = Field(i);
        engine::TextMesh* fieldLetter = LetterOf(field);
        if (!fieldLetter || !fieldLetter->text.empty()) continue;
        if (auto* animation = tile.GetComponent<engine::Animation>()) animation->Play("FadeOut");
        fieldLetter->text = LetterText(&tile);
        // The collider is the tile's state: enabled means free, disabled but shown means its
        // letter is in a field, and hidden means a hint removed it. AnswerFieldTap and ClearFields
        // look for the middle state when they hand letters back.
        if (engine::BoxCollider2D* collider = ColliderOf(&tile)) collider->SetEnabled(false);
        ++filledCount_;
        break;
    }
    CheckAnswer();
}

void PuzzleController::AnswerFieldTap(engine::GameObject& field) {
    PlaySound(Sounds::kButtonLetter);
    if (solved_) return;
    engine::TextMesh* fieldLetter = LetterOf(&field);
    if (!fieldLetter || fieldLetter->text.empty()) return;
    // Finds a used tile by its letter, not by which tile filled the field. If two "A" tiles are in
    // use, the one lower in the pool comes back, which makes no difference to the title. Clearing
    // the field ends the loop, so one tap returns one tile.
    for (int j = 0; j < kPoolSize && !fieldLetter->text.empty(); ++j) {
        engine::GameObject* tile = Tile(j);
        engine::BoxCollider2D* collider = ColliderOf(tile);
        // A tile removed by show one letter is hidden: handing it back would leave the letter
        // unseen and its collider live, so only shown tiles count as used.
        if (!collider || collider->Enabled() || !tile->ActiveSelf()) continue;
        if (LetterText(tile) != fieldLetter->text) continue;
        if (auto* animation = tile->GetComponent<engine::Animation>()) animation->Play("FadeIn");
        fieldLetter->text.clear();
        engine::Vec3& scale = tile->transform.localScale;
        scale = scale + kReturnedTileGrowth;
        collider->SetEnabled(true);
        if (auto* sprite = tile->GetComponent<engine::SpriteRenderer>())
            sprite->color = kOpaqueWhite;
        if (engine::TextMesh* letter = LetterOf(tile)) letter->color = kOpaqueWhite;
        // Balances the increment in LetterTileTap; the count must match the filled fields, as
        // RevealLetter stops once it reaches the title's length.
        --filledCount_;
    }
}

void PuzzleController::AskForHint(const std::string& hintName) {
    PlaySound(Sounds::kLightUp);
    if (solved_ || !confirmPopupTemplate_) return;
    engine::GameObject* popup =
        MakeCopy(confirmPopupTemplate_, confirmPopupTemplate_->transform.localPosition);
    LockControls();
    const LevelDatabase* database = level_.Get();
    const bool solveAll = hintName == "HintSolvePics";
    // Without a database the cost shown is 0, but nothing comes of it: RevealLetter and SolveTitle
    // both return when there is no level.
    const int cost = !database  ? 0
                     : solveAll ? database->SolveTitleCost()
                                : database->RevealLetterCost();
    engine::GameObject* question = popup->FindChild("QuestionText");
    // A balance equal to the cost is enough: with a cost of 3, a balance of 2 gets the video offer
    // and 3 gets the question. Nothing is set aside here; the balance is checked again when the
    // hint is carried out.
    if (Balance().Get() < cost) {
        SetText(question, Localized(Text::NotEnoughHints));
        if (engine::GameObject* yes = popup->FindChild(PuzzlePaths::kConfirmYesButton)) {
            // Without this button the player can only decline or take the offer, so a hint that
            // cannot be paid for is not confirmed.
            engine::Engine::Current().GetScene().Destroy(*yes);
        }
        if (engine::GameObject* offer = popup->FindChild("AdHints")) {
            offer->SetActive(true);
            SetText(offer->FindChild("AdHintsText"),
                    Localized(HasConsent() ? Text::WatchVideoForOneHint : Text::VideosNeedConsent));
            SetText(offer->FindChild("Ads"), Localized(Text::Advertising));
        }
    } else {
        SetText(question, Localized(solveAll ? Text::SolveAllLetters : Text::ShowOneLetter) +
                              "\n(-" + std::to_string(cost) + " " + Localized(Text::Hints) + ")");
    }
    // Kept until the next question replaces it, so ConfirmHint reads the request of the latest
    // popup.
    askedHint_ = hintName;
}

void PuzzleController::ConfirmHint() {
    PlaySound(Sounds::kLightUp);
    if (askedHint_ == "HintSolvePics") {
        SolveTitle();
        UnlockControls();
        DestroyByName(PuzzlePaths::kConfirmPopupCopy);
    } else if (askedHint_ == "HintAddOneLetter") {
        RevealLetter();
        UnlockControls();
        DestroyByName(PuzzlePaths::kConfirmPopupCopy);
    }
    // SolveTitle only writes the letters and takes the payment, so this call is what notices the
    // finished title. RevealLetter has already made its own check by now.
    CheckAnswer();
}

void PuzzleController::CancelHint() {
    PlaySound(Sounds::kLightUp);
    UnlockControls();
    DestroyByName(PuzzlePaths::kConfirmPopupCopy);
}

void PuzzleController::WatchVideoForHints() {
    AdvertisingSdk* ads = Advertising();
    if (!HasConsent()) {
        // The offer said videos need the consent; its tap shows what consenting means.
        Links::OpenPrivacyPolicy();
    } else if (ads && ads->IsLoaded(AdType::RewardedVideo)) {
        ads->Show(AdType::RewardedVideo);
    }
    // The popup closes whichever way the tap went, also when no video is loaded. No hint is
    // credited here; that happens in OnRewardedVideoFinished.
    UnlockControls();
    DestroyByName(PuzzlePaths::kConfirmPopupCopy);
}

void PuzzleController::LookAtPicture() {
    PlaySound(Sounds::kLightUp);
    engine::GameObject* picture = Find(PuzzlePaths::kPicture);
    auto* animation = picture ? picture->GetComponent<engine::Animation>() : nullptr;
    // The flag flips even when there is no animation to play, so the two states keep alternating
    // with each tap.
    if (pictureEnlarged_) {
        if (animation) animation->Play("ClosePics");
        pictureEnlarged_ = false;
    } else {
        if (animation) animation->Play("LookPics");
        pictureEnlarged_ = true;
    }
}

void PuzzleController::ContinueAfterLevel() {
    PlaySound(Sounds::kLightUp);
    SetInteractable(PuzzlePaths::kNextButton, true);
    UnlockControls();
    SetFieldCollidersEnabled(true);
    // Must come before the copy below: the game's popup is made from the same template, and
    // ContinueAfterGame removes it by this same name, so a later call would take the new popup
    // away.
    DestroyByName(PuzzlePaths::kWinPopupCopy);
    // Goes on only for the game's last title: with 300 titles, a solved count of 299 passes and
    // 298 returns with the controls already released.
    if (titlesInGame_ != RunState().solvedTitlesInGame + 1 || !winPopupTemplate_) return;

    // Written before the popup appears, so the win is kept even if the player leaves without
    // closing it.
    engine::Engine::Current().Store().SetInt(Keys::kGameWon, 1);
    // Takes back what the start of this method released, because another popup is about to cover
    // the board.
    SetInteractable(PuzzlePaths::kNextButton, false);
    LockControls();
    SetFieldCollidersEnabled(false);
    engine::GameObject* popup =
        MakeCopy(winPopupTemplate_, winPopupTemplate_->transform.localPosition);
    SetText(popup->FindChild(PuzzlePaths::kWinHeading), Localized(Text::Congratulations));
    if (engine::GameObject* line = popup->FindChild("WinGameText")) {
        line->SetActive(true);
        SetText(line, Localized(Text::YouWinGame));
    }
    for (const std::string_view child :
         {std::string_view("WinGameImage"), PuzzlePaths::kContinueAfterGameButton}) {
        if (engine::GameObject* object = popup->FindChild(child)) object->SetActive(true);
    }
    RunState().winPopupOpen = true;
}

void PuzzleController::ContinueAfterGame() {
    PlaySound(Sounds::kLightUp);
    SetInteractable(PuzzlePaths::kNextButton, true);
    UnlockControls();
    SetFieldCollidersEnabled(true);
    DestroyByName(PuzzlePaths::kWinPopupCopy);
}

void PuzzleController::Rate() {
    PlaySound(Sounds::kLightUp);
    engine::Engine& engine = engine::Engine::Current();
    // The same store page as the main menu's rate action; without an identifier there is none.
    const std::string link = Links::StoreApp(GameSession::Current().Settings().applicationId);
    if (!link.empty()) engine.OpenUrl(link);
    // Set even when there was no link to open: the tap on the button is what counts as having
    // rated. DeclineRate closes the popup without writing this key.
    engine.Store().SetInt(Keys::kRated, 1);
    DestroyByName(PuzzlePaths::kRatePopupCopy);
    UnlockControls();
    SetInteractable(PuzzlePaths::kNextButton, true);
}

void PuzzleController::DeclineRate() {
    PlaySound(Sounds::kLightDown);
    DestroyByName(PuzzlePaths::kRatePopupCopy);
    UnlockControls();
    SetInteractable(PuzzlePaths::kNextButton, true);
}

}  // namespace stillframe
