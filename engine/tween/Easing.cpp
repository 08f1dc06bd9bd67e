#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {

float ease(Ease curve, float a, float b, float p) {
    const float c = b - a;
    switch (curve) {
        case Ease::Linear:
            return a + c * p;
        case Ease::EaseInOutBack: {
            const float s = 1.70158f * 1.525f;
            float u = 2 * p;
            if (u < 1)
                return a + c / 2 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return a + c / 2 * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::EaseInBack: {
            const float s = 1.70158f;
            return a + c * p * p * ((s + 1) * p - s);
        }
        case Ease::EaseInOutSine:
            return a + c * (1 - std::cos(3.14159265358979f * p)) / 2;
        case Ease::EaseOutExpo:
            return a + c * (1 - std::pow(2.0f, -10 * p));
    }
    return b;
}

}  // namespace engine
