#include "screens/SelectionTile.h"

#include <charconv>

#include "data/GameSession.h"
#include "data/Keys.h"
#include "data/Levels.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Screen.h"
#include "sound/SoundManager.h"
#include "sound/SoundNames.h"

namespace stillframe {

namespace {

void SetLevel(const std::string& level) {
    GameSession::Current().Selection().level = level;
    engine::Engine::Current().Store().SetString(Keys::kSelectedLevel, level);
}

}  // namespace

const engine::BehaviourClass& SelectionTile::Class() {
    static const engine::BehaviourClass kClass =
        engine::BehaviourClass::Of<SelectionTile>()
            .Action("SelectLevel", &SelectionTile::SelectLevel)
            .Action("OpenLevel", &SelectionTile::OpenLevel)
            .Action("OpenPicture", &SelectionTile::OpenPicture)
            .Action("SoundLightUp", &SelectionTile::SoundLightUp)
            .Action("SoundLightDown", &SelectionTile::SoundLightDown);
    return kClass;
}

void SelectionTile::SelectLevel() {
    SetLevel(Object().Name());
}

void SelectionTile::OpenLevel() {
    engine::Engine::Current().LoadScreen(ScreenIndex(Screen::PictureSelect));
}

void SelectionTile::OpenPicture() {
    const std::string& name = Object().Name();
    int picture = 0;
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
    GameSession::Current().Selection().picture = picture;
    engine::Engine::Current().LoadScreen(ScreenIndex(Screen::Puzzle));
}

void SelectionTile::SoundLightUp() {
    SoundManager::Play(Sounds::kLightUp);
}

void SelectionTile::SoundLightDown() {
    SoundManager::Play(Sounds::kLightDown);
}

std::string SelectionTile::Select(const std::string& level, int picture) {
    const LevelDatabase* database = Levels::Current().Find(level);
    if (!database) return "there is no level \"" + level + "\"";
    const auto titles = database->Titles().size();
    if (titles == 0) return "level \"" + level + "\" has no pictures";
    if (picture < 0 || static_cast<size_t>(picture) >= titles) {
        return "level \"" + level + "\" has pictures 0 to " + std::to_string(titles - 1) +
               ", not " + std::to_string(picture);
    }
    SetLevel(level);
    GameSession::Current().Selection().picture = picture;
    return {};
}

}  // namespace stillframe
