#pragma once

#include "data/Accessibility.h"

namespace stillframe {

// The player's wishes as the browser tells them (prefers-reduced-motion: reduce,
// prefers-contrast: more), read once at start; a build without a browser has none.
PlatformWish ReadBrowserWish();

}  // namespace stillframe
