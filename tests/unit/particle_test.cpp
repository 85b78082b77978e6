// Particle: construction, motion, the window-edge test and colour
// truncation, against a fake window of known size.
#include "Particle.h"
#include "fountain_fake_window.h"

#include <gtest/gtest.h>

namespace {

using fountainTest::FakeWindowScope;

// The start and step values are exact in binary floating point, so the sums can be compared with
// EXPECT_EQ and need no tolerance.
TEST(Particle, ConstructorCopiesVectorsAndUpdateAddsVelocityOnly) {
    ofxVec2f position(100.0f, 200.0f);
    ofxVec2f velocity(1.5f, -2.25f);
    Particle particle(position, velocity, 15.0f, nullptr);
    position.x = 0.0f;  // the particle holds copies
    EXPECT_EQ(particle.pos.x, 100.0f);
    EXPECT_EQ(particle.size, 15.0f);
    EXPECT_EQ(particle.texture, nullptr);

    particle.update();
    EXPECT_EQ(particle.pos.x, 101.5f);
    EXPECT_EQ(particle.pos.y, 197.75f);
    particle.update();
    particle.update();
    // No gravity, damping or ageing: the same step every time.
    EXPECT_EQ(particle.pos.x, 104.5f);
    // Three updates in all: 200 - 3 * 2.25 = 193.25.
    EXPECT_EQ(particle.pos.y, 193.25f);
    EXPECT_EQ(particle.pos.z, 0.0f);
    EXPECT_EQ(particle.vel.x, 1.5f);
    EXPECT_EQ(particle.vel.y, -2.25f);
}

// The vectors take only x and y when constructed, so z is set by hand; if update added the
// velocity's z, the position would go from 7 to 10.
TEST(Particle, UpdateLeavesZAlone) {
    ofxVec2f position(1.0f, 2.0f);
    position.z = 7.0f;
    ofxVec2f velocity(1.0f, 1.0f);
    velocity.z = 3.0f;
    Particle particle(position, velocity, 10.0f, nullptr);
    EXPECT_EQ(particle.pos.z, 7.0f);
    particle.update();
    EXPECT_EQ(particle.pos.z, 7.0f);
}

TEST(Particle, SetColorTruncatesAndIgnoresAlpha) {
    Particle particle(ofxVec2f(), ofxVec2f(), 10.0f, nullptr);
    particle.setColor(ofColor(237.985f, 18.015f, 128.0f, 255.0f));
    EXPECT_EQ(particle.r, 237);
    EXPECT_EQ(particle.g, 18);
    EXPECT_EQ(particle.b, 128);
    // Rounding would give 2, 255 and perhaps 1 here; dropping the fraction gives 1, 254 and 0.
    particle.setColor(ofColor(1.999f, 254.9f, 0.5f, 3.0f));
    EXPECT_EQ(particle.r, 1);
    EXPECT_EQ(particle.g, 254);
    EXPECT_EQ(particle.b, 0);
    // Only the second colour can show this: its alpha of 3 differs from the 255 the particle
    // keeps.
    EXPECT_EQ(particle.a, 255);
}

struct EdgeCase {
    float x;
    float y;
    bool offscreen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase; without it a failing case prints as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

class ParticleEdge : public ::testing::TestWithParam<EdgeCase> {
protected:
    // Built anew for each case before the test body runs, so the window size is in place when
    // isOffscreen reads it.
    FakeWindowScope window{1024.0f, 768.0f};
};

// The size of 20 plays no part: a centre at x = -0.01 counts as offscreen though half the particle
// would still reach into the window.
TEST_P(ParticleEdge, CentreOnTheEdgeIsOnScreen) {
    const EdgeCase c = GetParam();
    Particle particle(ofxVec2f(c.x, c.y), ofxVec2f(), 20.0f, nullptr);
    EXPECT_EQ(particle.isOffscreen(), c.offscreen) << "centre (" << c.x << ", " << c.y << ")";
}

// Both ends of each axis are inclusive; 0.01 beyond either one is already out.
INSTANTIATE_TEST_SUITE_P(Edges, ParticleEdge,
                         ::testing::Values(EdgeCase{512.0f, 384.0f, false}, EdgeCase{0.0f, 384.0f, false},
                                           EdgeCase{1024.0f, 384.0f, false}, EdgeCase{512.0f, 0.0f, false},
                                           EdgeCase{512.0f, 768.0f, false}, EdgeCase{0.0f, 0.0f, false},
                                           EdgeCase{1024.0f, 768.0f, false}, EdgeCase{-0.01f, 384.0f, true},
                                           EdgeCase{512.0f, -0.01f, true}, EdgeCase{1024.01f, 384.0f, true},
                                           EdgeCase{512.0f, 768.01f, true}, EdgeCase{-5.0f, -5.0f, true}));

TEST(Particle, EdgeTestReadsTheWindowSizeAtEachCall) {
    FakeWindowScope scope(1024.0f, 768.0f);
    Particle particle(ofxVec2f(1200.0f, 900.0f), ofxVec2f(), 10.0f, nullptr);
    EXPECT_TRUE(particle.isOffscreen());
    // Both sides must grow, as 1200 exceeds 1024 and 900 exceeds 768; the particle itself stays
    // unchanged.
    scope.window.width = 1280.0f;  // as after switching to full screen
    scope.window.height = 1024.0f;
    EXPECT_FALSE(particle.isOffscreen());
}

}  // namespace
