#include "app/BrowserWish.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Bit 1: prefers-reduced-motion: reduce; bit 2: prefers-contrast: more. A browser without
// matchMedia tells nothing.
// clang-format off
EM_JS(int, BrowserWishBits, (), {
    if (typeof matchMedia !== 'function') return 0;
    return (matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0) |
           (matchMedia('(prefers-contrast: more)').matches ? 2 : 0);
});
// clang-format on

}  // namespace

// For the browser test: bit 1 while reduced motion is on, bit 2 while high contrast is, as the
// running game follows them (called through Module.ccall).
extern "C" EMSCRIPTEN_KEEPALIVE int StillframeAccessibility() {
    return (stillframe::Accessibility::ReduceMotion() ? 1 : 0) |
           (stillframe::Accessibility::HighContrast() ? 2 : 0);
}
#endif

namespace stillframe {

PlatformWish ReadBrowserWish() {
    PlatformWish wish;
#ifdef __EMSCRIPTEN__
    const int bits = BrowserWishBits();
    wish.reduceMotion = (bits & 1) != 0;
    wish.highContrast = (bits & 2) != 0;
#endif
    return wish;
}

}  // namespace stillframe
