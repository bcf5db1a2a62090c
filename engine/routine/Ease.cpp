#include "engine/routine/Ease.h"

#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InExpo:
            return t == 0 ? 0.0f : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1.0f : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: {
            if (t == 0 || t == 1) return t;
            const float u = 2 * t;
            if (u < 1) return 0.5f * std::exp2(10 * (u - 1));
            return 0.5f * (2 - std::exp2(-10 * (u - 1)));
        }
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            const float u = 2 * t;
            if (u < 1) return 0.5f * u * u;
            const float v = u - 1;
            return -0.5f * (v * (v - 2) - 1);
        }
    }
    return t;
}

}  // namespace engine
