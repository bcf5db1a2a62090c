#include "sound/SoundSwitch.h"

#include "engine/core/Engine.h"
#include "sound/SoundManager.h"

namespace stillframe {

void SoundSwitch::Toggle(engine::GameObject& button) {
    // The main menu binds the button only once a manager exists.
    SoundManager* manager = SoundManager::Current();
    if (!manager) return;
    manager->SetSoundOn(!manager->soundOn);
    ShowState(button, manager->soundOn);
}

void SoundSwitch::ShowState(engine::GameObject& button, bool soundOn) {
    engine::GameObject* mark = button.FindChild(kOffMark);
    if (!mark) {
        engine::Engine::Current().GetLog().Error(button.Path() + ": the sound button has no \"" +
                                                 std::string(kOffMark) +
                                                 "\", so sound off looks like sound on");
        return;
    }
    mark->SetActive(!soundOn);
}

}  // namespace stillframe
