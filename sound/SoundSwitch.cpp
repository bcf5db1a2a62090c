#include "sound/SoundSwitch.h"

#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "sound/SoundManager.h"

namespace stillframe {

void SoundSwitch::Toggle(engine::GameObject& button) {
    // The main menu binds the button only once a manager exists.
    SoundManager* manager = SoundManager::Current();
    if (!manager) return;

    engine::UiImage* image = button.GetComponent<engine::UiImage>();
    if (!image) {
        engine::Engine::Current().GetLog().Error(button.Path() +
                                                 ": the sound button has no UiImage");
    }
    if (manager->soundOn) {
        if (image) image->color.a -= 1;
        manager->SetSoundOn(false);
    } else {
        if (image) image->color.a += 1;
        manager->SetSoundOn(true);
    }
}

}  // namespace stillframe
