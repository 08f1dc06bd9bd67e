/*
 * Blends a start value into an end value along a curve; the Vec3 form repeats three of the scalar
 * formulas and calls the scalar form for the rest, so a change to a repeated formula belongs in
 * both.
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
            if (u < 1)
                return a + c / 2 * (u * u * ((s + 1) * u - s));
            // At p = 0.5, u becomes -1 and the factor -1 + 2 = 1, so this half starts at a + c /
            // 2, where the first one ends.
            u -= 2;
            return a + c / 2 * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::EaseInBack: {
            const float s = 1.70158f;
            // Negative until p passes s / (s + 1), about 0.63: at p = 0.5 the factor is about
            // -0.088.
            return a + c * p * p * ((s + 1) * p - s);
        }
        case Ease::EaseInOutSine:
            return a + c * (1 - std::cos(3.14159265358979f * p)) / 2;
        case Ease::EaseOutExpo:
            // p = 1 gives 1 - 1/1024, just short of b, so Tweens hands over the end value itself.
            return a + c * (1 - std::pow(2.0f, -10 * p));
    }
    return b;
}

Vec3 ease(Ease curve, Vec3 a, Vec3 b, float p) {
    const Vec3 c = b - a;
    switch (curve) {
        case Ease::EaseInOutBack: {
            // As ease() above, term for term: c / 2 times a factor of p alone.
            const float s = 1.70158f * 1.525f;
            float u = 2 * p;
            float k;
            if (u < 1) {
                k = u * u * ((s + 1) * u - s);
            } else {
                u -= 2;
                k = u * u * ((s + 1) * u + s) + 2;
            }
            return {a.x + c.x / 2 * k, a.y + c.y / 2 * k, a.z + c.z / 2 * k};
        }
        case Ease::EaseInOutSine: {
            const float k = 1 - std::cos(3.14159265358979f * p);
            // Halved after the product with c, in the scalar form's order, so the rounding agrees.
            return {a.x + c.x * k / 2, a.y + c.y * k / 2, a.z + c.z * k / 2};
        }
        case Ease::EaseOutExpo: {
            const float k = 1 - std::pow(2.0f, -10 * p);
            return {a.x + c.x * k, a.y + c.y * k, a.z + c.z * k};
        }
        case Ease::Linear:
        case Ease::EaseInBack:
            break;
    }
    // c * p * p * ... multiplies from the left: each coordinate goes through the whole formula.
    return {ease(curve, a.x, b.x, p), ease(curve, a.y, b.y, p), ease(curve, a.z, b.z, p)};
}

}  // namespace engine
