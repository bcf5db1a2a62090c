#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/LevelDatabase.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Sprite.h"
#include "engine/routine/Routine.h"

namespace stillframe {

// The main menu's language switch: gives a first-time player a stored language, fills every
// text of the menu and its popups in the current language, and marks that language in the
// settings' language list. The other screens read the language when they are built.
// Authored fields: "langButton" and "langPopup" ({"object": path}, kept for the layout), and
// the language pictures "enLang" … "trLang" (sprite names, in language order).
class LanguageSwitch : public engine::BehaviourOf<LanguageSwitch> {
public:
    static constexpr std::string_view kTypeName = "LanguageSwitch";
    static const engine::BehaviourClass& Class();

    std::string languageName;
    engine::Handle<engine::GameObject> langButton;
    engine::Handle<engine::GameObject> langPopup;
    engine::Handle<engine::GameObject> settingsPopup;
    engine::Handle<engine::GameObject> shopPopup;
    engine::Handle<engine::GameObject> gdprPopup;
    engine::Handle<engine::GameObject> quitPopup;
    engine::Handle<engine::GameObject> updatePopup;
    std::shared_ptr<const engine::Sprite> enLang, ruLang, deLang, frLang, itLang, esLang, ptLang,
        nlLang, trLang;

    // Every main-menu text again, in the current language; hidden popups included.
    void RefreshLanguage();
    void ShowCurrentLanguage();
    void MarkCurrentLanguage();

    void SetEnglish();
    void SetRussian();
    void SetGerman();
    void SetFrench();
    void SetItalian();
    void SetSpanish();
    void SetPortuguese();
    void SetDutch();
    void SetTurkish();

protected:
    void Awake() override;

private:
    // The creation steps, run again by every language handler.
    void SetUp();
    // For a new player, from the first level: at once, or when the levels are read.
    void StoreNewPlayersLanguage();
    engine::Routine StoreNewPlayersLanguageLater();
    void ChooseLanguage(int language);
};

}  // namespace stillframe
