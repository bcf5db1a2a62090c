#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/UiText.h"
#include "engine/routine/Routine.h"

namespace stillframe {

// The main menu screen: its entrance animation, the consent popup while none is stored, the
// sound button once the sound manager exists, the back key, the shop's balance, and the
// handlers of the popups' buttons. Authored fields, each {"object": path}: "play", "sounds"
// (the settings popup's sound button), "mainMenu" (carries the clip "MainMenuIn"),
// "settingsPopup", "shopPopup", "quitPopup", "gdprPopup" and, where the settings offer one,
// "creditsPopup".
class MainMenuController : public engine::BehaviourOf<MainMenuController> {
public:
    static constexpr std::string_view kTypeName = "MainMenuController";
    static const engine::BehaviourClass& Class();

    static constexpr std::string_view kEntranceClip = "MainMenuIn";
    // At least the clip's length.
    static constexpr float kEntranceSeconds = 10;

    engine::Handle<engine::UiText> balanceText;
    engine::Handle<engine::GameObject> play;
    engine::Handle<engine::GameObject> sounds;
    engine::Handle<engine::GameObject> mainMenu;
    engine::Handle<engine::GameObject> settingsPopup;
    engine::Handle<engine::GameObject> shopPopup;
    engine::Handle<engine::GameObject> quitPopup;
    engine::Handle<engine::GameObject> gdprPopup;
    engine::Handle<engine::GameObject> creditsPopup;

    void OnClickExit();
    void OnClickContinue();
    // Erases every stored key and the database object, then starts the menu as on a first run.
    void ClearAllData();
    void OpenPrivacyPolicy();
    void AcceptPrivacy();
    // NOT NOW: the consent popup closes for this run and "Privacy" stays unstored.
    void PostponePrivacy();
    void RateUs();
    void SoundLightUp();
    void SoundLightDown();
    // The settings and shop popups have no slide of their own; these show and hide them.
    void OpenSettings();
    void CloseSettings();
    void OpenShop();
    void CloseShop();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Waits for the sound manager, which may start after this screen, then wires the sound
    // button.
    engine::Routine Initialize();
    void OnBackKey();
};

}  // namespace stillframe
