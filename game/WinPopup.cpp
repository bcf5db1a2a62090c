#include "game/WinPopup.h"

#include "data/Accessibility.h"
#include "data/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/ParticleSystem.h"
#include "game/PuzzlePaths.h"
#include "sound/SoundManager.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

constexpr std::array<engine::Vec3, 4> kSpawnPoints = {{
    {2.0f, 2.569f, -5.0f},
    {-2.0f, 2.569f, -5.0f},
    {2.5f, -0.569f, -5.0f},
    {-1.5f, -0.569f, -5.0f},
}};
constexpr double kLeadFireworkSeconds = 2;

}  // namespace

const engine::BehaviourClass& WinPopup::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<WinPopup>()
            .Action("Fire", &WinPopup::Fire)
            .Action("OnClickContinue", &WinPopup::OnClickContinue);
    return kClass;
}

void WinPopup::Awake() {
    firework1 = FieldTemplate("firework1");
    firework2 = FieldTemplate("firework2");
    firework3 = FieldTemplate("firework3");
    firework4 = FieldTemplate("firework4");
    // Kept as the layout has it; nothing here draws on the canvas.
    if (HasField("mainCanvas")) mainCanvas = FieldHandle("mainCanvas");
}

void WinPopup::Start() {
    Initialize();
    StartRoutine(BurstFireworks());
}

void WinPopup::Initialize() {
    spawnPoints = kSpawnPoints;
    SoundManager::Play(Sounds::kWin);
}

engine::Routine WinPopup::BurstFireworks() {
    // Ends with the popup: the engine stops a component's routines when it is destroyed.
    if (!GameSession::Current().Puzzle().winPopupOpen) co_return;
    co_await engine::WaitSeconds{1};
    Fire(1);
    // Reduced motion: one burst to mark the win, not a show.
    if (Accessibility::ReduceMotion()) co_return;
    co_await engine::WaitSeconds{2.5};
    Fire(2);
    co_await engine::WaitSeconds{3};
    Fire(3);
    co_await engine::WaitSeconds{3.5};
    Fire(4);
    // One round in the four places; then the popup is still, so the screen sleeps until a tap
    // instead of keeping a core busy for as long as the popup is open.
}

void WinPopup::Fire(int count) {
    if (count < 1 || count > static_cast<int>(spawnPoints.size())) return;
    const engine::Vec3 at = spawnPoints[static_cast<size_t>(count - 1)];
    engine::Engine& engine = engine::Engine::Current();
    engine::Scene& scene = engine.GetScene();
    engine::GameObject* popup = scene.FindByName(PuzzlePaths::kWinPopupCopy);
    if (!popup) popup = &Object();

    const engine::GameObject* leadTemplate = count == 1 ? firework1 : firework2;
    engine::GameObject* lead =
        leadTemplate ? &scene.Instantiate(*leadTemplate, at, {}, popup) : nullptr;
    for (const engine::GameObject* other : {firework3, firework4}) {
        if (other) scene.Instantiate(*other, at, {}, popup);
    }

    // Red, green, blue: three draws in that order, also when there is no lead to colour.
    engine::Random& random = engine.GetRandom();
    const float red = random.Value();
    const float green = random.Value();
    const float blue = random.Value();
    if (!lead) return;
    for (engine::ParticleSystem* system : lead->GetComponentsInChildren<engine::ParticleSystem>()) {
        if (system->IsActiveAndEnabled()) system->startColor = {red, green, blue, 1};
    }
    scene.Destroy(*lead, kLeadFireworkSeconds);
}

void WinPopup::OnClickContinue() {
    SoundManager::Play(Sounds::kLightUp);
}

}  // namespace stillframe
