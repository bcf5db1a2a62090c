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
    // Adds, or takes away with a negative count. A balance edited up to the limit stays there
    // rather than wrapping round to a debt.
    void Add(int hints);
    // The balance a first run starts with; a stored one is kept.
    void StartWith(int hints);
    // Shows the balance as its number; without a text, nothing.
    void ShowIn(engine::UiText* text) const;

private:
    engine::KeyValueStore& store_;
};

}  // namespace stillframe
