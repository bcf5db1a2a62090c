/*
 * Carries the player's choice from the select screens to the next one. Tapping a level stores its
 * name and loads the picture select screen; tapping a picture reads the number from the tile's
 * name and loads the puzzle screen. The choice lives in statics, so it outlasts the tile that was
 * tapped, and the level also goes to the store. Select makes the same choice from code, after
 * checking that it exists.
 */
#include "screens/RefreshPics.h"

#include <charconv>

#include "data/Keys.h"
#include "data/WordsDatabase.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "sound/SoundManager.h"

namespace stillframe {

namespace {

// Passed straight to LoadScreen, so both must follow any change in the numbering of the screens.
constexpr int kPictureSelectScreen = 2;
constexpr int kPuzzleScreen = 3;

// The static and the stored key must name the same level, so set them together here. The picture
// select screen reads the stored one.
void SetLevel(const std::string& level) {
    RefreshPics::selectedLevel = level;
    engine::Engine::Current().Store().SetString(Keys::kSelectedLevel, level);
}

}  // namespace

std::string RefreshPics::selectedLevel;
// -1 means no picture has been chosen yet, as picture numbers start at 0.
int RefreshPics::picsSelected = -1;

const engine::BehaviourClass& RefreshPics::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<RefreshPics>()
            .Action("selectedThisObjectName", &RefreshPics::selectedThisObjectName)
            .Action("OnClickLevel", &RefreshPics::OnClickLevel)
            .Action("OnClickPics", &RefreshPics::OnClickPics)
            .Action("SoundLightUp", &RefreshPics::SoundLightUp)
            .Action("SoundLightDown", &RefreshPics::SoundLightDown);
    return kClass;
}

// The object's name is the level's key, so renaming a level tile changes which level it selects.
void RefreshPics::selectedThisObjectName() {
    SetLevel(Object().Name());
}

// Does not record the level itself. selectedThisObjectName has to run for the same tap, before the
// next screen reads the key.
void RefreshPics::OnClickLevel() {
    engine::Engine::Current().LoadScreen(kPictureSelectScreen);
}

void RefreshPics::OnClickPics() {
    const std::string& name = Object().Name();
    int picture = 0;
    // The whole name must be a number that fits an int. "12" gives 12; "12a" stops at the "a", so
    // end falls short of the name's end and it is refused.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), picture);
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) {
        // The picture select screen names its tiles by index; anything else is a fault of its
        // layout, and opening the puzzle on a guess would show the wrong picture.
        engine::Engine::Current().GetLog().Error(Object().Path() +
                                                 ": a picture tile should be named by its "
                                                 "picture's number, not \"" +
                                                 name + "\"");
        return;
    }
    picsSelected = picture;
    engine::Engine::Current().LoadScreen(kPuzzleScreen);
}

void RefreshPics::SoundLightUp() {
    SoundManager::Play("Light Up");
}

void RefreshPics::SoundLightDown() {
    SoundManager::Play("Light Down");
}

// Returns an empty string on success and otherwise a message saying what does not exist. All
// checks come before the first write, so a refused call leaves the earlier choice untouched.
std::string RefreshPics::Select(const std::string& level, int picture) {
    const engine::Scene& scene = engine::Engine::Current().GetScene();
    const engine::GameObject* databases = scene.Find("Databases");
    const engine::GameObject* holder = databases ? databases->FindChild(level) : nullptr;
    const auto* database = holder ? holder->GetComponent<WordsDatabase>() : nullptr;
    if (!database) return "there is no level \"" + level + "\"";
    const auto titles = database->words_List.size();
    // Handled before the range check, whose message prints titles - 1: with no titles that
    // unsigned value would wrap to a huge number.
    if (titles == 0) return "level \"" + level + "\" has no pictures";
    // The sign is tested first because the cast would turn -1 into a very large value. With 5
    // titles, 0 to 4 pass and 5 is refused.
    if (picture < 0 || static_cast<size_t>(picture) >= titles) {
        return "level \"" + level + "\" has pictures 0 to " + std::to_string(titles - 1) +
               ", not " + std::to_string(picture);
    }
    SetLevel(level);
    picsSelected = picture;
    return {};
}

}  // namespace stillframe
