// Numbers as text: our own shortest round-trip writer and decimal reader, which the browser build
// uses for lack of floating-point to_chars and from_chars, against the standard library's, so a
// report reads the same in the browser as natively.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"

namespace {

// The expected side of the comparisons. Called with no format or precision, to_chars gives the
// shortest text that reads back to the same value, in fixed or scientific form, whichever is
// shorter. T decides what counts as the same value, so 0.1f gives 0.1 and not the longer digits it
// would have as a double.
template <class T>
std::string standard(T value) {
    char buffer[512];
    // to_chars writes no terminating zero, so the string has to be cut at the returned end
    // pointer.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, ptr);
}

// Reinterprets a bit pattern instead of converting its numeric value. Bits must be at least as
// wide as T, because sizeof value bytes are read from it. Callers name T and let Bits be deduced.
template <class T, class Bits>
T fromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values whose text is easy to get wrong: where fixed and scientific are about as long, whole
// numbers written out in full, the ends of the range, subnormals, and times a run really reports.
std::vector<double> awkwardDoubles() {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already rounded
    // to 9007199254740992 before any text is made.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1,
                                  0.2,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  12.5,
                                  100,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1.5e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  123456789012345680.0,
                                  9007199254740993.0,
                                  1e-4,
                                  1e-5,
                                  0.00012345,
                                  1.2345e-5,
                                  5e-324,
                                  -5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::min(),
                                  4.35,
                                  0.016666666666666666,
                                  299792458};
    // Every power of two from the smallest subnormal to the top exponent. For normal values the
    // neighbour below is half as far away as the one above, so the range of digits that read back
    // correctly is lopsided.
    for (int e = -1074; e <= 1023; ++e)
        values.push_back(std::ldexp(1.0, e));
    // Crosses the switch between the two forms on both sides: 10000 stays fixed, while 100000 is
    // longer than 1e+05 and turns scientific.
    for (int e = -30; e <= 30; ++e)
        values.push_back(std::pow(10.0, e));
    // Ten minutes of frame times at 60 a second. The step of 7 shares no factor with 60, so all
    // sixty fractions of a second turn up.
    for (int frame = 0; frame <= 36000; frame += 7)
        values.push_back(frame / 60.0);
    return values;
}

TEST(NumberTextTest, DoublesAreWrittenAsTheStandardLibraryWritesThem) {
    for (double v : awkwardDoubles())
        ASSERT_EQ(engine::portable::shortestText(v), standard(v)) << v;
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 100000; ++i) {
        // Random bits rather than random numbers spread the values over the whole exponent range,
        // both signs included.
        const double v = fromBits<double>(random());
        if (std::isnan(v))
            continue;  // the sign and payload of a NaN are not part of the contract
        // Hexfloat shows the exact value, which a rounded decimal in the failure message could
        // hide.
        ASSERT_EQ(engine::portable::shortestText(v), standard(v)) << std::hexfloat << v;
    }
}

TEST(NumberTextTest, FloatsAreWrittenAsTheStandardLibraryWritesThem) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1,
                                 0.1f,
                                 0.3f,
                                 1.0f / 3,
                                 16777216,
                                 16777218,
                                 3e10f,
                                 1e-5f,
                                 1.5e-45f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 -11,
                                 0.001f};
    // The same sweep at float's limits: 2^-149 is its smallest subnormal and 2^127 its largest
    // power of two.
    for (int e = -149; e <= 127; ++e)
        values.push_back(std::ldexp(1.0f, e));
    for (int step = 0; step <= 3000; ++step)
        values.push_back(float(step) * 0.1f);
    for (float v : values)
        ASSERT_EQ(engine::portable::shortestText(v), standard(v)) << v;
    std::mt19937 random(20261224);
    for (int i = 0; i < 100000; ++i) {
        // The generator's result type may be wider than 32 bits; the cast makes the copied pattern
        // exactly as wide as a float.
        const float v = fromBits<float>(uint32_t(random()));
        if (std::isnan(v))
            continue;
        ASSERT_EQ(engine::portable::shortestText(v), standard(v)) << std::hexfloat << v;
    }
}

TEST(NumberTextTest, InfinitiesAreNamed) {
    EXPECT_EQ(engine::portable::shortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(engine::portable::shortestText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(engine::portable::shortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// A text counts as accepted only if the whole of it is a number in range. from_chars reads the 1
// of "1e" but stops before the e, so that is a refusal, as are a leading plus or space and the
// overflowing 1e400.
TEST(NumberTextTest, DecimalsAreReadAsTheStandardLibraryReadsThem) {
    const char* texts[] = {"0",
                           "-0",
                           "1",
                           "-1.5",
                           "0.1",
                           "+1",
                           " 1",
                           "1 ",
                           "1e5",
                           "1E-5",
                           "1e",
                           "1e+",
                           "0x10",
                           "-0x1p3",
                           ".5",
                           "5.",
                           "-.5",
                           ".",
                           "-",
                           "",
                           "inf",
                           "-inf",
                           "Infinity",
                           "nan",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "1e-310",
                           "4.9e-324",
                           "2.5e-324",
                           "12.345678901234567890123",
                           "1..2",
                           "1.2.3",
                           "e5",
                           "--1",
                           "0005",
                           "1_000",
                           "١"};
    for (const char* text : texts) {
        const std::string_view view(text);
        // Both start at 42 so that a refusal can be checked too: the reader must then leave its
        // output untouched.
        double expected = 42, actual = 42;
        const auto [ptr, ec] = std::from_chars(view.data(), view.data() + view.size(), expected);
        const bool standardAccepts = ec == std::errc() && ptr == view.data() + view.size();
        // from_chars stores a value even when it stops early, as with "1.2.3", so the marker is
        // put back before comparing.
        if (!standardAccepts)
            expected = 42;
        const bool ours = engine::portable::parseNumberText(view, actual);
        EXPECT_EQ(ours, standardAccepts) << "'" << text << "'";
        // A NaN never equals itself, so it needs its own check.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << text;
        else
            EXPECT_EQ(actual, expected) << "'" << text << "'";
    }
}

// Checks writer and reader against each other, without the standard library. The comparison is
// exact, since shortest text must still single out one double.
TEST(NumberTextTest, WrittenNumbersReadBackExactly) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double v = fromBits<double>(random());
        if (!std::isfinite(v))
            continue;
        double back = 0;
        ASSERT_TRUE(engine::portable::parseNumberText(engine::portable::shortestText(v), back)) << v;
        ASSERT_EQ(back, v);
    }
}

}  // namespace
