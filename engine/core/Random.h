#pragma once

#include <cstdint>

namespace engine {

// Seedable random numbers with the same sequence on every platform (the standard library's
// distributions differ between implementations).
class Random {
public:
    // Scripts and tests start here, so that they replay.
    static constexpr uint64_t kDefaultSeed = 0x5eed;
    // A seed from the system's entropy, for a player's launch: each deals its own boards.
    static uint64_t EntropySeed();

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(uint64_t seed);
    // A whole number from min up to, not including, max; min when the range is empty.
    int Range(int min, int max);
    // A number from 0 to 1, both included.
    float Value();
    // A number from min to max, both included.
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    uint32_t Next();
    uint64_t state_ = 0;
};

}  // namespace engine
