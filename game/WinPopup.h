#pragma once

#include <array>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/routine/Routine.h"

namespace stillframe {

// The win popup's own behaviour: its "Win" and the fireworks that burst in four places, in a
// fixed rhythm, once round (with reduced motion, the first burst only); then it is still.
// The puzzle screen opens and closes it.
// Authored fields: the templates "firework1" to "firework4" and the object "mainCanvas".
class WinPopup : public engine::BehaviourOf<WinPopup> {
public:
    static constexpr std::string_view kTypeName = "WinPopup";
    static const engine::BehaviourClass& Class();

    const engine::GameObject* firework1 = nullptr;
    const engine::GameObject* firework2 = nullptr;
    const engine::GameObject* firework3 = nullptr;
    const engine::GameObject* firework4 = nullptr;
    engine::Handle<engine::GameObject> mainCanvas;
    std::array<engine::Vec3, 4> spawnPoints{};

    // Bursts the fireworks of spawn point count, 1 to 4.
    void Fire(int count);
    void OnClickContinue();

protected:
    void Awake() override;
    void Start() override;

private:
    void Initialize();
    engine::Routine BurstFireworks();
};

}  // namespace stillframe
