#include "data/Keys.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/TextMesh.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameController.h"
#include "screens/RefreshPics.h"
#include "sound/SoundManager.h"

namespace stillframe {

namespace {

constexpr std::string_view kLockedButtons[] = {"Canvas/NextPicsButton", "Canvas/PreviousPicsButton",
                                               "Canvas/TopBox/BackToPics"};
constexpr std::string_view kLockedColliders[] = {"Canvas/HintAddOneLetter", "Canvas/HintSolvePics",
                                                 "Canvas/HintClearField",
                                                 "Canvas/PicsImage/Picture"};

}  // namespace

void GameController::TotalHints() {
    engine::GameObject* display = hintsPlayerGame.Get();
    if (auto* text = display ? display->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(HintBalance());
    }
}

void GameController::TotalProgress() {
    totalSolvedWordsGame = 0;
    if (const engine::GameObject* databases = Find("Databases")) {
        for (const auto& level : databases->Children()) {
            const auto* database = level->GetComponent<WordsDatabase>();
            if (!database || level->IsDestroyed()) continue;
            for (const bool solved : database->solvedWords) {
                if (solved) ++totalSolvedWordsGame;
                ++totalWordsGame;
            }
        }
    }
    engine::GameObject* counter = Find("Canvas/TotalSolvedWordsGame");
    if (auto* text = counter ? counter->GetComponent<engine::UiText>() : nullptr) {
        text->text = std::to_string(totalSolvedWordsGame) + "/" + std::to_string(totalWordsGame);
    }
}

void GameController::HideObjects() {
    for (const std::string_view path : kLockedButtons)
        SetInteractable(path, false);
    for (const std::string_view path : kLockedColliders)
        SetColliderEnabled(path, false);
}

void GameController::ShowObjects() {
    for (const std::string_view path : kLockedButtons)
        SetInteractable(path, true);
    for (const std::string_view path : kLockedColliders)
        SetColliderEnabled(path, true);
}

void GameController::PlaySound(const std::string& name) {
    SoundManager::Play(name);
}

engine::TextMesh* GameController::LetterOf(const engine::GameObject* object) {
    const engine::GameObject* letter = object ? object->FindChild("Letter") : nullptr;
    return letter ? letter->GetComponent<engine::TextMesh>() : nullptr;
}

std::string GameController::LetterText(const engine::GameObject* object) {
    const engine::TextMesh* text = LetterOf(object);
    return text ? text->text : std::string();
}

void GameController::SetText(engine::GameObject* object, const std::string& text) {
    if (auto* mesh = object ? object->GetComponent<engine::TextMesh>() : nullptr) mesh->text = text;
}

engine::BoxCollider2D* GameController::ColliderOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
}

bool GameController::IsSeparator(const std::string& character) {
    return character == kSpace || character == kSlash;
}

engine::GameObject* GameController::Tile(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(instanciedButtons.size())) return nullptr;
    return instanciedButtons[static_cast<size_t>(slot)].Get();
}

engine::GameObject* GameController::Field(int index) const {
    if (index < 0 || index >= static_cast<int>(instanciedAnswerFields.size())) return nullptr;
    return instanciedAnswerFields[static_cast<size_t>(index)].Get();
}

engine::GameObject* GameController::Find(std::string_view path) const {
    return engine::Engine::Current().GetScene().Find(path);
}

void GameController::SetActive(std::string_view path, bool active) const {
    if (engine::GameObject* object = Find(path)) object->SetActive(active);
}

void GameController::SetInteractable(std::string_view path, bool interactable) const {
    engine::GameObject* object = Find(path);
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->interactable = interactable;
    }
}

void GameController::SetColliderEnabled(std::string_view path, bool enabled) const {
    if (engine::BoxCollider2D* collider = ColliderOf(Find(path))) collider->SetEnabled(enabled);
}

void GameController::SetFieldCollidersEnabled(bool enabled) const {
    for (engine::GameObject* field :
         engine::Engine::Current().GetScene().FindAllWithTag("AnswerButton")) {
        if (engine::BoxCollider2D* collider = ColliderOf(field)) collider->SetEnabled(enabled);
    }
}

engine::GameObject* GameController::MakeCopy(const engine::GameObject* original, engine::Vec3 at) {
    return &engine::Engine::Current().GetScene().Instantiate(*original, at,
                                                             Object().transform.localRotation);
}

void GameController::DestroyByName(std::string_view name) const {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    if (engine::GameObject* object = scene.FindByName(name)) scene.Destroy(*object);
}

std::string GameController::LevelName() const {
    const WordsDatabase* database = wordDB.Get();
    return database ? database->Object().Name() : RefreshPics::selectedLevel;
}

const TextTable& GameController::Texts() const {
    static const TextTable kBuiltIn = MakeTextTable();
    const WordsDatabase* database = wordDB.Get();
    return database ? database->TextTranslation : kBuiltIn;
}

int GameController::HintBalance() const {
    return engine::Engine::Current().Store().GetInt(Keys::kHintsPlayer);
}

void GameController::SetHintBalance(int balance) const {
    engine::Engine::Current().Store().SetInt(Keys::kHintsPlayer, balance);
}

void GameController::Log(std::string_view line) const {
    engine::Engine::Current().GetLog().Info(line);
}

void GameController::LogError(std::string_view line) const {
    engine::Engine::Current().GetLog().Error(line);
}

}  // namespace stillframe
