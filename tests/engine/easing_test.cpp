// Easing curves against the figures the HUD and the track objects are laid out by.

#include <gtest/gtest.h>

#include <iterator>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "engine/tween/Easing.h"
#include "tests/support/CaseNames.h"

using engine::Ease;
using engine::ease;

namespace {

struct Point {
    Ease curve;
    float from, to, p, expected;
};

void PrintTo(const Point& pt, std::ostream* os) {
    static constexpr const char* kNames[] = {"Linear", "EaseInOutBack", "EaseInBack", "EaseInOutSine",
                                             "EaseOutExpo"};
    const size_t curve = size_t(pt.curve);
    *os << (curve < std::size(kNames) ? kNames[curve] : "Curve") << " " << pt.from << " to " << pt.to
        << " at " << pt.p;
}

class EasingPointTest : public ::testing::TestWithParam<Point> {};

TEST_P(EasingPointTest, ValueAtProgress) {
    const Point pt = GetParam();
    EXPECT_NEAR(ease(pt.curve, pt.from, pt.to, pt.p), pt.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, EasingPointTest,
    ::testing::Values(
        // Every curve starts at its start value.
        Point{Ease::Linear, 3, 7, 0, 3}, Point{Ease::EaseInOutBack, -1000, 90, 0, -1000},
        Point{Ease::EaseInBack, 11, 10, 0, 11}, Point{Ease::EaseInOutSine, -2, 4, 0, -2},
        Point{Ease::EaseOutExpo, 1, 8, 0, 1},
        // Linear and the back curves end on the end value; so does the sine.
        Point{Ease::Linear, 3, 7, 1, 7}, Point{Ease::EaseInOutBack, -1000, 90, 1, 90},
        Point{Ease::EaseInBack, 11, 10, 1, 10}, Point{Ease::EaseInOutSine, -2, 4, 1, 4},
        // Linear in between.
        Point{Ease::Linear, 3, 7, 0.25f, 4},
        // Back in-out is symmetric about the middle, where it is halfway.
        Point{Ease::EaseInOutBack, 0, 100, 0.5f, 50},
        // A quarter of the way through it is still backing off: 50 x 0.25 x (3.5949095 x 0.5 - 2.5949095).
        Point{Ease::EaseInOutBack, 0, 100, 0.25f, -9.9682f},
        // Back in at p = 0.5: 0.25 x (2.70158 x 0.5 - 1.70158) = -0.0877.
        Point{Ease::EaseInBack, 0, 1, 0.5f, -0.0876975f},
        // Sine in-out: (1 - cos(pi p)) / 2.
        Point{Ease::EaseInOutSine, 0, 1, 0.5f, 0.5f}, Point{Ease::EaseInOutSine, 0, 1, 0.25f, 0.1464466f},
        // Exponential out: 1 - 2^(-10 p); half the way after a tenth of the time, and not quite
        // there at p = 1 (the tween itself delivers the end).
        Point{Ease::EaseOutExpo, 0, 1, 0.1f, 0.5f}, Point{Ease::EaseOutExpo, 1, 8, 0.3f, 1 + 7 * 0.875f},
        Point{Ease::EaseOutExpo, 0, 1, 1, 1 - 1.0f / 1024}),
    testsupport::NameFromPrint());

// The extremes of a curve over a fine sweep of progress.
static void sweep(Ease curve, float from, float to, float& lo, float& hi) {
    lo = hi = from;
    for (int i = 0; i <= 100000; ++i) {
        const float v = ease(curve, from, to, float(i) / 100000);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

TEST(EasingTest, BackInOutSlideOvershootsBothEndsByAboutATenth) {
    // A drawable sliding from x = -1000 to x = 90 first backs off, then passes 90 by about 109.
    float lo, hi;
    sweep(Ease::EaseInOutBack, -1000, 90, lo, hi);
    EXPECT_NEAR(hi - 90, 109, 1);
    EXPECT_NEAR(-1000 - lo, 109, 1);
}

TEST(EasingTest, BackInEnergyGaugeWidensFirst) {
    // Energy 11 -> 10 on a 3.48-units-per-energy gauge: 38.28 -> 34.8, widening to about 38.63 first.
    float lo, hi;
    sweep(Ease::EaseInBack, 11, 10, lo, hi);
    EXPECT_NEAR(hi * 3.48f, 38.63f, 0.01f);
    EXPECT_FLOAT_EQ(lo, 10);
    // A change of 0 (energy capped at 100) stays put.
    sweep(Ease::EaseInBack, 100, 100, lo, hi);
    EXPECT_FLOAT_EQ(lo, 100);
    EXPECT_FLOAT_EQ(hi, 100);
}

TEST(EasingTest, SineAndExpoNeverLeaveTheirRange) {
    for (Ease curve : {Ease::EaseInOutSine, Ease::EaseOutExpo, Ease::Linear}) {
        float lo, hi;
        sweep(curve, 1, 8, lo, hi);
        EXPECT_GE(lo, 1);
        EXPECT_LE(hi, 8);
    }
}

}  // namespace
