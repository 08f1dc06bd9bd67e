// The in-line rounding a counting HUD number is shown by, against the standard library's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace {

TEST(RoundToIntTest, RoundsAsLroundDoes) {
    // Halves both ways, the float just below a half (a sum with 0.5 would round it up), integers,
    // and numbers past 2^23, where every float is whole.
    const float cases[] = {0.0f,        -0.0f,        0.5f,        -0.5f,  1.5f,    2.5f,     -2.5f,
                           0.49999997f, -0.49999997f, 1.4999999f,  7.0f,   -7.0f,   12345.5f, -12345.5f,
                           8388607.5f,  8388609.0f,   16777216.0f, 1.0e9f, -1.0e9f, 99.99999f};
    for (float v : cases)
        EXPECT_EQ(engine::roundToInt(v), std::lround(v)) << v;
    // Numbers a count from 0 to 20,000 passes through, a little under one apart, and their negatives.
    for (int i = 0; i <= 20000000; i += 997) {
        const float v = float(i) / 1000.0f;
        ASSERT_EQ(engine::roundToInt(v), std::lround(v)) << v;
        ASSERT_EQ(engine::roundToInt(-v), std::lround(-v)) << -v;
    }
}

}  // namespace
