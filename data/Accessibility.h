#pragma once

namespace stillframe {

// What the platform says the player prefers, where it tells: the browser's
// prefers-reduced-motion and prefers-contrast. Elsewhere both stay off.
struct PlatformWish {
    bool reduceMotion = false;
    bool highContrast = false;
};

enum class AccessibilityOption { ReduceMotion, HighContrast };

// The two switches of the settings. The stored choice wins once the player has flipped one;
// until then the platform's wish decides.
class Accessibility {
public:
    Accessibility() = delete;

    static bool IsOn(AccessibilityOption option);
    static void Set(AccessibilityOption option, bool on);

    static bool ReduceMotion() { return IsOn(AccessibilityOption::ReduceMotion); }
    static bool HighContrast() { return IsOn(AccessibilityOption::HighContrast); }

    // A popup's or a screen's fade when motion is reduced, in and out.
    static constexpr float kFadeSeconds = 0.15f;
};

}  // namespace stillframe
