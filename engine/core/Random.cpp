#include "engine/core/Random.h"

#include <random>

namespace engine {

uint64_t Random::EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

void Random::Seed(uint64_t seed) {
    state_ = seed;
    Next();
}

// PCG32 (O'Neill): small, fast and statistically sound for a game.
uint32_t Random::Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((-rotation) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>((uint64_t{Next()} * span) >> 32));
}

float Random::Value() {
    return static_cast<float>(Next() / 4294967295.0);
}

}  // namespace engine
