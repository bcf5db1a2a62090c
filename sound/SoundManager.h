#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/core/Assets.h"
#include "engine/core/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"

namespace stillframe {

// Plays the game's sound effects by name through one audio source and holds the sound switch,
// which persists under "Sounds". One manager serves the whole run, reached through Current().
// Authored fields: "sounds" (clip names in the assets), "soundsPlayer" ({"object": path} to an
// AudioSource; its own object's when absent) and "isSounds" (true unless given).
class SoundManager : public engine::BehaviourOf<SoundManager> {
public:
    static constexpr std::string_view kTypeName = "SoundManager";
    static const engine::BehaviourClass& Class();

    std::vector<std::shared_ptr<const engine::AudioClip>> sounds;
    engine::AudioSource* soundsPlayer = nullptr;
    bool soundOn = true;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clipsByName;
    // The manager in use, as the game session holds it; null until one has started.
    static SoundManager* Current();

    // Plays the clip once; effects overlap, and a muted player starts them silently.
    void PlaySound(const std::string& name);
    // PlaySound on the manager in use; nothing before one has started.
    static void Play(const std::string& name);
    // Switches sound on or off and stores the switch.
    void SetSoundOn(bool state);

    // A clip's sound name: its name up to the first ".".
    static std::string_view SoundName(std::string_view clipName);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeAuthoredFields();
    void Initialize();
    // soundsPlayer while its component lives; it may sit on an object that goes with a screen.
    engine::AudioSource* Player();

    engine::Handle<engine::AudioSource> playerHandle_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace stillframe
