#include "sound/SoundManager.h"

#include "data/GameSession.h"
#include "data/Keys.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace stillframe {

const engine::BehaviourClass& SoundManager::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<SoundManager>().Action("PlaySound", &SoundManager::PlaySound);
    return kClass;
}

SoundManager* SoundManager::Current() {
    return GameSession::Current().Find<SoundManager>();
}

std::string_view SoundManager::SoundName(std::string_view clipName) {
    return clipName.substr(0, clipName.find('.'));
}

void SoundManager::Awake() {
    SoundManager* current = Current();
    if (current && current != this) {
        // The manager's object comes with the main menu, which a player visits again and again;
        // keeping each newcomer would pile up one more persistent manager per visit, so the
        // first one serves the run and the copy goes before it starts.
        engine::KeyValueStore& store = engine::Engine::Current().Store();
        if (!store.HasKey(Keys::kSoundOn) && !current->soundOn) {
            // Only a reset deletes the switch while sound is off. A manager starting now would
            // come up on, so the one kept does too, storing nothing until the switch is used.
            if (engine::AudioSource* player = current->Player()) player->mute = false;
            current->soundOn = true;
        }
        Object().GetScene()->Destroy(Object());
        return;
    }
    TakeAuthoredFields();
}

void SoundManager::Start() {
    Initialize();
}

void SoundManager::OnDestroy() {
    if (Current() == this) GameSession::Current().Provide<SoundManager>(nullptr);
}

void SoundManager::TakeAuthoredFields() {
    const nlohmann::json& fields = Fields();
    if (auto found = fields.find("isSounds"); found != fields.end() && found->is_boolean()) {
        soundOn = found->get<bool>();
    }

    if (auto found = fields.find("sounds"); found != fields.end() && found->is_array()) {
        const engine::Assets& assets = engine::Engine::Current().GetAssets();
        sounds.clear();
        // A name with no clip stays as an empty entry, which ends the table at start.
        for (const nlohmann::json& name : *found)
            sounds.push_back(name.is_string() ? assets.FindSound(name.get<std::string>())
                                              : nullptr);
    }

    if (HasField("soundsPlayer")) {
        // FieldObject already reports a path that names nothing.
        if (engine::GameObject* holder = FieldObject("soundsPlayer")) {
            soundsPlayer = holder->GetComponent<engine::AudioSource>();
            if (!soundsPlayer) ReportField("soundsPlayer", "names an object with no AudioSource");
        }
    } else {
        soundsPlayer = Object().GetComponent<engine::AudioSource>();
        if (!soundsPlayer) {
            engine::Engine::Current().GetLog().Error(
                Object().Path() + ": SoundManager has no AudioSource to play through");
        }
    }
    playerHandle_ =
        soundsPlayer ? soundsPlayer->HandleAs(soundsPlayer) : engine::Handle<engine::AudioSource>();
}

void SoundManager::Initialize() {
    GameSession::Current().Provide(this);
    if (engine::Engine::Current().Store().GetInt(Keys::kSoundOn, 1) == 0) SetSoundOn(false);

    clipsByName.clear();
    for (const auto& clip : sounds) {
        if (!clip || !clipsByName.emplace(std::string(SoundName(clip->name)), clip).second) {
            engine::Engine::Current().GetLog().Error("There are no sounds available");
            break;
        }
    }

    Object().GetScene()->DontDestroyOnLoad(Object());
}

void SoundManager::Play(const std::string& name) {
    if (SoundManager* current = Current()) current->PlaySound(name);
}

void SoundManager::PlaySound(const std::string& name) {
    auto found = clipsByName.find(name);
    if (found == clipsByName.end()) {
        // Once per name: an effect played on every tap must not flood the error log.
        if (reportedMissing_.insert(name).second) {
            engine::Engine::Current().GetLog().Error("No sound named \"" + name + "\"");
        }
        return;
    }
    if (engine::AudioSource* player = Player()) player->PlayOneShot(*found->second);
}

void SoundManager::SetSoundOn(bool state) {
    engine::Engine::Current().Store().SetInt(Keys::kSoundOn, state ? 1 : 0);
    if (engine::AudioSource* player = Player()) player->mute = !state;
    soundOn = state;
}

engine::AudioSource* SoundManager::Player() {
    if (!playerHandle_) soundsPlayer = nullptr;
    return soundsPlayer;
}

}  // namespace stillframe
