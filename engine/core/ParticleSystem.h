#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

// A burst of particles thrown out from its object, drawn as small squares. It plays when its
// object wakes unless playOnAwake is off. Its random numbers are its own, so effects never
// shift the game's sequence.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";

    struct Particle {
        Vec2 position;  // relative to the object, world units
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    Color startColor;
    int burstCount = 30;
    float startSpeed = 2;
    float startLifetime = 1;
    float startSize = 0.08f;  // world units
    float gravity = 1;        // world units per second², downwards
    bool playOnAwake = true;
    bool loop = false;

    void Play();
    void Stop() { particles_.clear(); }
    bool IsAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Colour of a particle now: the start colour fading out over its life.
    Color ColorOf(const Particle& particle) const;
    void Advance(float dt);

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

protected:
    void Awake() override;

private:
    float NextUnit();

    std::vector<Particle> particles_;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
