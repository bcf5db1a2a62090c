/*
 * Runs the main menu. Awake collects the authored objects, plays the entrance and raises the
 * consent popup when the stored answer and this run's postponement are both absent. Start launches
 * a routine that wires the sound button later, because the sound manager may not exist yet. From
 * then on Update polls the back key and redraws the shop's balance, while the button handlers show
 * and hide popups. Accepting the consent and clearing the data both end by loading this same
 * screen again, so Awake is where their changes to the store and session take effect.
 */
#include "screens/MainMenuController.h"

#include <string>

#include "data/Accessibility.h"
#include "data/GameSession.h"
#include "data/HintBalance.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Animation.h"
#include "engine/core/Button.h"
#include "engine/core/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/Tweens.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Links.h"
#include "screens/MenuPaths.h"
#include "screens/PopupAnimation.h"
#include "screens/Screen.h"
#include "sound/SoundManager.h"
#include "sound/SoundNames.h"
#include "sound/SoundSwitch.h"

namespace stillframe {

namespace {

// The clip is looked up by this name on the popup's own Animation, so a popup that carries it
// under another name would lose its entrance.
constexpr std::string_view kPopupClip = "MenuPopupIn";

// An empty or expired handle is passed over silently, so callers need not check whether an
// optional popup was authored.
void SetActive(const engine::Handle<engine::GameObject>& handle, bool active) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(active);
}

// A popup that is absent counts as closed. OnBackKey relies on this for menus without a credits
// popup.
bool IsActive(const engine::Handle<engine::GameObject>& handle) {
    const engine::GameObject* object = handle.Get();
    return object && object->ActiveSelf();
}

// Shows a popup with its short entrance clip when it has one; with reduced motion it only
// fades in.
void Show(const engine::Handle<engine::GameObject>& handle) {
    engine::GameObject* popup = handle.Get();
    if (!popup) return;
    popup->SetActive(true);
    auto* group = popup->GetComponent<engine::CanvasGroup>();
    // Reduced motion needs a CanvasGroup to fade. A popup without one falls through to the clip
    // below, if it has an Animation.
    if (Accessibility::ReduceMotion() && group) {
        // The clip is not played on this path, so nothing else would bring a popup that rests at
        // another scale to full size.
        popup->transform.localScale = {1, 1, 1};
        // A fade still running from an earlier showing would go on writing alpha against the new
        // one, so it is dropped before alpha goes back to 0.
        engine::Engine::Current().Tweens().Kill(group->LifetimeToken());
        group->alpha = 0;
        engine::FadeAlpha(*group, 1, Accessibility::kFadeSeconds);
        return;
    }
    if (auto* animation = popup->GetComponent<engine::Animation>()) animation->Play(kPopupClip);
}

}  // namespace

// The table is built on the first call and shared afterwards. The quoted action names are separate
// from the C++ names: renaming a method leaves its action name as it was, and a handler missing
// from this list cannot be reached by name.
const engine::BehaviourClass& MainMenuController::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<MainMenuController>()
            .Action("OnClickExit", &MainMenuController::OnClickExit)
            .Action("OnClickContinue", &MainMenuController::OnClickContinue)
            .Action("ClearAllData", &MainMenuController::ClearAllData)
            .Action("OpenPrivacyPolicy", &MainMenuController::OpenPrivacyPolicy)
            .Action("AcceptPrivacy", &MainMenuController::AcceptPrivacy)
            .Action("PostponePrivacy", &MainMenuController::PostponePrivacy)
            .Action("RateUs", &MainMenuController::RateUs)
            .Action("SoundLightUp", &MainMenuController::SoundLightUp)
            .Action("SoundLightDown", &MainMenuController::SoundLightDown)
            .Action("OpenSettings", &MainMenuController::OpenSettings)
            .Action("CloseSettings", &MainMenuController::CloseSettings)
            .Action("OpenShop", &MainMenuController::OpenShop)
            .Action("CloseShop", &MainMenuController::CloseShop);
    return kClass;
}

void MainMenuController::Awake() {
    play = FieldHandle("play");
    sounds = FieldHandle("sounds");
    mainMenu = FieldHandle("mainMenu");
    settingsPopup = FieldHandle("settingsPopup");
    shopPopup = FieldHandle("shopPopup");
    quitPopup = FieldHandle("quitPopup");
    gdprPopup = FieldHandle("gdprPopup");
    // Optional, unlike the fields above. Without it the handle stays empty, and the back key goes
    // straight to closing the settings.
    if (HasField("creditsPopup")) creditsPopup = FieldHandle("creditsPopup");

    engine::Engine& engine = engine::Engine::Current();
    if (engine::GameObject* menu = mainMenu.Get()) {
        if (auto* animation = menu->GetComponent<engine::Animation>()) {
            // Play has to come before Advance, which moves the clip that is running. The 10
            // seconds are at least the clip's length, so one step reaches its end.
            animation->Play(kEntranceClip);
            // Reduced motion starts the menu where its entrance ends: nothing slides or grows.
            if (Accessibility::ReduceMotion()) animation->Advance(kEntranceSeconds);
        } else {
            ReportField("mainMenu", "names an object without an Animation");
        }
    }

    // Looked up once and kept as a handle, so Update does not search the scene each frame and a
    // missing text is logged once instead of on every frame.
    engine::GameObject* hints = engine.GetScene().Find(MenuPaths::kShopBalanceText);
    if (auto* text = hints ? hints->GetComponent<engine::UiText>() : nullptr) {
        balanceText = text->HandleAs(text);
    } else {
        engine.GetLog().Error(std::string(MenuPaths::kShopBalanceText) +
                              ": the shop's balance text is missing");
    }

    // Two separate memories: the stored key outlasts the run, the session flag lasts for this run.
    // The check is for the key's presence, not its value, so storing 0 would also keep the popup
    // away.
    if (!engine.Store().HasKey(Keys::kPrivacyAccepted) &&
        !GameSession::Current().ConsentPostponed()) {
        SetActive(gdprPopup, true);
    }
}

void MainMenuController::Start() {
    StartRoutine(Initialize());
}

// The wait may span many frames, so the button is fetched from its handle after it, not before.
// Start begins this routine, which adds one tap listener per controller.
engine::Routine MainMenuController::Initialize() {
    co_await engine::WaitUntil{[] { return SoundManager::Current() != nullptr; }};
    engine::GameObject* button = sounds.Get();
    if (!button) co_return;
    // Drawn from the manager's current state before any tap, so the button does not show whatever
    // state the layout left it in.
    SoundSwitch::ShowState(*button, SoundManager::Current()->soundOn);
    if (auto* tap = button->GetComponent<engine::Button>()) {
        // The listener keeps its own copy of the handle instead of the controller's pointer, and
        // looks the button up again at each tap, so a button that is gone makes the tap do
        // nothing.
        const engine::Handle<engine::GameObject> target = sounds;
        tap->AddListener([target] {
            if (engine::GameObject* soundButton = target.Get()) {
                SoundSwitch::Toggle(*soundButton);
            }
        });
    } else {
        ReportField("sounds", "names an object without a Button");
    }
}

void MainMenuController::Update() {
    engine::Engine& engine = engine::Engine::Current();
    if (engine.Input().backPressed) OnBackKey();
    // Redrawing every frame means code that changes the balance while the menu is open has no need
    // to notify this screen.
    HintBalance(engine.Store()).ShowIn(balanceText.Get());
}

// Closes one layer per press, innermost first. With the credits open over the settings, the first
// press hides the credits, the second the settings, and the third opens the quit question. A
// further press takes that question away again, so the back key alone does not quit the game.
void MainMenuController::OnBackKey() {
    // Closes at once, without the slide: the back key is the player's way out, not a show.
    if (IsActive(settingsPopup) && IsActive(creditsPopup)) {
        SetActive(creditsPopup, false);
    } else if (IsActive(settingsPopup)) {
        CloseSettings();
    } else if (IsActive(shopPopup)) {
        SetActive(shopPopup, false);
    } else if (!IsActive(quitPopup)) {
        SetActive(quitPopup, true);
    } else {
        SetActive(quitPopup, false);
    }
}

void MainMenuController::OnClickExit() {
    engine::Engine::Current().Quit();
}

void MainMenuController::OnClickContinue() {
    SetActive(quitPopup, false);
}

// The store is emptied and the database object destroyed before the menu loads, so the new screen
// finds neither. The consent key goes with the rest of the store, which is why the session flag
// must be cleared too: left at true, it would keep Awake from asking.
void MainMenuController::ClearAllData() {
    engine::Engine& engine = engine::Engine::Current();
    engine.Store().DeleteAll();
    // A reset is a first run: the consent is asked again even if it was put off.
    GameSession::Current().SetConsentPostponed(false);
    // The reloaded menu builds the database object afresh, which then runs its first-run
    // set-up against the empty store; the old one would otherwise survive as the only copy.
    if (engine::GameObject* databases = Levels(engine.GetScene()).Object()) {
        engine.GetScene().Destroy(*databases);
    }
    engine.LoadScreen(ScreenIndex(Screen::MainMenu));
}

void MainMenuController::OpenPrivacyPolicy() {
    Links::OpenPrivacyPolicy();
}

// The popup is not closed here. The key is written first, then the menu is loaded again, and its
// Awake finds the key and leaves the popup alone. In the other order the new menu could ask once
// more.
void MainMenuController::AcceptPrivacy() {
    engine::Engine& engine = engine::Engine::Current();
    engine.Store().SetInt(Keys::kPrivacyAccepted, 1);
    engine.LoadScreen(ScreenIndex(Screen::MainMenu));
}

// The answer goes to the session and not to the store, so reloading the menu in this run stays
// quiet while the next run asks again.
void MainMenuController::PostponePrivacy() {
    GameSession::Current().SetConsentPostponed(true);
    if (engine::GameObject* popup = gdprPopup.Get()) {
        if (auto* animation = popup->GetComponent<PopupAnimation>()) {
            // Close deactivates the popup itself once its animation ends. Going on to SetActive
            // below would hide it at once and cut that animation off.
            animation->Close();
            return;
        }
    }
    SetActive(gdprPopup, false);
}

void MainMenuController::RateUs() {
    engine::Engine& engine = engine::Engine::Current();
    const std::string link = Links::StoreApp(GameSession::Current().Settings().applicationId);
    if (link.empty()) {
        engine.GetLog().Error(
            "settings: no \"applicationId\", so the store page for rating cannot open");
    } else {
        engine.OpenUrl(link);
    }
    // The player chose to rate; the rate popup is not offered again either way.
    engine.Store().SetInt(Keys::kRated, 1);
}

void MainMenuController::SoundLightUp() {
    SoundManager::Play(Sounds::kLightUp);
}

void MainMenuController::SoundLightDown() {
    SoundManager::Play(Sounds::kLightDown);
}

void MainMenuController::OpenSettings() {
    Show(settingsPopup);
}

void MainMenuController::CloseSettings() {
    // What was opened from the settings (the credits, the reset question) closes with them.
    SetActive(settingsPopup, false);
}

void MainMenuController::OpenShop() {
    Show(shopPopup);
}

void MainMenuController::CloseShop() {
    SetActive(shopPopup, false);
}

}  // namespace stillframe
