#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Camera.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollDrag.h"
#include "engine/platform/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Tweener.h"

namespace engine {

class Animation;
class BoxCollider2D;
class KeyValueStore;
class ParticleSystem;
class Platform;

// Builds a screen's objects into the scene; false when its layout could not be built.
using ScreenBuilder = std::function<bool(int index)>;

// The running engine: one scene, its clock, input, store, assets and services of the machine.
// There is one at a time; behaviours reach it through Engine::Current(), as classic engines'
// static facades do.
class Engine {
public:
    Engine(Platform& platform, std::unique_ptr<KeyValueStore> store, Log& log);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Scene& GetScene() { return scene_; }
    Log& GetLog() { return log_; }
    const InputState& Input() const { return input_; }
    // This frame's back key, taken so that nothing later in the frame sees it: an overlay that
    // the back key closes takes it first, from its service poll. False when it was not pressed
    // or was taken already.
    bool TakeBackKey();
    // This frame's input belongs to a popup (Modal) that was up when the frame began or is up
    // now, so its closing tap and the tap that opened it count too: the keys should leave the
    // input alone.
    bool InputCaught() const;
    // The world's point query for this frame's tap: while a popup was up when the frame began,
    // only colliders inside it answer (none once the tap closed it); a popup that this tap
    // opened takes it from the world too.
    BoxCollider2D* WorldColliderAt(Vec2 worldPoint) const;
    Random& GetRandom() { return random_; }
    KeyValueStore& Store() { return *store_; }
    Assets& GetAssets() { return assets_; }
    // Its reference height follows the platform's screen at every frame and screen load.
    Camera& GetCamera() { return camera_; }
    RoutineRunner& Routines() { return routines_; }
    Tweener& Tweens() { return tweens_; }
    Platform& GetPlatform() { return platform_; }

    // Game time: seconds since start, advanced by each frame's delta.
    double Time() const { return time_; }
    float DeltaTime() const { return deltaTime_; }
    long FrameCount() const { return frameCount_; }
    // Game time per frame as a multiple of the platform's frame: above 1 a headless run
    // fast-forwards clips, tweens and waits (autoplay settling a screen), 1 for play.
    void SetTimeScale(float scale) { timeScale_ = scale; }

    void RegisterScreen(int index, ScreenBuilder builder);
    // Replaces the current screen at the end of this frame.
    void LoadScreen(int index);
    // Replaces it now; for start-up and tools, never from inside a frame.
    bool LoadScreenNow(int index);
    int CurrentScreen() const { return currentScreen_; }

    std::string_view Version() const;
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void OpenUrl(std::string_view url);
    // In reference pixels, as interface objects are placed: from 1920 up on a taller screen,
    // whatever its pixels (a phone's, a high-density window's).
    int ScreenHeight() const;

    // One frame: input, services' answers, scroll drags and interface taps, start and
    // every-frame hooks, routines, tweens, clips and particles, end of frame (destroys, screen
    // load), store commit. Drawing is not part of it: the loop draws the frame after it
    // (FrameLoop::Step), and a script only when it asks for a screenshot.
    void RunFrame();
    // Nothing is moving or waiting: the loop may sleep until input.
    bool IsIdle() const;

    // A service that answers later (a network fetch, a purchase) is polled at the start of
    // each frame, right after input, so whatever it delivers runs inside the frame and is
    // committed with it; while busy is true the loop stays awake for the answer. Returns the
    // id that removes it: a service that goes away before the engine must remove itself.
    int AddService(std::function<void()> poll, std::function<bool()> busy);
    void RemoveService(int id);

    // Start-up work the first frame does without, such as reading what only later screens show.
    // Once that frame is on the screen, the start-up goes on a piece a frame, so that none of
    // the first screen's frames waits for all of it: the store opens its file, then each piece
    // given here runs in turn, then, once nothing moves, the platform's own
    // (Platform::ContinueStartUp). Pieces given here all run before a second screen is built,
    // and none if the game ends first.
    void AfterFirstFrame(std::function<void()> work);
    // Runs the pieces given to AfterFirstFrame that are left, now: for tools and tests that
    // look at what they make before any frame.
    void FinishStartUpNow();

    // Commits the store; at quit.
    void Shutdown();

private:
    // The camera and the anchored objects follow the platform's screen shape.
    void FollowScreen();
    void DispatchInterfaceTap();
    // The popup that owns this frame's tap, still shown; nullptr when it is gone.
    GameObject* ShownTapOwner() const;
    void AdvanceEffects();
    void EndFrame();
    void PollServices();
    // One piece of the start-up left once the first frame is on the screen.
    void ContinueStartUp();
    void RunNextAfterFirstFrame();
    bool FirstFrameShown() const;
    // No clip, particle, tween, timed wait, drag, busy service or screen change pending.
    bool NothingMoves() const;

    struct Service {
        int id;
        std::function<void()> poll;
        std::function<bool()> busy;
    };

    Platform& platform_;
    std::unique_ptr<KeyValueStore> store_;
    Log& log_;
    Scene scene_;
    InputState input_;
    // The topmost popup when the frame began: this frame's tap is its alone.
    bool tapOwned_ = false;
    Handle<GameObject> tapOwner_;
    ScrollDrag scrollDrag_;
    Random random_;
    Assets assets_;
    Camera camera_;
    RoutineRunner routines_;
    Tweener tweens_;
    std::map<int, ScreenBuilder> screens_;
    int currentScreen_ = -1;
    int pendingScreen_ = -1;
    double time_ = 0;
    float deltaTime_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    std::deque<std::function<void()>> afterFirstFrame_;
    std::vector<Service> services_;
    // AdvanceEffects' lists, kept so a frame allocates nothing for them.
    std::vector<Animation*> movingAnimations_;
    std::vector<ParticleSystem*> movingParticles_;
    int lastServiceId_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
