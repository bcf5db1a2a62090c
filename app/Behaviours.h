#pragma once

namespace stillframe {

// Makes every behaviour class of the game known to the layouts. Safe to call more than once.
void RegisterBehaviours();

}  // namespace stillframe
