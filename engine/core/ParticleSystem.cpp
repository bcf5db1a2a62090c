#include "engine/core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other),
      startColor(other.startColor),
      burstCount(other.burstCount),
      startSpeed(other.startSpeed),
      startLifetime(other.startLifetime),
      startSize(other.startSize),
      gravity(other.gravity),
      playOnAwake(other.playOnAwake),
      loop(other.loop),
      seed_(other.seed_ * 747796405u + 2891336453u) {}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

float ParticleSystem::NextUnit() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ % 10000u) / 10000.0f;
}

void ParticleSystem::Play() {
    particles_.clear();
    for (int i = 0; i < burstCount; ++i) {
        const float angle = NextUnit() * 6.2831853f;
        const float speed = startSpeed * (0.5f + 0.5f * NextUnit());
        particles_.push_back({{0, 0},
                              {std::cos(angle) * speed, std::sin(angle) * speed},
                              0,
                              startLifetime * (0.7f + 0.3f * NextUnit())});
    }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    Color color = startColor;
    color.a *= std::clamp(1 - particle.age / particle.lifetime, 0.0f, 1.0f);
    return color;
}

void ParticleSystem::Advance(float dt) {
    for (Particle& particle : particles_) {
        particle.velocity.y -= gravity * dt;
        particle.position.x += particle.velocity.x * dt;
        particle.position.y += particle.velocity.y * dt;
        particle.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (loop && particles_.empty()) Play();
}

}  // namespace engine
