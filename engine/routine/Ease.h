#pragma once

namespace engine {

// Robert Penner's easing curves, kept exact: InExpo jumps from 0 to 2^-10 just after the
// start and OutExpo leaps to 1 from just under it at the end, as his equations do.
enum class Ease { Linear, InExpo, OutExpo, InOutExpo, InQuad, OutQuad, InOutQuad };

// The eased fraction for a linear fraction t; t is clamped to [0, 1] (NaN counts as 0).
float Evaluate(Ease ease, float t);

}  // namespace engine
