/*
 * Runs a SoundManager inside a real engine on a headless platform and checks which sounds reach
 * that platform, at what volume, and what gets logged or stored. The fixture builds an engine over
 * a store folder that outlives it, so a restart keeps stored values while scene and manager start
 * afresh. Tests shape the manager through the fixture's JSON fields, which screen 0 reads when it
 * loads, so changes must come before that load. The manager becomes current only once a frame or a
 * start pass has run. Platform and log also outlive the engines, so what they recorded carries
 * over between restarts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/GameSession.h"
#include "data/Keys.h"
#include "engine/base/Log.h"
#include "engine/core/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/UiImage.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "sound/SoundManager.h"
#include "sound/SoundSwitch.h"
#include "tests/support/TempFolder.h"

namespace stillframe {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using nlohmann::json;

struct Played {
    std::string name;
    float volume;
    // Lets EXPECT_EQ compare whole vectors of plays. Volumes are compared exactly, which is fine
    // for the 0 and 1 used here.
    friend bool operator==(const Played&, const Played&) = default;
};

// A run on a real store file with a few sounds loaded through the platform. Screen 0 brings
// the manager's object, as the main menu does; screen 1 is empty.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        Start();
    }
    // Members die in reverse order, so without this reset the fields that screen 0's loader reads
    // would go before the engine that holds the loader.
    ~SoundManagerTest() override { engine.reset(); }

    void Start() {
        engine = std::make_unique<engine::Engine>(platform,
                                                  engine::KeyValueStore::Open(folder, log), log);
        for (const char* name : {"Light Up", "Win.a", "Win.b", "Lose", "Use"}) {
            const fs::path file = folder / (std::string(name) + ".wav");
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the platform loads it.
            std::ofstream(file) << "RIFF";
            const int id = platform.LoadSound(file);
            engine->GetAssets().AddSound(
                std::make_shared<engine::AudioClip>(engine::AudioClip{name, id}));
        }
        // The loader captures the fixture, not a copy of the fields, so each load of screen 0
        // builds a new manager object from the fields as they are then.
        engine->RegisterScreen(0, [this](int) {
            auto object = std::make_unique<GameObject>("SoundManager");
            object->AddComponent<engine::AudioSource>();
            object->AddComponent<SoundManager>().SetFields(fields);
            engine->GetScene().AddRoot(std::move(object));
            return true;
        });
        engine->RegisterScreen(1, [](int) { return true; });
    }
    void Restart() {
        // The old engine must go first: assigning over it in Start would open the store a second
        // time while the old engine still held it.
        engine.reset();
        Start();
    }
    // The main menu up and started.
    SoundManager& StartMenu() {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(engine->LoadScreenNow(0));
        engine->RunFrame();
        EXPECT_NE(SoundManager::Current(), nullptr);
        return *SoundManager::Current();
    }

    std::vector<Played> PlayedSounds() const {
        std::vector<Played> played;
        for (const auto& sound : platform.PlayedSounds())
            played.push_back({sound.name, sound.volume});
        return played;
    }
    int ManagerCount() const {
        int count = 0;
        engine->GetScene().ForEachObject([&](GameObject& object) {
            if (object.GetComponent<SoundManager>()) ++count;
        });
        return count;
    }

    // Declared before the folder, whose initialiser reads its path.
    testing_support::TempFolder temp{"stillframe-sound"};
    fs::path folder = temp.Path();
    engine::Log log;
    engine::HeadlessPlatform platform;
    // One for the test: the engines of its restarts come and go inside it.
    GameSession session;
    std::unique_ptr<engine::Engine> engine;
    // The doubled braces make the player field a JSON object with one key, while the sounds become
    // an array of strings. The path "." names the manager's own object.
    json fields = {{"sounds", {"Light Up", "Win.a", "Lose", "Use"}},
                   {"soundsPlayer", {{"object", "."}}}};
};

// An absent key and a stored 1 both start with sound on and write nothing. A stored 0 starts with
// sound off and leaves a pending write, though the value remains 0.
TEST_F(SoundManagerTest, TheStoredSwitchCanOnlyTurnSoundOff) {
    const struct {
        const char* name;
        int stored;  // -1: absent
        bool on;
        bool written;
    } cases[] = {
        {"absent", -1, true, false}, {"stored 0", 0, false, true}, {"stored 1", 1, true, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        engine->Store().DeleteAll();
        if (each.stored >= 0) engine->Store().SetInt(Keys::kSoundOn, each.stored);
        Restart();

        ASSERT_TRUE(engine->LoadScreenNow(0));
        EXPECT_EQ(SoundManager::Current(), nullptr);  // the main menu waits for the start
        // Nothing may be pending before the start, so that a pending change found further down can
        // only come from the start itself.
        ASSERT_FALSE(engine->Store().HasPendingChanges());
        engine->GetScene().RunStartAndUpdate();

        SoundManager* manager = SoundManager::Current();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->soundOn, each.on);
        EXPECT_EQ(manager->soundsPlayer->mute, !each.on);
        EXPECT_EQ(engine->Store().HasPendingChanges(), each.written);
        EXPECT_EQ(engine->Store().HasKey(Keys::kSoundOn), each.stored >= 0);
        // The fallback of -1 matches the table's mark for an absent key, so one comparison serves
        // all three rows.
        EXPECT_EQ(engine->Store().GetInt(Keys::kSoundOn, -1), each.stored);
        EXPECT_TRUE(manager->Object().IsPersistent());
    }
}

// A sound's name is its clip's name up to the dot, so "Win.a" and "Win.b" both claim "Win". In the
// second row the collision ends the table, and "Lose" is never reached. In the third, "Applause"
// was never loaded, which ends it after "Light Up". An empty list is no error.
TEST_F(SoundManagerTest, TheTableStopsAtTheFirstCollisionOrEmptyEntry) {
    const struct {
        std::vector<std::string> clips;
        std::vector<std::string> names;
        std::vector<std::string> errors;
    } cases[] = {
        {{"Light Up", "Win.a", "Lose"}, {"Light Up", "Lose", "Win"}, {}},
        {{"Light Up", "Win.a", "Win.b", "Lose"},
         {"Light Up", "Win"},
         {"There are no sounds available"}},
        {{"Light Up", "Applause", "Lose"}, {"Light Up"}, {"There are no sounds available"}},
        {{}, {}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(json(each.clips).dump());
        fields["sounds"] = each.clips;
        Restart();
        log.Clear();
        SoundManager& manager = StartMenu();

        std::vector<std::string> names;
        // The names come out sorted, not in clip order, so the first row expects "Lose" before
        // "Win".
        for (const auto& [name, clip] : manager.clipsByName)
            names.push_back(name);
        EXPECT_EQ(names, each.names);
        EXPECT_EQ(log.Errors(), each.errors);
        // On a collision the first clip keeps the name.
        if (manager.clipsByName.contains("Win")) {
            EXPECT_EQ(manager.clipsByName.at("Win")->name, "Win.a");
        }
    }
}

// Muting does not drop a play: "Use" still reaches the platform, at volume 0. Sounds played back
// to back, even the same one twice, are each recorded.
TEST_F(SoundManagerTest, EffectsOverlapAndPlaySilentlyWhileMuted) {
    SoundManager& manager = StartMenu();
    manager.PlaySound("Win");
    manager.PlaySound("Light Up");
    manager.PlaySound("Win");
    manager.SetSoundOn(false);
    manager.PlaySound("Use");
    manager.SetSoundOn(true);
    manager.PlaySound("Lose");

    EXPECT_EQ(PlayedSounds(),
              (std::vector<Played>{
                  {"Win.a", 1}, {"Light Up", 1}, {"Win.a", 1}, {"Use", 0}, {"Lose", 1}}));
    EXPECT_TRUE(log.Errors().empty());
}

// Six calls give two errors, one for each unknown name. "Win.a" fails because the table knows that
// clip as "Win".
TEST_F(SoundManagerTest, AMissingSoundPlaysNothingAndIsReportedOnce) {
    SoundManager& manager = StartMenu();
    for (int i = 0; i < 3; ++i) {
        manager.PlaySound("Applause");
        manager.PlaySound("Win.a");  // a clip name, not a sound name
    }
    EXPECT_TRUE(PlayedSounds().empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"No sound named \"Applause\"",
                                                      "No sound named \"Win.a\""}));
}

TEST_F(SoundManagerTest, TheSoundButtonTwiceRestoresItsLookAndTheSwitch) {
    SoundManager& manager = StartMenu();
    GameObject& button = engine->GetScene().CreateRoot("SoundsButton");
    const engine::Color authored{0.2f, 0.4f, 0.6f, 0.75f};
    button.AddComponent<engine::UiImage>().color = authored;
    auto& image = *button.GetComponent<engine::UiImage>();
    GameObject& mark = button.CreateChild(std::string(SoundSwitch::kOffMark));
    // A hidden mark is the look of sound on, which the manager starts with.
    mark.SetActive(false);

    // Off, the face stays as authored and the mark crosses the note out.
    SoundSwitch::Toggle(button);
    EXPECT_EQ(image.color, authored);
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_FALSE(manager.soundOn);
    EXPECT_TRUE(manager.soundsPlayer->mute);
    EXPECT_EQ(engine->Store().GetInt(Keys::kSoundOn, -1), 0);

    SoundSwitch::Toggle(button);
    EXPECT_EQ(image.color, authored);
    EXPECT_FALSE(mark.ActiveSelf());
    EXPECT_TRUE(manager.soundOn);
    EXPECT_FALSE(manager.soundsPlayer->mute);
    EXPECT_EQ(engine->Store().GetInt(Keys::kSoundOn, -1), 1);
    EXPECT_TRUE(log.Errors().empty());

    // A layout without the mark still switches, and says what the player will not see.
    GameObject& bare = engine->GetScene().CreateRoot("Bare");
    // Sound is on again after the two toggles above, so this third one turns it off even though
    // the object has neither mark nor image.
    SoundSwitch::Toggle(bare);
    EXPECT_FALSE(manager.soundOn);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Bare: the sound button has no \"OffMark\", so sound off looks "
                                "like sound on"}));
}

// Three manager objects are built in all, one by StartMenu and two by the loop's visits to screen
// 0. Only the first may remain, and it must also live through screen 1.
TEST_F(SoundManagerTest, EveryVisitOfTheMenuKeepsTheFirstManager) {
    SoundManager& first = StartMenu();
    for (int screen : {1, 0, 1, 0}) {
        engine->LoadScreen(screen);
        engine->RunFrame();
    }
    EXPECT_EQ(ManagerCount(), 1);
    EXPECT_EQ(SoundManager::Current(), &first);
    first.PlaySound("Lose");
    EXPECT_EQ(PlayedSounds(), (std::vector<Played>{{"Lose", 1}}));

    engine->GetScene().Destroy(first.Object());
    // No frame runs in between, so destroying the object has to clear the current manager at once.
    EXPECT_EQ(SoundManager::Current(), nullptr);
}

// The manager outlives the screen change, so it is the new visit to the menu that must bring it
// back in line with the emptied store. It turns on without writing the key again.
TEST_F(SoundManagerTest, AfterAResetTheKeptManagerIsOnAgain) {
    SoundManager& manager = StartMenu();
    manager.SetSoundOn(false);
    engine->RunFrame();

    engine->Store().DeleteAll();
    engine->LoadScreen(0);
    engine->RunFrame();

    EXPECT_EQ(SoundManager::Current(), &manager);
    EXPECT_TRUE(manager.soundOn);
    EXPECT_FALSE(manager.soundsPlayer->mute);
    EXPECT_FALSE(engine->Store().HasKey(Keys::kSoundOn));
}

TEST_F(SoundManagerTest, ThePlayerIsTheAudioSourceTheFieldNames) {
    enum class Speaker { None, Child, ScreenRoot };
    const struct {
        const char* name;
        // A path that names nothing does not fall back to the manager's own source: that row has
        // one, yet plays nothing and reports an error.
        json player;  // null: no field
        bool ownSource;
        Speaker speaker;
        bool plays;
        bool reported;
    } cases[] = {
        {"no field: its own", nullptr, true, Speaker::None, true, false},
        {"a child", {{"object", "./Speaker"}}, true, Speaker::Child, true, false},
        {"no source anywhere", nullptr, false, Speaker::None, false, true},
        {"a path that names nothing", {{"object", "./Speaker"}}, true, Speaker::None, false, true},
        {"a screen object, gone with its screen",
         {{"object", "Speaker"}},
         false,
         Speaker::ScreenRoot,
         false,
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Restart();
        log.Clear();
        // The platform keeps plays from earlier rows. The first two rows play one sound each, so
        // the third starts at 2 and must end at 2.
        const size_t playedBefore = platform.PlayedSounds().size();
        json authored = fields;
        authored.erase("soundsPlayer");
        if (!each.player.is_null()) authored["soundsPlayer"] = each.player;

        auto object = std::make_unique<GameObject>("SoundManager");
        if (each.ownSource) object->AddComponent<engine::AudioSource>();
        engine::AudioSource* speaker = nullptr;
        if (each.speaker == Speaker::Child)
            speaker = &object->CreateChild("Speaker").AddComponent<engine::AudioSource>();
        // This speaker is a root of the scene, so its path has no "./" in front, and it is in
        // place before the manager starts.
        if (each.speaker == Speaker::ScreenRoot)
            speaker = &engine->GetScene().CreateRoot("Speaker").AddComponent<engine::AudioSource>();
        object->AddComponent<SoundManager>().SetFields(authored);
        engine->GetScene().AddRoot(std::move(object));
        engine->RunFrame();
        ASSERT_NE(SoundManager::Current(), nullptr);
        SoundManager& manager = *SoundManager::Current();
        if (speaker) {
            EXPECT_EQ(manager.soundsPlayer, speaker);
        }
        // Loading screen 1 destroys the speaker while the manager persists, so its player is gone
        // before the calls below.
        if (each.speaker == Speaker::ScreenRoot) {
            engine->LoadScreen(1);
            engine->RunFrame();
        }

        manager.SetSoundOn(false);
        // The pointer dangles once the screen's speaker is destroyed. That row has plays set to
        // false, which keeps it from being read here.
        if (speaker && each.plays) {
            EXPECT_TRUE(speaker->mute);
        }
        manager.SetSoundOn(true);
        manager.PlaySound("Win");
        EXPECT_EQ(platform.PlayedSounds().size() - playedBefore, each.plays ? 1u : 0u);
        // Counts everything logged since the row began, so a missing player is reported once
        // across the start, both switches and the play. A player lost with its screen is not
        // reported at all.
        EXPECT_EQ(log.Errors().size(), each.reported ? 1u : 0u);
    }
}

}  // namespace
}  // namespace stillframe
