#include "data/Accessibility.h"
#include "engine/core/Animation.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TextMesh.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "services/AdsManager.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

constexpr engine::Color kRevealedTint{0.8f, 0.8f, 1.0f, 0.9f};
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
// The earned-hints flash stands before everything; the spent-hints one just before the canvas.
constexpr float kEarnedFlashZ = -25;
constexpr float kSpentFlashZ = 0.01f;
constexpr double kFlashSeconds = 3;

}  // namespace

void PuzzleController::RevealLetter() {
    // A confirm popup can outlive the solve it was opened before; nothing is left to reveal.
    if (solved_ || !level_) return;
    const int n = TitleLength();
    const int cost = level_.Get()->RevealLetterCost();
    if (filledCount_ >= n || Balance().Get() < cost) return;
    // A title with two "/" counts one of them ahead, so filledCount_ can stay below the
    // length with every field full; without an empty field there is nothing to draw.
    bool anyEmpty = false;
    for (int i = 0; i < n && !anyEmpty; ++i) {
        anyEmpty = !IsSeparator(titleCharacters_[static_cast<size_t>(i)]) && Field(i) &&
                   LetterText(Field(i)).empty();
    }
    if (!anyEmpty) return;

    engine::Random& random = engine::Engine::Current().GetRandom();
    int drawn = 0;
    do {
        drawn = random.Range(0, n);
    } while (IsSeparator(titleCharacters_[static_cast<size_t>(drawn)]) || !Field(drawn) ||
             !LetterText(Field(drawn)).empty());

    engine::GameObject* field = Field(drawn);
    const std::string& letter = titleCharacters_[static_cast<size_t>(drawn)];
    if (engine::TextMesh* text = LetterOf(field)) text->text = letter;
    if (engine::BoxCollider2D* collider = ColliderOf(field)) collider->SetEnabled(false);
    Balance().Spend(cost);
    if (auto* sprite = field->GetComponent<engine::SpriteRenderer>()) sprite->color = kRevealedTint;

    for (int j = 0; j < kPoolSize; ++j) {
        engine::GameObject* tile = Tile(j);
        engine::BoxCollider2D* collider = ColliderOf(tile);
        if (!collider || !collider->Enabled() || !tile->ActiveSelf()) continue;
        if (LetterText(tile) != letter) continue;
        tile->SetActive(false);
        collider->SetEnabled(false);
        break;
    }

    ++filledCount_;
    CheckAnswer();
    flashSpentHints_ = true;
    ShowHintBalance();
    PlaySound(Sounds::kUse);
}

void PuzzleController::SolveTitle() {
    // Paid only while there is a title to solve: a popup left open across a solve, or a board
    // that was never laid out, would charge for nothing.
    if (solved_ || !HasBoard() || !level_) return;
    const int cost = level_.Get()->SolveTitleCost();
    if (Balance().Get() < cost) return;
    for (int i = 0; i < TitleLength(); ++i) {
        if (IsSeparator(titleCharacters_[static_cast<size_t>(i)])) continue;
        if (engine::TextMesh* text = LetterOf(Field(i))) {
            text->text = titleCharacters_[static_cast<size_t>(i)];
        }
    }
    // One more than the popup shows, as the game has always charged.
    Balance().Spend(cost);
    Balance().Spend(1);
    flashSpentHints_ = true;
    ShowHintBalance();
}

void PuzzleController::ClearFields() {
    PlaySound(Sounds::kUse);
    for (engine::GameObject* field :
         engine::Engine::Current().GetScene().FindAllWithTag(PuzzlePaths::kAnswerFieldTag)) {
        if (solved_) break;
        engine::TextMesh* fieldLetter = LetterOf(field);
        engine::BoxCollider2D* fieldCollider = ColliderOf(field);
        // A revealed field keeps its letter: it was paid for, and it cannot be tapped.
        if (!fieldLetter || !fieldCollider || !fieldCollider->Enabled()) continue;
        for (int j = 0; j < kPoolSize && !fieldLetter->text.empty(); ++j) {
            engine::GameObject* tile = Tile(j);
            engine::BoxCollider2D* collider = ColliderOf(tile);
            // Removed tiles are hidden; only shown used tiles come back.
            if (!collider || collider->Enabled() || !tile->ActiveSelf()) continue;
            if (LetterText(tile) != fieldLetter->text) continue;
            if (auto* animation = tile->GetComponent<engine::Animation>()) {
                animation->Play("FadeIn");
            }
            fieldLetter->text.clear();
            // Back at the template's own scale, whatever "FadeOut" shrank it to: a returned
            // tile looks exactly like a fresh one.
            if (letterTileTemplate_) {
                tile->transform.localScale = letterTileTemplate_->transform.localScale;
            }
            collider->SetEnabled(true);
            if (auto* sprite = tile->GetComponent<engine::SpriteRenderer>()) {
                sprite->color = kOpaqueWhite;
            }
            if (engine::TextMesh* letter = LetterOf(tile)) letter->color = kOpaqueWhite;
            --filledCount_;
        }
    }
}

void PuzzleController::ShowHintFlashes() {
    if (RunState().flashEarnedHints) {
        Flash(kEarnedFlashZ);
        RunState().flashEarnedHints = false;
    }
    if (flashSpentHints_) {
        Flash(kSpentFlashZ);
        flashSpentHints_ = false;
    }
}

void PuzzleController::Flash(float z) {
    engine::GameObject* balance = balanceText_.Get();
    engine::GameObject* parent = balance ? balance->Parent() : nullptr;
    engine::GameObject* button = parent ? parent->FindChild("HintButton") : nullptr;
    if (!button || !hintsFlashTemplate_) return;
    const engine::Vec3 at = button->WorldPosition();
    engine::GameObject* flash = MakeCopy(hintsFlashTemplate_, {at.x, at.y, z});
    engine::Engine& engine = engine::Engine::Current();
    if (!Accessibility::ReduceMotion()) {
        engine.GetScene().Destroy(*flash, kFlashSeconds);
        return;
    }
    // Reduced motion: the flash stays its size and fades, without sparks.
    if (auto* animation = flash->GetComponent<engine::Animation>()) animation->Stop();
    flash->transform.localScale = hintsFlashTemplate_->transform.localScale;
    for (auto* sparks : flash->GetComponentsInChildren<engine::ParticleSystem>())
        sparks->Stop();
    if (auto* mesh = flash->GetComponent<engine::MeshRenderer>()) {
        engine::Color* color = &mesh->material.color;
        engine.Tweens().To(
            mesh->LifetimeToken(), [color] { return color->a; },
            [color](float value) { color->a = value; }, 0, Accessibility::kFadeSeconds);
    }
    engine.GetScene().Destroy(*flash, Accessibility::kFadeSeconds);
}

void PuzzleController::GetFreeHints() {
    AdvertisingSdk* ads = Advertising();
    if (ads && ads->IsLoaded(AdType::RewardedVideo)) ads->Show(AdType::RewardedVideo);
}

void PuzzleController::OnRewardedVideoFinished(double, const std::string&) {
    AdsManager::CreditVideoReward();
}

}  // namespace stillframe
