#include "data/Levels.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "game/PuzzlePaths.h"
#include "sound/SoundManager.h"

namespace stillframe {

namespace {

constexpr std::string_view kLockedButtons[] = {
    PuzzlePaths::kNextPictureButton, PuzzlePaths::kPreviousPictureButton, PuzzlePaths::kBackButton};
constexpr std::string_view kLockedColliders[] = {
    PuzzlePaths::kRevealLetterButton, PuzzlePaths::kSolveTitleButton,
    PuzzlePaths::kClearFieldsButton, PuzzlePaths::kPicture};

}  // namespace

void PuzzleController::ShowHintBalance() {
    engine::GameObject* display = balanceText_.Get();
    Balance().ShowIn(display ? display->GetComponent<engine::UiText>() : nullptr);
}

// The paid hints say what they cost before they are tapped; the level sets the price.
void PuzzleController::ShowHintCosts() {
    const LevelDatabase* database = level_.Get();
    if (!database) return;
    const std::pair<std::string_view, int> costs[] = {
        {PuzzlePaths::kRevealLetterCost, database->RevealLetterCost()},
        {PuzzlePaths::kSolveTitleCost, database->SolveTitleCost()}};
    for (const auto& [path, cost] : costs) {
        engine::GameObject* label = Find(path);
        if (auto* text = label ? label->GetComponent<engine::UiText>() : nullptr) {
            text->text = std::to_string(cost);
        }
    }
}

void PuzzleController::CountOverallProgress() {
    const Levels::Count overall = Levels::Current().SolvedAndTotal();
    RunState().solvedTitlesInGame = overall.solved;
    titlesInGame_ = overall.total;
    ShowOverallProgress(overall.solved);
}

void PuzzleController::ShowOverallProgress(int solved) {
    engine::GameObject* counter = Find("Canvas/TotalSolvedWordsGame");
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(solved) + "/" + std::to_string(titlesInGame_);
    }
}

void PuzzleController::LockControls() {
    for (const std::string_view path : kLockedButtons)
        SetInteractable(path, false);
    for (const std::string_view path : kLockedColliders)
        SetColliderEnabled(path, false);
}

void PuzzleController::UnlockControls() {
    for (const std::string_view path : kLockedButtons)
        SetInteractable(path, true);
    for (const std::string_view path : kLockedColliders)
        SetColliderEnabled(path, true);
}

void PuzzleController::PlaySound(const std::string& name) {
    SoundManager::Play(name);
}

engine::TextMesh* PuzzleController::LetterOf(const engine::GameObject* object) {
    const engine::GameObject* letter = object ? object->FindChild("Letter") : nullptr;
    return letter ? letter->GetComponent<engine::TextMesh>() : nullptr;
}

std::string PuzzleController::LetterText(const engine::GameObject* object) {
    const engine::TextMesh* text = LetterOf(object);
    return text ? text->text : std::string();
}

void PuzzleController::SetText(engine::GameObject* object, const std::string& text) {
    if (auto* mesh = object ? object->GetComponent<engine::TextMesh>() : nullptr) mesh->text = text;
}

engine::BoxCollider2D* PuzzleController::ColliderOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
}

bool PuzzleController::IsSeparator(const std::string& character) {
    return character == kSpace || character == kSlash;
}

engine::GameObject* PuzzleController::Tile(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(letterTiles_.size())) return nullptr;
    return letterTiles_[static_cast<size_t>(slot)].Get();
}

engine::GameObject* PuzzleController::Field(int index) const {
    if (index < 0 || index >= static_cast<int>(answerFields_.size())) return nullptr;
    return answerFields_[static_cast<size_t>(index)].Get();
}

engine::GameObject* PuzzleController::Find(std::string_view path) const {
    return engine::Engine::Current().GetScene().Find(path);
}

void PuzzleController::SetActive(std::string_view path, bool active) const {
    if (engine::GameObject* object = Find(path)) object->SetActive(active);
}

void PuzzleController::SetInteractable(std::string_view path, bool interactable) const {
    engine::GameObject* object = Find(path);
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->interactable = interactable;
    }
}

void PuzzleController::SetColliderEnabled(std::string_view path, bool enabled) const {
    if (engine::BoxCollider2D* collider = ColliderOf(Find(path))) collider->SetEnabled(enabled);
}

void PuzzleController::SetFieldCollidersEnabled(bool enabled) const {
    for (engine::GameObject* field :
         engine::Engine::Current().GetScene().FindAllWithTag(PuzzlePaths::kAnswerFieldTag)) {
        if (engine::BoxCollider2D* collider = ColliderOf(field)) collider->SetEnabled(enabled);
    }
}

engine::GameObject* PuzzleController::MakeCopy(const engine::GameObject* original,
                                               engine::Vec3 at) {
    return &engine::Engine::Current().GetScene().Instantiate(*original, at,
                                                             Object().transform.localRotation);
}

void PuzzleController::DestroyByName(std::string_view name) const {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    if (engine::GameObject* object = scene.FindByName(name)) scene.Destroy(*object);
}

std::string PuzzleController::LevelName() const {
    const LevelDatabase* database = level_.Get();
    return database ? database->Object().Name() : Selection().level;
}

HintBalance PuzzleController::Balance() const {
    return HintBalance(engine::Engine::Current().Store());
}

void PuzzleController::Log(std::string_view line) const {
    engine::Engine::Current().GetLog().Info(line);
}

void PuzzleController::LogError(std::string_view line) const {
    engine::Engine::Current().GetLog().Error(line);
}

}  // namespace stillframe
