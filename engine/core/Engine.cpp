#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Anchor.h"
#include "engine/core/Animation.h"
#include "engine/core/Button.h"
#include "engine/core/InterfaceOrder.h"
#include "engine/core/ParticleSystem.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
Engine* current = nullptr;
}  // namespace

Engine::Engine(Platform& platform, std::unique_ptr<KeyValueStore> store, Log& log)
    : platform_(platform), store_(std::move(store)), log_(log), previous_(current) {
    current = this;
    scene_.SetRoutineRunner(&routines_);
    routines_.SetErrorHandler([this](std::string_view message) {
        log_.Error("A routine failed: " + std::string(message));
    });
    FollowScreen();
}

void Engine::FollowScreen() {
    const Vec2 size = platform_.ScreenSize();
    const float height = Letterbox::Fit(size.x, size.y).referenceHeight;
    if (height == camera_.referenceHeight) return;
    camera_.referenceHeight = height;
    Anchor::FollowAll(scene_);
}

Engine::~Engine() {
    scene_.Clear();
    routines_.StopAll();
    Shutdown();
    current = previous_;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::RegisterScreen(int index, ScreenBuilder builder) {
    screens_[index] = std::move(builder);
}

void Engine::LoadScreen(int index) {
    pendingScreen_ = index;
}

bool Engine::LoadScreenNow(int index) {
    pendingScreen_ = -1;
    // The first screen may do without the start-up's later pieces; no other one does.
    if (currentScreen_ >= 0) FinishStartUpNow();
    auto builder = screens_.find(index);
    if (builder == screens_.end()) {
        log_.Error("There is no screen " + std::to_string(index));
        return false;
    }
    scene_.ClearForScreenLoad();
    FollowScreen();
    // The screen that went takes its pictures with it; the next one decodes what it draws.
    assets_.Pictures().ReleaseAll();
    currentScreen_ = index;
    return builder->second(index);
}

std::string_view Engine::Version() const {
    return STILLFRAME_VERSION;
}

void Engine::OpenUrl(std::string_view url) {
    platform_.OpenUrl(url);
}

int Engine::ScreenHeight() const {
    return static_cast<int>(camera_.referenceHeight);
}

void Engine::RunFrame() {
    input_.BeginFrame();
    platform_.PollInput(input_);
    // After the input, which the platform mapped on the screen's shape of now.
    FollowScreen();
    input_.TrackDrag();
    GameObject* owner = TopModal(scene_);
    tapOwned_ = owner != nullptr;
    tapOwner_ = owner ? owner->GetHandle() : Handle<GameObject>{};
    deltaTime_ = platform_.FrameDelta() * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
    if (FirstFrameShown()) ContinueStartUp();

    PollServices();
    scrollDrag_.Frame(input_, camera_, scene_, deltaTime_);
    DispatchInterfaceTap();
    scene_.RunStartAndUpdate();
    routines_.Step(time_);
    tweens_.Step(deltaTime_);
    AdvanceEffects();
    EndFrame();
    store_->Commit();
}

bool Engine::TakeBackKey() {
    const bool pressed = input_.backPressed;
    input_.backPressed = false;
    return pressed;
}

bool Engine::InputCaught() const {
    return tapOwned_ || TopModal(scene_) != nullptr;
}

GameObject* Engine::ShownTapOwner() const {
    GameObject* owner = tapOwner_.Get();
    return owner && !owner->IsDestroyed() && owner->ActiveInHierarchy() ? owner : nullptr;
}

BoxCollider2D* Engine::WorldColliderAt(Vec2 worldPoint) const {
    if (!tapOwned_) return TopModal(scene_) ? nullptr : scene_.OverlapPoint(worldPoint);
    GameObject* owner = ShownTapOwner();
    return owner ? scene_.OverlapPoint(worldPoint, owner) : nullptr;
}

void Engine::DispatchInterfaceTap() {
    if (!input_.Tapped()) return;
    GameObject* owner = ShownTapOwner();
    if (tapOwned_ && !owner) return;
    const Vec3 world = camera_.ScreenToWorld(input_.pointerPosition);
    GameObject* hit = InterfaceObjectAt(scene_, {world.x, world.y}, owner);
    const bool inPopup = owner && hit && hit->IsWithin(*owner);
    for (GameObject* object = hit; object; object = object->Parent()) {
        // A button around the popup is not the popup's.
        if (inPopup && !object->IsWithin(*owner)) return;
        if (auto* button = object->GetComponent<Button>()) {
            if (button->IsInteractable()) button->Click();
            return;
        }
    }
}

void Engine::AdvanceEffects() {
    // Gathered first: a clip may switch objects on and off, or make new ones, and those
    // gathered still advance this frame.
    movingAnimations_.clear();
    movingParticles_.clear();
    for (Animation* animation : scene_.Animations()) {
        if (animation->IsActiveAndEnabled() && animation->IsPlaying())
            movingAnimations_.push_back(animation);
    }
    for (ParticleSystem* system : scene_.ParticleSystems()) {
        if (system->IsActiveAndEnabled() && system->IsAlive()) movingParticles_.push_back(system);
    }
    for (Animation* animation : movingAnimations_) {
        if (!animation->Object().IsDestroyed()) animation->Advance(deltaTime_);
    }
    for (ParticleSystem* system : movingParticles_) {
        if (!system->Object().IsDestroyed()) system->Advance(deltaTime_);
    }
}

void Engine::EndFrame() {
    scene_.EndFrame(time_);
    if (pendingScreen_ >= 0) LoadScreenNow(pendingScreen_);
}

int Engine::AddService(std::function<void()> poll, std::function<bool()> busy) {
    services_.push_back({++lastServiceId_, std::move(poll), std::move(busy)});
    return lastServiceId_;
}

void Engine::RemoveService(int id) {
    std::erase_if(services_, [id](const Service& service) { return service.id == id; });
}

void Engine::PollServices() {
    // By id, not by position: an answer's handler may add or remove services.
    std::vector<int> ids;
    for (const Service& service : services_)
        ids.push_back(service.id);
    for (const int id : ids) {
        const auto found = std::find_if(services_.begin(), services_.end(),
                                        [id](const Service& service) { return service.id == id; });
        if (found == services_.end() || !found->poll) continue;
        // A copy: the service may remove itself while it runs.
        const std::function<void()> poll = found->poll;
        poll();
    }
}

void Engine::AfterFirstFrame(std::function<void()> work) {
    afterFirstFrame_.push_back(std::move(work));
}

void Engine::FinishStartUpNow() {
    while (!afterFirstFrame_.empty())
        RunNextAfterFirstFrame();
}

void Engine::ContinueStartUp() {
    // A store opened later takes its file first, so that the next start's snapshot holds only
    // what the first screen read.
    if (store_->Opening()) return store_->FinishOpening();
    if (!afterFirstFrame_.empty()) return RunNextAfterFirstFrame();
    // Opening the sound device holds up its frame more than any other piece (85 ms in a
    // page): not while the first screen's entrance moves.
    if (NothingMoves() && platform_.StartUpLeft()) platform_.ContinueStartUp();
}

bool Engine::FirstFrameShown() const {
    return frameCount_ > 1 && platform_.FirstFrameShown();
}

void Engine::RunNextAfterFirstFrame() {
    // Taken off first: a piece may give another.
    const std::function<void()> work = std::move(afterFirstFrame_.front());
    afterFirstFrame_.pop_front();
    work();
}

bool Engine::IsIdle() const {
    if (store_->Opening() || !afterFirstFrame_.empty()) return false;
    // The platform's pieces wait for a still frame, which they then keep coming until done.
    if (FirstFrameShown() && platform_.StartUpLeft()) return false;
    return NothingMoves();
}

bool Engine::NothingMoves() const {
    if (pendingScreen_ >= 0 || routines_.HasTimedWaits() || tweens_.Active()) return false;
    if (scrollDrag_.Gliding()) return false;
    for (const Service& service : services_) {
        if (service.busy && service.busy()) return false;
    }
    // What AdvanceEffects would move; a disabled clip waits without moving anything.
    for (const Animation* animation : scene_.Animations()) {
        if (animation->IsActiveAndEnabled() && animation->IsPlaying()) return false;
    }
    for (const ParticleSystem* system : scene_.ParticleSystems()) {
        if (system->IsActiveAndEnabled() && system->IsAlive()) return false;
    }
    return !scene_.HasDelayedDestroys();
}

void Engine::Shutdown() {
    if (!store_) return;
    store_->FinishOpening();
    store_->Commit();
}

}  // namespace engine
