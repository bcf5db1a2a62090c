#include "lang/LanguageSwitch.h"

#include <utility>

#include "data/GameSession.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "data/Price.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/core/UiText.h"
#include "engine/store/KeyValueStore.h"
#include "lang/TextLookup.h"
#include "sound/SoundManager.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

using ObjectHandle = engine::Handle<engine::GameObject>;

constexpr std::string_view kMenuCanvas = "MainMenu/Canvas/";

// Language frames in language order, below the settings popup's "LangPopup".
constexpr std::array<std::string_view, kLanguageCount> kFrames = {
    "EnglishLangFrame",    "RussianLangFrame", "DeutschLangFrame",
    "FrenchLangFrame",     "ItalianLangFrame", "SpanishLangFrame",
    "PortugueseLangFrame", "DutchLangFrame",   "TurkishLangFrame"};
constexpr std::array<std::string_view, kLanguageCount> kPictureFields = {
    "enLang", "ruLang", "deLang", "frLang", "itLang", "esLang", "ptLang", "nlLang", "trLang"};
using Picture = std::shared_ptr<const engine::Sprite> LanguageSwitch::*;
constexpr std::array<Picture, kLanguageCount> kPictures = {
    &LanguageSwitch::enLang, &LanguageSwitch::ruLang, &LanguageSwitch::deLang,
    &LanguageSwitch::frLang, &LanguageSwitch::itLang, &LanguageSwitch::esLang,
    &LanguageSwitch::ptLang, &LanguageSwitch::nlLang, &LanguageSwitch::trLang};

// The shop's price texts and the products they price, as settings.json names them.
constexpr std::pair<std::string_view, std::string_view> kPriceTexts[] = {
    {"Hint100Price", "brenvoy_hints_100"},
    {"Hint250Price", "brenvoy_hints_250"},
    {"Hint500Price", "brenvoy_hints_500"},
    {"RemoveAdsPrice", "brenvoy_remove_ads"},
};

constexpr engine::Color kMarked{1, 1, 0, 1};
constexpr engine::Color kUnmarked{1, 1, 1, 1};

engine::Scene& CurrentScene() {
    return engine::Engine::Current().GetScene();
}

ObjectHandle FindMenuObject(std::string_view path) {
    std::string full(kMenuCanvas);
    full += path;
    engine::GameObject* found = CurrentScene().Find(full);
    if (!found)
        engine::Engine::Current().GetLog().Error(full + ": the main menu has no such object");
    return found ? found->GetHandle() : ObjectHandle();
}

// A missing text is an authoring fault of the menu's layout; the rest still gets its text.
void SetText(const ObjectHandle& base, std::string_view path, const std::string& text) {
    engine::GameObject* root = base.Get();
    if (!root) return;
    engine::GameObject* object = root->Find(path);
    auto* uiText = object ? object->GetComponent<engine::UiText>() : nullptr;
    if (!uiText) {
        engine::Engine::Current().GetLog().Error(root->Path() + "/" + std::string(path) +
                                                 ": no UiText for the language switch to fill");
        return;
    }
    uiText->text = text;
}

engine::UiImage* FrameImage(const ObjectHandle& settingsPopup, std::string_view frame) {
    engine::GameObject* settings = settingsPopup.Get();
    engine::GameObject* list = settings ? settings->FindChild("LangPopup") : nullptr;
    engine::GameObject* object = list ? list->FindChild(frame) : nullptr;
    return object ? object->GetComponent<engine::UiImage>() : nullptr;
}

}  // namespace

const engine::BehaviourClass& LanguageSwitch::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<LanguageSwitch>()
            .Action("SetEnglish", &LanguageSwitch::SetEnglish)
            .Action("SetRussian", &LanguageSwitch::SetRussian)
            .Action("SetGerman", &LanguageSwitch::SetGerman)
            .Action("SetFrench", &LanguageSwitch::SetFrench)
            .Action("SetItalian", &LanguageSwitch::SetItalian)
            .Action("SetSpanish", &LanguageSwitch::SetSpanish)
            .Action("SetPortuguese", &LanguageSwitch::SetPortuguese)
            .Action("SetDutch", &LanguageSwitch::SetDutch)
            .Action("SetTurkish", &LanguageSwitch::SetTurkish);
    return kClass;
}

void LanguageSwitch::Awake() {
    if (HasField("langButton")) langButton = FieldHandle("langButton");
    if (HasField("langPopup")) langPopup = FieldHandle("langPopup");
    const engine::Assets& assets = engine::Engine::Current().GetAssets();
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string_view field = kPictureFields[static_cast<size_t>(language)];
        const std::string name = FieldString(field);
        if (name.empty()) continue;
        auto sprite = assets.FindSprite(name);
        if (!sprite) ReportField(field, "names the sprite \"" + name + "\", which is not loaded");
        this->*kPictures[static_cast<size_t>(language)] = std::move(sprite);
    }
    SetUp();
}

void LanguageSwitch::SetUp() {
    settingsPopup = FindMenuObject("SettingsPopup");
    shopPopup = FindMenuObject("ShopPopup");
    gdprPopup = FindMenuObject("PopupGDPR/PanelGDPR");
    quitPopup = FindMenuObject("QuitPopup/QuitPanel");
    updatePopup = FindMenuObject("UpdatePopup/UpdatePanel");

    if (!engine::Engine::Current().Store().HasKey(Keys::kLanguage)) {
        if (Levels(CurrentScene()).Awaited()) {
            StartRoutine(StoreNewPlayersLanguageLater());
        } else {
            StoreNewPlayersLanguage();
        }
    }
    RefreshLanguage();
    ShowCurrentLanguage();
}

void LanguageSwitch::StoreNewPlayersLanguage() {
    engine::KeyValueStore& store = engine::Engine::Current().Store();
    if (store.HasKey(Keys::kLanguage)) return;
    LevelDatabase* first = Levels(CurrentScene()).First();
    if (first && !first->LanguageNames().empty()) {
        // Stored as a text on purpose: the integer read of it gives English until the player
        // picks a language, and the key's presence keeps this from running again.
        languageName = first->LanguageNames().front();
        store.SetString(Keys::kLanguage, languageName);
    } else {
        engine::Engine::Current().GetLog().Error(
            "Databases/Level_1_: no first level, so no language is stored for a new player");
    }
}

engine::Routine LanguageSwitch::StoreNewPlayersLanguageLater() {
    co_await engine::WaitUntil{[] { return !Levels::Current().Awaited(); }};
    StoreNewPlayersLanguage();
}

void LanguageSwitch::RefreshLanguage() {
    if (engine::GameObject* play = CurrentScene().Find("MainMenu/Canvas/PlayButton/Text")) {
        if (auto* text = play->GetComponent<engine::UiText>()) text->text = Localized(Text::Play);
    }
    SetText(quitPopup, "QuitText",
            Localized(Text::AreYouSure) + " " + Localized(Text::YouWantToQuit) + "?");
    SetText(settingsPopup, "SoundsText", Localized(Text::SoundsOnOff));
    SetText(settingsPopup, "LangText", Localized(Text::Language));
    SetText(settingsPopup, "ReduceMotionText", Localized(Text::ReduceMotion));
    SetText(settingsPopup, "HighContrastText", Localized(Text::HighContrast));
    SetText(settingsPopup, "ResetText", Localized(Text::ResetGame));
    SetText(settingsPopup, "RateUsText", Localized(Text::RateUs));
    SetText(settingsPopup, "RestoreText", Localized(Text::RestorePurchases));
    SetText(settingsPopup, "AreYouSurePopup/AreYouSurePanel/AreYouSureText",
            Localized(Text::AreYouSure) + "?");
    SetText(shopPopup, "Hint100Text", Localized(Text::Buy100Hints));
    SetText(shopPopup, "Hint250Text", Localized(Text::Buy250Hints));
    SetText(shopPopup, "Hint500Text", Localized(Text::Buy500Hints));
    SetText(shopPopup, "RemoveAdsText", Localized(Text::RemoveAds));
    const auto& prices = GameSession::Current().Settings().prices;
    for (const auto& [object, product] : kPriceTexts) {
        const auto price = prices.find(product);
        SetText(
            shopPopup, object,
            price == prices.end() ? std::string() : FormatPrice(price->second, CurrentLanguage()));
    }
    // Consent is given by a tap that reloads the menu, so this stays true while the menu is up.
    const bool consent = engine::Engine::Current().Store().HasKey(Keys::kPrivacyAccepted);
    SetText(shopPopup, "HintFreeText",
            Localized(consent ? Text::WatchVideoForOneHint : Text::VideosNeedConsent));
    SetText(shopPopup, "AdsText", Localized(Text::Advertising));
    SetText(shopPopup, "YourHints/HintsText", Localized(Text::YourHints));
    SetText(settingsPopup, "AdsSettingsText", Localized(Text::PrivacyPolicy));
    SetText(settingsPopup, "CreditsPopup/CreditsPanel/CreditsTitle", Localized(Text::Credits));
    SetText(settingsPopup, "CreditsPopup/CreditsPanel/CreditsText",
            Localized(Text::PictureCredits));
    SetText(gdprPopup, "ButtonPrivacy/ButtonPrivacyText", Localized(Text::PrivacyPolicy));
    SetText(gdprPopup, "ButtonAccept/ButtonAcceptText", Localized(Text::Accept));
    SetText(gdprPopup, "ButtonNotNow/ButtonNotNowText", Localized(Text::NotNow));
    SetText(gdprPopup, "GGPRText", Localized(Text::WeCareAboutYourPrivacy));
    SetText(updatePopup, "UpdateText", Localized(Text::NewVersionAvailable));
    SetText(updatePopup, "UpdateButton/Text", Localized(Text::Update));
}

void LanguageSwitch::ShowCurrentLanguage() {
    const int language = engine::Engine::Current().Store().GetInt(Keys::kLanguage, 0);
    if (language < 0 || language >= kLanguageCount) return;
    MarkCurrentLanguage();
    if (engine::UiImage* frame =
            FrameImage(settingsPopup, kFrames[static_cast<size_t>(language)])) {
        frame->color = kMarked;
    }
    engine::GameObject* consent = gdprPopup.Get();
    engine::GameObject* button = consent ? consent->FindChild("ChooseLangButton") : nullptr;
    auto* image = button ? button->GetComponent<engine::UiImage>() : nullptr;
    // Without authored pictures the button keeps the look its layout gave it.
    const auto& picture = this->*kPictures[static_cast<size_t>(language)];
    if (image && picture) image->sprite = picture;
}

void LanguageSwitch::MarkCurrentLanguage() {
    for (const std::string_view frame : kFrames) {
        if (engine::UiImage* image = FrameImage(settingsPopup, frame)) image->color = kUnmarked;
    }
}

void LanguageSwitch::ChooseLanguage(int language) {
    engine::Engine::Current().Store().SetInt(Keys::kLanguage, language);
    SoundManager::Play(Sounds::kLightSwitch);
    SetUp();
}

void LanguageSwitch::SetEnglish() {
    ChooseLanguage(0);
}
void LanguageSwitch::SetRussian() {
    ChooseLanguage(1);
}
void LanguageSwitch::SetGerman() {
    ChooseLanguage(2);
}
void LanguageSwitch::SetFrench() {
    ChooseLanguage(3);
}
void LanguageSwitch::SetItalian() {
    ChooseLanguage(4);
}
void LanguageSwitch::SetSpanish() {
    ChooseLanguage(5);
}
void LanguageSwitch::SetPortuguese() {
    ChooseLanguage(6);
}
void LanguageSwitch::SetDutch() {
    ChooseLanguage(7);
}
void LanguageSwitch::SetTurkish() {
    ChooseLanguage(8);
}

}  // namespace stillframe
