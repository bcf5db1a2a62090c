#pragma once

namespace engine {
class KeyValueStore;
class UiText;
}  // namespace engine

namespace stillframe {

// The player's hint balance as the store keeps it, and as every screen shows it.
class HintBalance {
public:
    explicit HintBalance(engine::KeyValueStore& store) : store_(store) {}

    int Get() const;
    // Every change of the balance goes through these two: the sum is taken in 64 bits and held
    // at the limits of an int, so a balance edited up to the limit stays there rather than
    // wrapping round to a debt, and a price never wraps one round to a fortune.
    void Add(int hints);
    void Spend(int hints);
    // The balance a first run starts with; a stored one is kept.
    void StartWith(int hints);
    // Shows the balance as its number; without a text, nothing.
    void ShowIn(engine::UiText* text) const;

private:
    void Change(long long hints);

    engine::KeyValueStore& store_;
};

}  // namespace stillframe
