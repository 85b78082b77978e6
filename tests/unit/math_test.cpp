// Random numbers drawn from the seeded sequence, the scalar helpers and
// simplex noise.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Random numbers, scalar helpers and noise are compared with results worked out independently in
// the tests. The random tests record the raw values behind a seed with sequence(), seed again and
// check each function against expectedRandom or a plain fraction of those values. The generator is
// global, so the second seeding is essential, and the next raw value afterwards shows how many
// draws a function made. The noise tests run the one- to four-dimensional functions through the
// common kNoise table, many of them at repeatable points from Sampler.
constexpr int kSeed = 20240611;

// A window that only answers its size, so the runner's size queries work
// without a display. It outlives every test because the runner keeps it.
class SizedWindow : public ofAppBaseWindow {
public:
    // Reads the fields at each call, so a test changes the window size just by assigning to width
    // and height.
    ofPoint getWindowSize() override { return ofPoint(static_cast<float>(width), static_cast<float>(height)); }
    int width = 0;
    int height = 0;
};

// Installs the shared window on first use and returns the same object every time. Callers set the
// size they need, as an earlier test may have left another.
SizedWindow& sizedWindow() {
    static SizedWindow window;
    static bool installed = false;
    if (!installed) {
        ofSetupOpenGL(&window, 0, 0, OF_WINDOW);
        installed = true;
    }
    return window;
}

// The first `count` values of the sequence after seeding with seed, each
// recovered exactly from ofRandomuf (a multiple of 1/32768).
std::vector<int> sequence(int seed, int count) {
    // Restarts the global generator and leaves it advanced by count values, so callers must seed
    // again before they compare a function with the result.
    ofSeedRandom(seed);
    std::vector<int> values;
    // A 15-bit value and the factor 32768 are both exact in a float, so the product gives the
    // integer back without rounding.
    for (int n = 0; n < count; ++n) values.push_back(static_cast<int>(ofRandomuf() * 32768.0f));
    return values;
}

// ofRandom's result for the bounds low < high and the sequence value r.
float expectedRandom(float low, float high, int r) {
    // The order and precision of these steps matter because the tests compare for equality: the
    // product is rounded to float, then the division and the addition run in double and are
    // rounded once on return.
    const float range = high - low;
    const float scaled = range * static_cast<float>(r);
    return static_cast<float>(scaled / 32768.0 + low);
}

TEST(RandomTest, SequenceValuesAreFifteenBitsOfTheRuntimeGenerator) {
    const std::vector<int> values = sequence(kSeed, 50);
    // Seeding directly replays the same numbers through std::rand. The values had to be collected
    // first, since both ways draw from the same generator.
    std::srand(static_cast<unsigned>(kSeed));
    for (int value : values) {
        EXPECT_EQ(value, std::rand() & 0x7fff);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
}

TEST(RandomTest, SameSeedRestartsTheSequenceAndOtherSeedsDiffer) {
    EXPECT_EQ(sequence(kSeed, 20), sequence(kSeed, 20));
    EXPECT_NE(sequence(kSeed, 20), sequence(kSeed + 1, 20));
}

TEST(RandomTest, RandomFollowsTheFormulaWithOneValuePerCall) {
    const std::vector<int> r = sequence(kSeed, 4);
    // Recording the sequence has used up its values; without this the calls would draw from the
    // fifth one on.
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandom(10.0f, 20.0f), expectedRandom(10.0f, 20.0f, r[0]));
    EXPECT_EQ(ofRandom(-3.5f, 0.25f), expectedRandom(-3.5f, 0.25f, r[1]));
    EXPECT_EQ(ofRandom(0.0f, 1e6f), expectedRandom(0.0f, 1e6f, r[2]));
    // Finding the fourth value here proves that each of the three calls above drew exactly one.
    EXPECT_EQ(ofRandomuf() * 32768.0f, static_cast<float>(r[3]));
}

TEST(RandomTest, EqualBoundsReturnAtOnceWithoutDrawing) {
    const std::vector<int> r = sequence(kSeed, 1);
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandom(5.0f, 5.0f), 5.0f);
    // The two zeros compare equal, so this accepts a result of either sign.
    EXPECT_EQ(ofRandom(-0.0f, 0.0f), -0.0f);
    // The first value is still unused, so the equal bounds drew nothing.
    EXPECT_EQ(ofRandomuf() * 32768.0f, static_cast<float>(r[0]));
}

TEST(RandomTest, ReversedBoundsUseTheSameSingleValue) {
    const std::vector<int> r = sequence(kSeed, 2);
    ofSeedRandom(kSeed);
    const float reversed = ofRandom(10.0f, 2.0f);
    // Reversed bounds are put in order before scaling: the result is 2 + 8 * r / 32768, not a
    // value counted down from 10.
    EXPECT_EQ(reversed, expectedRandom(2.0f, 10.0f, r[0]));
    EXPECT_EQ(ofRandomuf() * 32768.0f, static_cast<float>(r[1]));
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandom(2.0f, 10.0f), reversed);
}

TEST(RandomTest, OneBoundIsTheRangeFromZero) {
    const float bounds[] = {10.0f, -4.0f, 1024.0f, 0.5f};
    const std::vector<int> r = sequence(kSeed, 4);
    ofSeedRandom(kSeed);
    for (int n = 0; n < 4; ++n) {
        const float max = bounds[n];
        // A negative bound becomes the lower end: -4 gives the range from -4 up to 0.
        EXPECT_EQ(ofRandom(max), expectedRandom(std::min(0.0f, max), std::max(0.0f, max), r[n])) << "max " << max;
    }
    // Zero is an empty range: 0 at once, no value drawn.
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandom(0.0f), 0.0f);
    EXPECT_EQ(ofRandomuf() * 32768.0f, static_cast<float>(r[0]));
}

TEST(RandomTest, RandomStaysInsideHalfOpenRange) {
    ofSeedRandom(kSeed);
    for (int n = 0; n < 20000; ++n) {
        // The steps are 4 / 32768, so the largest possible result is 3 - 1/8192. A float holds
        // that exactly, so it cannot round up to the excluded end.
        const float v = ofRandom(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST(RandomTest, SignedAndUnitRandomAreExactStepsOfTheSequence) {
    // Two values are used per pass: ofRandomf takes those at even positions, ofRandomuf those at
    // odd ones.
    const std::vector<int> r = sequence(kSeed, 2000);
    ofSeedRandom(kSeed);
    for (int n = 0; n < 1000; ++n) {
        const float f = ofRandomf();
        // The raw value 0 maps to -1, 16384 to 0 and 32767 to just below 1.
        EXPECT_EQ(f, static_cast<float>(r[2 * n]) / 16384.0f - 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
        const float uf = ofRandomuf();
        EXPECT_EQ(uf, static_cast<float>(r[2 * n + 1]) / 32768.0f);
        EXPECT_GE(uf, 0.0f);
        EXPECT_LT(uf, 1.0f);
    }
}

TEST(RandomTest, EndsOfTheSequenceGiveTheEndsOfTheRanges) {
    // Find seeds whose first value is 0 and 32767.
    int seedForZero = -1, seedForTop = -1;
    // The loop stops as soon as both seeds are found. If first values are spread evenly, each of
    // the 32768 possible ones turns up about 64 times in this many seeds.
    for (int seed = 0; seed < (1 << 21) && (seedForZero < 0 || seedForTop < 0); ++seed) {
        std::srand(static_cast<unsigned>(seed));
        const int r = std::rand() & 0x7fff;
        if (r == 0 && seedForZero < 0) seedForZero = seed;
        if (r == 32767 && seedForTop < 0) seedForTop = seed;
    }
    // Without a seed of its own the checks below would run on an unrelated sequence, so a failed
    // search ends the test here.
    ASSERT_GE(seedForZero, 0);
    ASSERT_GE(seedForTop, 0);

    ofSeedRandom(seedForZero);
    // The lowest raw value gives the smaller bound even though the bounds are passed in reverse.
    EXPECT_EQ(ofRandom(10.0f, 2.0f), 2.0f);
    // Every check needs the first value of the sequence, so the seed is set again before each
    // draw.
    ofSeedRandom(seedForZero);
    EXPECT_EQ(ofRandomf(), -1.0f);
    ofSeedRandom(seedForZero);
    EXPECT_EQ(ofRandomuf(), 0.0f);

    ofSeedRandom(seedForTop);
    EXPECT_EQ(ofRandomf(), 0.99993896484375f);  // 32767 / 16384 - 1
    ofSeedRandom(seedForTop);
    EXPECT_EQ(ofRandomuf(), 0.999969482421875f);  // 32767 / 32768
    ofSeedRandom(seedForTop);
    // Even the highest raw value stays below the upper bound.
    EXPECT_EQ(ofRandom(2.0f, 10.0f), 9.999755859375f);  // 2 + 8 * 32767 / 32768
}

TEST(RandomTest, WidthAndHeightSpanTheWindowInSteps) {
    SizedWindow& window = sizedWindow();
    window.width = 1024;
    window.height = 768;
    const std::vector<int> r = sequence(kSeed, 2);
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandomWidth(), expectedRandom(0.0f, 1024.0f, r[0]));
    EXPECT_EQ(ofRandomHeight(), expectedRandom(0.0f, 768.0f, r[1]));
    for (int n = 0; n < 5000; ++n) {
        const float x = ofRandomWidth();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1024.0f);
        // The step is 1024 / 32768 = 1/32, so 32 times any result is a whole number.
        ASSERT_EQ(x * 32.0f, std::floor(x * 32.0f)) << x << " is not a multiple of 1/32";
        const float y = ofRandomHeight();
        ASSERT_GE(y, 0.0f);
        ASSERT_LT(y, 768.0f);
        // 768 / 32768 = 3/128.
        ASSERT_EQ(y * 128.0f / 3.0f, std::floor(y * 128.0f / 3.0f)) << y << " is not a multiple of 3/128";
    }
    // The runner keeps this window, so its size goes back to zero for whatever asks next.
    window.width = 0;
    window.height = 0;
}

TEST(RandomTest, ZeroSizedWindowGivesZeroWithoutDrawing) {
    SizedWindow& window = sizedWindow();
    window.width = 0;
    window.height = 0;
    // Two calls on an empty range must leave this first value for the ofRandomuf below.
    const std::vector<int> r = sequence(kSeed, 1);
    ofSeedRandom(kSeed);
    EXPECT_EQ(ofRandomWidth(), 0.0f);
    EXPECT_EQ(ofRandomHeight(), 0.0f);
    EXPECT_EQ(ofRandomuf() * 32768.0f, static_cast<float>(r[0]));
}

TEST(MathTest, NextPow2) {
    // Inputs of 1 or less give 1, and an exact power of two is returned as it is: 64 stays 64
    // while 65 goes up to 128.
    const struct {
        int n;
        int expected;
    } cases[] = {
        {-7, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1000, 1024},
        {(1 << 29) + 1, 1 << 30}, {1 << 30, 1 << 30},
        // No int power of two reaches these: the largest one is returned
        // rather than doubling into overflow.
        {(1 << 30) + 1, 1 << 30}, {2147483647, 1 << 30},
    };
    for (const auto& c : cases) EXPECT_EQ(ofNextPow2(c.n), c.expected) << "n = " << c.n;
}

TEST(MathTest, MapScalesAndClampsInEitherDirection) {
    // The rows with output from 100 to 0 check that clamping orders the output bounds first: 15
    // maps to -50 and is clamped to 0. The row with input from 10 to 0 gives (2.5 - 10) / (0 - 10)
    // = 0.75.
    const struct {
        float value, inMin, inMax, outMin, outMax;
        bool clamp;
        float expected;
    } cases[] = {
        {5, 0, 10, 0, 100, false, 50},    {15, 0, 10, 0, 100, false, 150}, {15, 0, 10, 0, 100, true, 100},
        {-5, 0, 10, 0, 100, true, 0},     {15, 0, 10, 100, 0, false, -50}, {15, 0, 10, 100, 0, true, 0},
        {-5, 0, 10, 100, 0, true, 100},   {2.5f, 10, 0, 0, 1, false, 0.75f}, {5, 0, 10, -1, 1, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ofMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected)
            << c.value << " from " << c.inMin << ".." << c.inMax << " onto " << c.outMin << ".." << c.outMax
            << (c.clamp ? " clamped" : "");
    }
}

TEST(MathTest, MapWithDegenerateInputWarnsAndReturnsOutputMin) {
    // The two newlines are expected: the message brings one and the log adds its own.
    const std::string warning = "OF_WARNING: ofMap: avoiding possible divide by zero, check inputMin and inputMax\n\n";
    // The captured call returns its text, so the mapped value comes out through this variable.
    float result = 0.0f;
    EXPECT_EQ(glintTest::capturedStdout([&] { result = ofMap(3.0f, 2.0f, 2.0f, 7.0f, 9.0f, false); }), warning);
    EXPECT_EQ(result, 7.0f);
    EXPECT_EQ(glintTest::capturedStdout([&] { result = ofMap(0.0f, 0.0f, 0.0f, 7.0f, 9.0f, false); }), warning);
    EXPECT_EQ(result, 7.0f);
    // Closer than the single-precision epsilon relative to the bounds still
    // counts as degenerate (neighbouring floats at 0.75); neighbours at 1
    // are an epsilon apart and map.
    const float above075 = std::nextafter(0.75f, 1.0f);
    // The value is clamped in this call, but the degenerate input range still decides the result:
    // the output minimum.
    EXPECT_EQ(glintTest::capturedStdout([&] { result = ofMap(0.75f, 0.75f, above075, -4.0f, 4.0f, true); }), warning);
    EXPECT_EQ(result, -4.0f);
    const float above1 = std::nextafter(1.0f, 2.0f);
    // The value is the upper input bound, so mapping normally gives the upper output bound, 10,
    // and no warning.
    EXPECT_EQ(glintTest::capturedStdout([&] { result = ofMap(above1, 1.0f, above1, 0.0f, 10.0f, false); }), "");
    EXPECT_FLOAT_EQ(result, 10.0f);
}

TEST(MathTest, MapOfASmallRangeOfSmallNumbersIsNoDivideByZero) {
    // The range has to be judged relative to its bounds. The first is 1e-7 wide, less than the
    // single-precision epsilon of about 1.19e-7, so a comparison with the bare epsilon would
    // refuse it. The last gives 1e-30 / 4e-30 = a quarter, or 25.
    const struct {
        float value, inMin, inMax, expected;
    } cases[] = {
        {0.5e-7f, 0.0f, 1e-7f, 50.0f},
        {1e-7f, 0.0f, 2e-7f, 50.0f},
        {-3e-9f, -4e-9f, -2e-9f, 50.0f},
        {1e-30f, 0.0f, 4e-30f, 25.0f},
    };
    for (const auto& c : cases) {
        float result = 0.0f;
        EXPECT_EQ(glintTest::capturedStdout([&] { result = ofMap(c.value, c.inMin, c.inMax, 0.0f, 100.0f, false); }), "")
            << c.inMin << ".." << c.inMax;
        // The tolerance covers single-precision rounding of decimal inputs that a float cannot
        // hold exactly.
        EXPECT_NEAR(result, c.expected, 1e-4f) << c.value << " from " << c.inMin << ".." << c.inMax;
    }
}

TEST(MathTest, ClampTestsTheLowerBoundFirst) {
    // With the bounds swapped, 5 lies below the lower bound 10 and above the upper bound 0;
    // testing the lower one first decides for 10.
    EXPECT_EQ(ofClamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(ofClamp(-1.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(ofClamp(11.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_EQ(ofClamp(5.0f, 0.0f, 10.0f), 5.0f);
}

TEST(MathTest, NormalizeBoundsToUnitRange) {
    EXPECT_FLOAT_EQ(ofNormalize(2.5f, 0.0f, 10.0f), 0.25f);
    EXPECT_EQ(ofNormalize(15.0f, 0.0f, 10.0f), 1.0f);
    EXPECT_EQ(ofNormalize(-5.0f, 0.0f, 10.0f), 0.0f);
    // On an empty range a value above it gives 1 and a value below it gives 0.
    EXPECT_EQ(ofNormalize(4.0f, 3.0f, 3.0f), 1.0f);
    EXPECT_EQ(ofNormalize(2.0f, 3.0f, 3.0f), 0.0f);
}

TEST(MathTest, DistancesSignRangeAndLerp) {
    // The points are 3 and 4 apart along the axes, so the distance is 5 and its square 25, both
    // exact.
    EXPECT_EQ(ofDist(1.0f, 2.0f, 4.0f, 6.0f), 5.0f);
    EXPECT_EQ(ofDistSquared(1.0f, 2.0f, 4.0f, 6.0f), 25.0f);
    EXPECT_EQ(ofDist(3.0f, 3.0f, 3.0f, 3.0f), 0.0f);

    EXPECT_EQ(ofSign(0.0f), 0);
    EXPECT_EQ(ofSign(-0.0f), 0);
    EXPECT_EQ(ofSign(2.5f), 1);
    // There is no tolerance around zero: even a tiny negative number counts as negative.
    EXPECT_EQ(ofSign(-1e-30f), -1);

    // Both ends belong to the range.
    EXPECT_TRUE(ofInRange(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ofInRange(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ofInRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(ofInRange(1.0001f, 0.0f, 1.0f));
    EXPECT_FALSE(ofInRange(-0.0001f, 0.0f, 1.0f));

    EXPECT_EQ(ofLerp(10.0f, 20.0f, 0.25f), 12.5f);
    // The amount is not limited to 0..1, so 1.5 runs past the second end: 0 + 10 * 1.5 = 15.
    EXPECT_EQ(ofLerp(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(ofLerp(4.0f, -4.0f, 0.0f), 4.0f);
}

TEST(MathTest, AngleConversionRoundsToSingle) {
    // The conversions return single precision, so the exact comparisons need pi rounded to float
    // first.
    const float pi = static_cast<float>(M_PI);
    EXPECT_EQ(ofDegToRad(180.0f), pi);
    EXPECT_EQ(ofRadToDeg(pi), 180.0f);
    EXPECT_EQ(ofDegToRad(90.0f), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(ofRadToDeg(1.0f), 57.29578f);
}

TEST(MathTest, AngleConstants) {
    // Computed from the arc cosine, so the constants are checked against something other than
    // another written-out pi.
    const double pi = std::acos(-1.0);
    EXPECT_DOUBLE_EQ(PI, pi);
    EXPECT_DOUBLE_EQ(TWO_PI, 2.0 * pi);
    EXPECT_DOUBLE_EQ(HALF_PI, pi / 2.0);
    EXPECT_EQ(DEG_TO_RAD, 0.017453292519943295);
    EXPECT_EQ(RAD_TO_DEG, 57.29577951308232);
    // The same factors as the conversion functions, rounded the same way.
    EXPECT_EQ(static_cast<float>(90.0f * DEG_TO_RAD), ofDegToRad(90.0f));
    // The factor is a double, so the product is formed in double and rounded to float once; a
    // factor cut to float first could differ in the last bit.
    EXPECT_EQ(static_cast<float>(2.0f * RAD_TO_DEG), ofRadToDeg(2.0f));
}

// One noise function of each dimension, fed from four coordinates.
struct NoiseCase {
    // Goes into the failure messages, as the same loop covers every dimension.
    const char* name;
    // Each function takes four coordinates and ignores those beyond its dimension, so one loop can
    // call them all in the same way.
    std::function<float(float, float, float, float)> noise;
    std::function<float(float, float, float, float)> signedNoise;
};

// The order matters: EachDimensionVariesWithItsOwnCoordinate uses the axis number as index, so
// entry n must be a function that reads coordinate n.
const NoiseCase kNoise[] = {
    {"1D", [](float x, float, float, float) { return ofNoise(x); },
     [](float x, float, float, float) { return ofSignedNoise(x); }},
    {"2D", [](float x, float y, float, float) { return ofNoise(x, y); },
     [](float x, float y, float, float) { return ofSignedNoise(x, y); }},
    {"3D", [](float x, float y, float z, float) { return ofNoise(x, y, z); },
     [](float x, float y, float z, float) { return ofSignedNoise(x, y, z); }},
    {"4D", [](float x, float y, float z, float w) { return ofNoise(x, y, z, w); },
     [](float x, float y, float z, float w) { return ofSignedNoise(x, y, z, w); }},
};

// Deterministic sample points spread over positive and negative coordinates.
struct Sampler {
    // A fixed start, so each new Sampler delivers the same points and a failure can be repeated.
    unsigned state = 12345u;
    float next(float span) {
        // The unsigned arithmetic wraps modulo 2^32 by definition, which the sequence depends on.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^24 they lie in [0, 1), and the shift
        // and doubling spread them from -span to just below span; a shifted state of 2^23 gives 0.
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 2.0f * span;
    }
};

TEST(NoiseTest, StaysInRangeAndUsesMostOfIt) {
    for (const NoiseCase& c : kNoise) {
        // Starting anew for each entry puts every dimension through the same points.
        Sampler s;
        // Each starts at the opposite end of the range, so the samples pull them to the extremes
        // actually seen.
        float low = 1.0f, high = -1.0f;
        for (int n = 0; n < 200000; ++n) {
            const float x = s.next(300.0f), y = s.next(300.0f), z = s.next(300.0f), w = s.next(300.0f);
            const float v = c.signedNoise(x, y, z, w);
            ASSERT_GE(v, -1.0f) << c.name;
            ASSERT_LE(v, 1.0f) << c.name;
            const float u = c.noise(x, y, z, w);
            // The unsigned form is the signed one halved and shifted, so -1 becomes 0 and 1
            // becomes 1; equality holds because both sides do the same arithmetic.
            ASSERT_EQ(u, v * 0.5f + 0.5f) << c.name;
            ASSERT_GE(u, 0.0f) << c.name;
            ASSERT_LE(u, 1.0f) << c.name;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The final scale spreads the values over most of [-1, 1].
        EXPECT_LT(low, -0.5f) << c.name;
        EXPECT_GT(high, 0.5f) << c.name;
    }
}

TEST(NoiseTest, StaysInRangeAtTheFloatLimitsAndBeyond) {
    const float inf = std::numeric_limits<float>::infinity();
    const float far[] = {3e38f, -3e38f, std::numeric_limits<float>::max(), inf, -inf};
    for (const NoiseCase& c : kNoise) {
        for (float v : far) {
            // The extreme value is tried in all coordinates, in the first alone and in the last
            // alone. The last position reaches only the 4D functions; the others see ordinary
            // coordinates there.
            for (const auto& p : {std::vector<float>{v, v, v, v}, std::vector<float>{v, 1.0f, 2.0f, 3.0f},
                                  std::vector<float>{0.5f, 1.0f, 2.0f, v}}) {
                const float u = c.noise(p[0], p[1], p[2], p[3]);
                // Both comparisons are false for a NaN, so a result that is not a number fails
                // too.
                EXPECT_TRUE(u >= 0.0f && u <= 1.0f) << c.name << " at " << p[0] << ", " << p[3] << ": " << u;
                const float s = c.signedNoise(p[0], p[1], p[2], p[3]);
                EXPECT_TRUE(s >= -1.0f && s <= 1.0f) << c.name << " at " << p[0] << ", " << p[3] << ": " << s;
            }
        }
    }
}

TEST(NoiseTest, SameInputGivesSameValue) {
    for (const NoiseCase& c : kNoise) {
        // Each call is repeated with the same arguments, so a function that kept state between
        // calls would show up here.
        EXPECT_EQ(c.signedNoise(1.3f, -2.7f, 0.4f, 9.1f), c.signedNoise(1.3f, -2.7f, 0.4f, 9.1f)) << c.name;
        EXPECT_EQ(c.noise(-41.5f, 3.25f, 7.0f, -0.5f), c.noise(-41.5f, 3.25f, 7.0f, -0.5f)) << c.name;
    }
}

TEST(NoiseTest, SmallStepGivesSmallChange) {
    // Away from the simplex seams the change is bounded by the gradient; the
    // kernel radius of 3D and 4D leaves seams a few thousandths high.
    const float step = 1e-4f;
    for (const NoiseCase& c : kNoise) {
        Sampler s;
        float largest = 0.0f;
        for (int n = 0; n < 100000; ++n) {
            const float x = s.next(50.0f), y = s.next(50.0f), z = s.next(50.0f), w = s.next(50.0f);
            const float here = c.signedNoise(x, y, z, w);
            // Every coordinate moves, in alternating directions. At up to 50 in size, neighbouring
            // floats are less than 4e-6 apart, so the step of 1e-4 is not lost to rounding.
            const float there = c.signedNoise(x + step, y - step, z + step, w - step);
            largest = std::max(largest, std::fabs(there - here));
        }
        // The limit leaves room for the seams but would catch a real jump between cells.
        EXPECT_LT(largest, 0.01f) << c.name;
    }
}

TEST(NoiseTest, OneDimensionalNoiseIsZeroAtWholeNumbers) {
    // At a whole number the near cell end is at distance 0 and contributes slope times 0, while
    // the next one is at distance 1 and weighs (1 - 1)^4 = 0. The sum is therefore exactly zero.
    for (float x : {-300.0f, -2.0f, -1.0f, 0.0f, 1.0f, 17.0f, 255.0f, 256.0f, 1e9f}) {
        EXPECT_EQ(ofSignedNoise(x), 0.0f) << x;
        EXPECT_EQ(ofNoise(x), 0.5f) << x;
    }
}

TEST(NoiseTest, OneDimensionalValueFromTheHashByHand) {
    // At 0.5 both cell ends weigh (1 - 0.25)^4 = 0.31640625. The hash of
    // cell 0 is 151 (slope 1 + (151 & 7) = 8, positive), of cell 1 is 160
    // (slope 1, positive): 0.25 * 0.31640625 * (8 * 0.5 + 1 * -0.5).
    EXPECT_FLOAT_EQ(ofSignedNoise(0.5f), 0.25f * 0.31640625f * 3.5f);
    // Cell 2 hashes to 137: slope 1 + (137 & 7) = 2, negative as 137 & 8 is set.
    // At 1.25 cell 1 weighs (1 - 0.0625)^4 and cell 2 weighs (1 - 0.5625)^4.
    const float w1 = std::pow(1.0f - 0.0625f, 4.0f);
    // The point 1.25 lies 0.25 after cell 1 and 0.75 before cell 2; the squares 0.0625 and 0.5625
    // go into the weights, about 0.7725 and 0.0366.
    const float w2 = std::pow(1.0f - 0.5625f, 4.0f);
    // The negative slope of cell 2 meets a negative distance, so both parts add up: 0.25 * (0.1931
    // + 0.0550) is about 0.062.
    EXPECT_FLOAT_EQ(ofSignedNoise(1.25f), 0.25f * (w1 * 1.0f * 0.25f + w2 * -2.0f * -0.75f));
}

TEST(NoiseTest, EachDimensionVariesWithItsOwnCoordinate) {
    Sampler s;
    for (int axis = 0; axis < 4; ++axis) {
        // Entry n has n + 1 dimensions, so each function is tested along its last coordinate.
        const NoiseCase& c = kNoise[axis];
        int changed = 0;
        for (int n = 0; n < 100; ++n) {
            float p[4] = {s.next(20.0f), s.next(20.0f), s.next(20.0f), s.next(20.0f)};
            const float before = c.signedNoise(p[0], p[1], p[2], p[3]);
            p[axis] += 0.37f;
            if (std::fabs(c.signedNoise(p[0], p[1], p[2], p[3]) - before) > 1e-3f) ++changed;
        }
        // More than half the points must change. A few may not, since a step can land on nearly
        // the same value by chance.
        EXPECT_GT(changed, 50) << c.name << " along axis " << axis;
    }
}

TEST(NoiseTest, DimensionsGiveDifferentFields) {
    Sampler s;
    int differ2 = 0, differ3 = 0, differ4 = 0;
    for (int n = 0; n < 100; ++n) {
        const float x = s.next(20.0f), y = s.next(20.0f);
        // Neighbouring dimensions are compared at shared coordinates, with the added ones fixed at
        // 0.5. Fields that merely ignored the extra coordinate would never differ.
        if (std::fabs(ofSignedNoise(x, y) - ofSignedNoise(x)) > 1e-3f) ++differ2;
        if (std::fabs(ofSignedNoise(x, y, 0.5f) - ofSignedNoise(x, y)) > 1e-3f) ++differ3;
        if (std::fabs(ofSignedNoise(x, y, 0.5f, 0.5f) - ofSignedNoise(x, y, 0.5f)) > 1e-3f) ++differ4;
    }
    // As the two fields may cross at single points, a majority of differing samples is enough.
    EXPECT_GT(differ2, 50);
    EXPECT_GT(differ3, 50);
    EXPECT_GT(differ4, 50);
}

TEST(NoiseTest, InputsFarOutOrNotANumberStayDefined) {
    // A float this large is always a whole number, so the one-dimensional noise is zero here as
    // well.
    EXPECT_EQ(ofSignedNoise(3e38f), 0.0f);
    // A coordinate that is not a number passes through to the result instead of being turned into
    // a value in range.
    EXPECT_TRUE(std::isnan(ofSignedNoise(NAN)));
    for (const NoiseCase& c : kNoise) {
        // None of these coordinates fits an int, and converting such a float to int is undefined
        // in C++, so the functions have to cope with them before choosing a cell.
        const float v = c.signedNoise(-3e30f, 1e12f, 5e20f, -7e30f);
        EXPECT_GE(v, -1.0f) << c.name;
        EXPECT_LE(v, 1.0f) << c.name;
    }
}

}  // namespace
