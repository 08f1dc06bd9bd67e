/*
 * Works out the eased value for a start, an end and a progress p, for one number or for three
 * coordinates; the three share one factor where the curve allows it, in the same order of
 * operations, so both ways round alike.
 */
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
            // The halves meet at p = 0.5: u = 1 makes this product 1, and u = -1 makes the one
            // below 1 too, so both give a + c / 2.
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
            // At p = 1 this is 1 - 1/1024 of the change, short of b, so Tweens sets the end value
            // itself.
            return a + c * (1 - std::pow(2.0f, -10 * p));
    }
    return b;
}

float easeFactor(Ease curve, float p) {
    // As ease() above, term for term: the part of each formula that stands apart from a and c.
    switch (curve) {
        case Ease::EaseInOutBack: {
            const float s = 1.70158f * 1.525f;
            float u = 2 * p;
            if (u < 1)
                return u * u * ((s + 1) * u - s);
            u -= 2;
            return u * u * ((s + 1) * u + s) + 2;
        }
        case Ease::EaseInOutSine:
            // Runs from 0 to 2; easeByFactor halves it after multiplying by the change.
            return 1 - std::cos(3.14159265358979f * p);
        case Ease::EaseOutExpo:
            return 1 - std::pow(2.0f, -10 * p);
        case Ease::Linear:
        case Ease::EaseInBack:
            break;
    }
    // Not a usable factor for EaseInBack: easeByFactor would make a linear move of it, so callers
    // check sharesFactor first.
    return p;
}

Vec3 ease(Ease curve, Vec3 a, Vec3 b, float p) {
    const Vec3 c = b - a;
    return sharesFactor(curve) ? easeByFactor(curve, a, c, easeFactor(curve, p)) : easeEach(curve, a, c, p);
}

}  // namespace engine
