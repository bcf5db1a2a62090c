#include "data/GameSettings.h"
#include "data/Keys.h"
#include "engine/core/Animation.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "lang/TextLookup.h"
#include "screens/Links.h"

namespace stillframe {

namespace {

// The pointer's world point is taken this far before the camera.
constexpr float kTapDepth = 10;
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr engine::Vec3 kReturnedTileGrowth{0.6f, 0.6f, 0.7f};

bool Contains(const std::string& name, std::string_view part) {
    return name.find(part) != std::string::npos;
}

}  // namespace

void PuzzleController::Update() {
    // The world's hit test and the keys know nothing of the interface: a full-screen ad, drawn
    // over everything, would otherwise let taps and typing through to the board below.
    if (!AdvertisingSdk::Instance().IsShowingFullScreen()) {
        DispatchTaps();
        KeyboardPlay();
    }
    ShowHintFlashes();
    ShowHintBalance();
}

void PuzzleController::DispatchTaps() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::InputState& input = engine.Input();
    if (!input.Tapped()) return;
    const engine::Vec3 world = engine.GetCamera().ScreenToWorld(input.pointerPosition, kTapDepth);
    engine::BoxCollider2D* hit = engine.GetScene().OverlapPoint({world.x, world.y});
    if (!hit) return;
    engine::GameObject& tapped = hit->Object();
    // Copied: the handlers below may destroy the tapped object.
    const std::string name = tapped.Name();

    if (Contains(name, "buttonLetter")) {
        LetterTileTap(tapped);
    } else if (Contains(name, "fieldAnswer")) {
        AnswerFieldTap(tapped);
    } else if (name == "YesButton") {
        ConfirmHint();
    } else if (name == "NoButton") {
        CancelHint();
    } else if (Contains(name, "ContinueLevelWinButton")) {
        ContinueAfterLevel();
    } else if (Contains(name, "AdHintsButton")) {
        WatchVideoForHints();
    } else if (Contains(name, "ContinueGameWinButton")) {
        ContinueAfterGame();
    } else if (name == "Picture") {
        LookAtPicture();
    } else if (name == "HintSolvePics" || name == "HintAddOneLetter") {
        AskForHint(name);
    } else if (name == "HintClearField") {
        PlaySound("Light Up");
        ClearFields();
    } else if (name == "RateButton") {
        Rate();
    } else if (name == "NoRateButton") {
        DeclineRate();
    }
}

void PuzzleController::LetterTileTap(engine::GameObject& tile) {
    PlaySound("Button Letter");
    if (solved_) return;
    for (int i = 0; i < TitleLength(); ++i) {
        if (IsSeparator(titleCharacters_[static_cast<size_t>(i)])) continue;
        engine::GameObject* field = Field(i);
        engine::TextMesh* fieldLetter = LetterOf(field);
        if (!fieldLetter || !fieldLetter->text.empty()) continue;
        if (auto* animation = tile.GetComponent<engine::Animation>()) animation->Play("FadeOut");
        fieldLetter->text = LetterText(&tile);
        if (engine::BoxCollider2D* collider = ColliderOf(&tile)) collider->SetEnabled(false);
        ++filledCount_;
        break;
    }
    CheckAnswer();
}

void PuzzleController::AnswerFieldTap(engine::GameObject& field) {
    PlaySound("Button Letter");
    if (solved_) return;
    engine::TextMesh* fieldLetter = LetterOf(&field);
    if (!fieldLetter || fieldLetter->text.empty()) return;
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
        --filledCount_;
    }
}

void PuzzleController::AskForHint(const std::string& hintName) {
    PlaySound("Light Up");
    if (solved_ || !confirmPopupTemplate_) return;
    engine::GameObject* popup =
        MakeCopy(confirmPopupTemplate_, confirmPopupTemplate_->transform.localPosition);
    LockControls();
    const LevelDatabase* database = level_.Get();
    const bool solveAll = hintName == "HintSolvePics";
    const int cost = !database  ? 0
                     : solveAll ? database->SolveTitleCost()
                                : database->RevealLetterCost();
    const TextTable& texts = Texts();
    engine::GameObject* question = popup->FindChild("QuestionText");
    if (HintBalance() < cost) {
        SetText(question, Text(texts, 13));
        if (engine::GameObject* yes = popup->FindChild("YesButton")) {
            engine::Engine::Current().GetScene().Destroy(*yes);
        }
        if (engine::GameObject* offer = popup->FindChild("AdHints")) {
            offer->SetActive(true);
            SetText(offer->FindChild("AdHintsText"), Text(texts, 23));
            SetText(offer->FindChild("Ads"), Text(texts, 30));
        }
    } else {
        SetText(question, Text(texts, solveAll ? 11 : 10) + "\n(-" + std::to_string(cost) + " " +
                              Text(texts, 12) + ")");
    }
    askedHint_ = hintName;
}

void PuzzleController::ConfirmHint() {
    PlaySound("Light Up");
    if (askedHint_ == "HintSolvePics") {
        SolveTitle();
        UnlockControls();
        DestroyByName("AreYouSurePopup(Clone)");
    } else if (askedHint_ == "HintAddOneLetter") {
        RevealLetter();
        UnlockControls();
        DestroyByName("AreYouSurePopup(Clone)");
    }
    CheckAnswer();
}

void PuzzleController::CancelHint() {
    PlaySound("Light Up");
    UnlockControls();
    DestroyByName("AreYouSurePopup(Clone)");
}

void PuzzleController::WatchVideoForHints() {
    AdvertisingSdk& ads = AdvertisingSdk::Instance();
    if (ads.IsLoaded(AdType::RewardedVideo)) ads.Show(AdType::RewardedVideo);
    UnlockControls();
    DestroyByName("AreYouSurePopup(Clone)");
}

void PuzzleController::LookAtPicture() {
    PlaySound("Light Up");
    engine::GameObject* picture = Find("Canvas/PicsImage/Picture");
    auto* animation = picture ? picture->GetComponent<engine::Animation>() : nullptr;
    if (pictureEnlarged_) {
        if (animation) animation->Play("ClosePics");
        pictureEnlarged_ = false;
    } else {
        if (animation) animation->Play("LookPics");
        pictureEnlarged_ = true;
    }
}

void PuzzleController::ContinueAfterLevel() {
    PlaySound("Light Up");
    SetInteractable("Canvas/ButtonNext", true);
    UnlockControls();
    SetFieldCollidersEnabled(true);
    DestroyByName("WinPopup(Clone)");
    if (titlesInGame_ != solvedTitlesInGame + 1 || !winPopupTemplate_) return;

    engine::Engine::Current().Store().SetInt(Keys::kGameWon, 1);
    SetInteractable("Canvas/ButtonNext", false);
    LockControls();
    SetFieldCollidersEnabled(false);
    engine::GameObject* popup =
        MakeCopy(winPopupTemplate_, winPopupTemplate_->transform.localPosition);
    const TextTable& texts = Texts();
    SetText(popup->FindChild("CongradulationsText"), Text(texts, 16));
    if (engine::GameObject* line = popup->FindChild("WinGameText")) {
        line->SetActive(true);
        SetText(line, Text(texts, 18));
    }
    for (const char* child : {"WinGameImage", "ContinueGameWinButton"}) {
        if (engine::GameObject* object = popup->FindChild(child)) object->SetActive(true);
    }
    winPopupOpen = true;
}

void PuzzleController::ContinueAfterGame() {
    PlaySound("Light Up");
    SetInteractable("Canvas/ButtonNext", true);
    UnlockControls();
    SetFieldCollidersEnabled(true);
    DestroyByName("WinPopup(Clone)");
}

void PuzzleController::Rate() {
    PlaySound("Light Up");
    engine::Engine& engine = engine::Engine::Current();
    // The same store page as the main menu's rate action; without an identifier there is none.
    const std::string link = Links::StoreApp(GameSettings::Current().applicationId);
    if (!link.empty()) engine.OpenUrl(link);
    engine.Store().SetInt(Keys::kRated, 1);
    DestroyByName("RateUsPopup(Clone)");
    UnlockControls();
    SetInteractable("Canvas/ButtonNext", true);
}

void PuzzleController::DeclineRate() {
    PlaySound("Light Down");
    DestroyByName("RateUsPopup(Clone)");
    UnlockControls();
    SetInteractable("Canvas/ButtonNext", true);
}

}  // namespace stillframe
