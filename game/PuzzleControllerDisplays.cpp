#include "data/Keys.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"
#include "game/PuzzleController.h"
#include "screens/CurrentSelection.h"
#include "sound/SoundManager.h"

namespace stillframe {

namespace {

constexpr std::string_view kLockedButtons[] = {"Canvas/NextPicsButton", "Canvas/PreviousPicsButton",
                                               "Canvas/TopBox/BackToPics"};
constexpr std::string_view kLockedColliders[] = {"Canvas/HintAddOneLetter", "Canvas/HintSolvePics",
                                                 "Canvas/HintClearField",
                                                 "Canvas/PicsImage/Picture"};

}  // namespace

void PuzzleController::ShowHintBalance() {
    engine::GameObject* display = balanceText_.Get();
    if (auto* text = display ? display->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(HintBalance());
    }
}

void PuzzleController::CountOverallProgress() {
    solvedTitlesInGame = 0;
    if (const engine::GameObject* databases = Find("Databases")) {
        for (const auto& level : databases->Children()) {
            const auto* database = level->GetComponent<LevelDatabase>();
            if (!database || level->IsDestroyed()) continue;
            for (const bool solved : database->Solved()) {
                if (solved) ++solvedTitlesInGame;
                ++titlesInGame_;
            }
        }
    }
    engine::GameObject* counter = Find("Canvas/TotalSolvedWordsGame");
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(solvedTitlesInGame) + "/" + std::to_string(titlesInGame_);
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
         engine::Engine::Current().GetScene().FindAllWithTag("AnswerButton")) {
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
    return database ? database->Object().Name() : CurrentSelection::level;
}

const TextTable& PuzzleController::Texts() const {
    static const TextTable kBuiltIn = MakeTextTable();
    const LevelDatabase* database = level_.Get();
    return database ? database->Texts() : kBuiltIn;
}

int PuzzleController::HintBalance() const {
    return engine::Engine::Current().Store().GetInt(Keys::kHintBalance);
}

void PuzzleController::SetHintBalance(int balance) const {
    engine::Engine::Current().Store().SetInt(Keys::kHintBalance, balance);
}

void PuzzleController::Log(std::string_view line) const {
    engine::Engine::Current().GetLog().Info(line);
}

void PuzzleController::LogError(std::string_view line) const {
    engine::Engine::Current().GetLog().Error(line);
}

}  // namespace stillframe
