#include <algorithm>

#include "data/Keys.h"
#include "data/Levels.h"
#include "data/StoredBoolArray.h"
#include "engine/core/Animation.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "lang/TextLookup.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

// Overall solved counts, taken at setup, after which a solve asks the player to rate.
constexpr int kRateMilestones[] = {5, 25, 50, 75, 100, 150, 200};
// The last milestone, held back once the player has rated.
constexpr int kLastRateMilestone = 300;

}  // namespace

void PuzzleController::CheckAnswer() {
    // Without a board, or without the level it was built from, there is nothing to judge.
    if (!HasBoard() || !level_) return;
    const int n = TitleLength();
    if (!solved_) {
        // The marks have no fields: the answer takes them from the title.
        std::string answer;
        for (int i = 0; i < n; ++i) {
            const std::string& character = titleCharacters_[static_cast<size_t>(i)];
            const bool mark = IsSeparator(character) || character == kApostrophe;
            answer += mark ? character : LetterText(Field(i));
        }
        if (answer == title_) Win();
    }

    // A title ending in a space or "/" has no field there; such a row never counts as full,
    // rather than reading a field that does not exist.
    const engine::GameObject* last = Field(n - 1);
    if (last && !LetterText(last).empty() && !solved_ && filledCount_ == n) {
        PlaySound(Sounds::kLose);
        for (engine::GameObject* field :
             engine::Engine::Current().GetScene().FindAllWithTag(PuzzlePaths::kAnswerFieldTag)) {
            if (auto* animation = field->GetComponent<engine::Animation>()) {
                animation->Play("WrongAnswer");
            }
        }
    }
}

void PuzzleController::Win() {
    engine::Engine& engine = engine::Engine::Current();
    engine::KeyValueStore& store = engine.Store();
    LevelDatabase* database = level_.Get();
    const auto picture = static_cast<size_t>(Selection().picture);

    flashSpentHints_ = true;
    solved_ = true;
    PlaySound(Sounds::kWin);
    for (engine::GameObject* tile : engine.GetScene().FindAllWithTag(PuzzlePaths::kLetterTileTag))
        engine.GetScene().Destroy(*tile);

    if (!PictureSolved()) {
        Balance().Add(database->RewardHints());
        RunState().flashEarnedHints = true;
    }
    engine::GameObject* solvedMark = Find(PuzzlePaths::kSolvedMark);
    if (auto* mark = solvedMark ? solvedMark->GetComponent<engine::SpriteRenderer>() : nullptr) {
        mark->SetEnabled(true);
    }
    for (const std::string_view hint : PuzzlePaths::kHintButtons)
        SetActive(hint, false);
    if (engine::GameObject* next = nextAfterWin_.Get()) {
        // After a solve there is one way on: the skip goes, NEXT takes its place.
        SetActive(PuzzlePaths::kNextButton, false);
        next->SetActive(true);
        engine::GameObject* label = next->FindChild("Text");
        if (auto* text = label ? label->GetComponent<engine::UiText>() : nullptr) {
            text->text = Localized(Text::Next);
        }
    }

    if (picture < database->Solved().size()) database->SetSolved(picture, true);
    StoredBoolArray::Set(Keys::SolvedFlags(LevelName()), database->Solved());
    ShowOverallProgress(Levels::Current().SolvedAndTotal().solved);

    const bool milestone = std::find(std::begin(kRateMilestones), std::end(kRateMilestones),
                                     RunState().solvedTitlesInGame) != std::end(kRateMilestones);
    if (milestone ||
        (RunState().solvedTitlesInGame == kLastRateMilestone && !store.HasKey(Keys::kRated))) {
        OpenRateUsPopup();
    }
    if (!store.HasKey(Keys::LevelCompleted(LevelName()))) {
        const auto solved = std::count(database->Solved().begin(), database->Solved().end(), true);
        if (static_cast<size_t>(solved) >= database->Titles().size()) CompleteLevel();
    }
    ShowHintBalance();
}

void PuzzleController::OpenRateUsPopup() {
    if (!rateUsPopupTemplate_) return;
    engine::GameObject* popup =
        MakeCopy(rateUsPopupTemplate_, rateUsPopupTemplate_->transform.localPosition);
    SetInteractable(PuzzlePaths::kNextButton, false);
    LockControls();
    SetText(popup->FindChild("RatePanelHeader"), Localized(Text::DoYouLikeThisGame));
    SetText(popup->FindChild("RatePanelBody"), Localized(Text::WeValueYourFeedback));
    SetText(popup->FindChild("RateUsText"), Localized(Text::RateUs));
}

void PuzzleController::CompleteLevel() {
    engine::Engine::Current().Store().SetInt(Keys::LevelCompleted(LevelName()), 1);
    for (const std::string_view path :
         {PuzzlePaths::kNextButton, PuzzlePaths::kNextPictureButton,
          PuzzlePaths::kPreviousPictureButton, PuzzlePaths::kBackButton})
        SetInteractable(path, false);
    for (const std::string_view path :
         {PuzzlePaths::kRevealLetterButton, PuzzlePaths::kSolveTitleButton, PuzzlePaths::kPicture})
        SetColliderEnabled(path, false);
    SetFieldCollidersEnabled(false);
    if (!winPopupTemplate_) return;
    engine::GameObject* popup =
        MakeCopy(winPopupTemplate_, winPopupTemplate_->transform.localPosition);
    SetText(popup->FindChild(PuzzlePaths::kWinHeading), Localized(Text::Congratulations));
    if (engine::GameObject* line = popup->FindChild("WinLevelText")) {
        line->SetActive(true);
        SetText(line, Localized(Text::LevelCompleted));
    }
    for (const std::string_view child :
         {std::string_view("WinLevelImage"), PuzzlePaths::kContinueAfterLevelButton}) {
        if (engine::GameObject* object = popup->FindChild(child)) object->SetActive(true);
    }
    ShowLevelPreview(popup->FindChild("WinLevelImage"));
    RunState().winPopupOpen = true;
}

void PuzzleController::ShowLevelPreview(engine::GameObject* image) {
    auto* renderer = image ? image->GetComponent<engine::MeshRenderer>() : nullptr;
    const LevelDatabase* database = level_.Get();
    if (!renderer || !database) return;
    // The preview the level select shows; a level without one shows no blank quad.
    const auto& previews = database->Previews();
    auto texture =
        previews.empty() || !previews.front() ? nullptr : TextureFromSprite(previews.front());
    renderer->SetEnabled(texture != nullptr);
    if (texture) renderer->material.mainTexture = std::move(texture);
}

}  // namespace stillframe
