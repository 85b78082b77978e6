// ParticleEmitter: the random draws of each new particle, the emission
// cone, culling before moving, the rainbow cycle and the spawn point.
#include "ParticleEmitter.h"
#include "fountain_fake_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

using fountainTest::FakeWindowScope;

// GoogleTest builds a new fixture for each test, so each one gets its own fake window. Its 1024 x
// 768 size is what the culling edges below are measured against.
class Emitter : public ::testing::Test {
protected:
    FakeWindowScope window{1024.0f, 768.0f};
};

// Direction of a velocity in degrees, 0 along +x, -90 straight up on screen.
double directionOf(const Particle& p) { return std::atan2(p.vel.y, p.vel.x) * 180.0 / M_PI; }

// Pixels per update, since a particle's velocity is added to its position once in each update.
double speedOf(const Particle& p) { return std::hypot(p.vel.x, p.vel.y); }

TEST_F(Emitter, ConstructorStoresArgumentsAndStartsEmpty) {
    ofxVec2f position(512.0f, 758.0f);
    position.z = 2.0f;
    ParticleEmitter emitter(nullptr, position, 3, 10.0f, 20.0f, -90.0f, 20.0f);
    EXPECT_EQ(emitter.getNumParticles(), 0);
    EXPECT_EQ(emitter.particlesPerFrame, 3);
    EXPECT_EQ(emitter.minSize, 10.0f);
    EXPECT_EQ(emitter.maxSize, 20.0f);
    EXPECT_EQ(emitter.position.x, 512.0f);
    EXPECT_EQ(emitter.position.y, 758.0f);
    EXPECT_EQ(emitter.position.z, 2.0f);
    EXPECT_EQ(emitter.angle, -90.0f);
    EXPECT_EQ(emitter.spread, 20.0f);
    EXPECT_EQ(emitter.colorCounter, 0);
    EXPECT_EQ(emitter.colorPeriod, 1200);
}

// Replays the generator from the same seed and repeats the emitter's draws by hand. This fixes
// their number and order: size first, then direction, particle by particle.
TEST_F(Emitter, EachParticleDrawsSizeThenDirection) {
    int texture = 0;  // any address: the emitter only hands it on
    ofBaseDraws* sprite = reinterpret_cast<ofBaseDraws*>(&texture);
    ParticleEmitter emitter(sprite, ofxVec2f(300.0f, 400.0f), 3, 10.0f, 20.0f, -90.0f, 20.0f);
    ofSeedRandom(1234);
    emitter.update();
    ASSERT_EQ(emitter.getNumParticles(), 3);

    // Seeding again rewinds the sequence to where update() began drawing.
    ofSeedRandom(1234);
    for (const Particle& p : emitter.particles) {
        const float size = ofRandom(10.0f, 20.0f);
        // The spread goes to both sides of the angle: -90 - 20 and -90 + 20.
        const float direction = ofRandom(-110.0f, -70.0f);
        // Built along +x at a quarter of the size and then rotated by degrees. The steps mirror
        // the emitter's arithmetic, so the exact comparisons below can hold.
        ofxVec2f velocity(size * 0.25f, 0.0f);
        velocity.rotate(direction);
        EXPECT_EQ(p.size, size);
        EXPECT_EQ(p.vel.x, velocity.x);
        EXPECT_EQ(p.vel.y, velocity.y);
        EXPECT_EQ(p.texture, sprite);
    }
}

TEST_F(Emitter, ParticlesFlyWithinTheConeAtAQuarterOfTheirSize) {
    ParticleEmitter emitter(nullptr, ofxVec2f(512.0f, 758.0f), 3, 10.0f, 20.0f, -90.0f, 20.0f);
    ofSeedRandom(99);
    emitter.update();
    emitter.particlesPerFrame = 0;
    for (int i = 0; i < 100; ++i) {
        emitter.particlesPerFrame = 3;
        emitter.update();
    }
    // There are 101 updates of 3 particles, and none has left yet: at under 5 pixels an update the
    // fastest rises less than 500 from y = 758. That gives enough samples for the spread checks
    // below.
    ASSERT_GT(emitter.getNumParticles(), 100);
    // Each starts beyond the far end of the cone, so the first particle replaces both.
    double minDirection = 0.0, maxDirection = -180.0;
    for (const Particle& p : emitter.particles) {
        EXPECT_GE(p.size, 10.0f);
        // The upper bound is exclusive, as ofRandom() stays below its maximum when the bounds
        // differ.
        EXPECT_LT(p.size, 20.0f);
        EXPECT_NEAR(speedOf(p), p.size * 0.25, 1e-4);
        minDirection = std::min(minDirection, directionOf(p));
        maxDirection = std::max(maxDirection, directionOf(p));
    }
    // The slack covers float rounding in the rotation and in reading the angle back.
    EXPECT_GE(minDirection, -110.0 - 1e-3);
    EXPECT_LE(maxDirection, -70.0 + 1e-3);
    EXPECT_LT(minDirection, -100.0);  // the cone is used, not a line
    EXPECT_GT(maxDirection, -80.0);
}

TEST_F(Emitter, NoSpreadAndFixedSizeGiveExactlyTheAngleAndSpeedWithoutDrawing) {
    ParticleEmitter emitter(nullptr, ofxVec2f(100.0f, 100.0f), 4, 12.0f, 12.0f, 30.0f, 0.0f);
    ofSeedRandom(5);
    emitter.update();
    ASSERT_EQ(emitter.getNumParticles(), 4);
    for (const Particle& p : emitter.particles) {
        EXPECT_EQ(p.size, 12.0f);
        // A size of 12 gives a speed of 12 * 0.25 = 3.
        EXPECT_NEAR(speedOf(p), 3.0, 1e-6);
        EXPECT_NEAR(directionOf(p), 30.0, 1e-5);
    }
    // Equal bounds return at once: the sequence is where the seed put it.
    const float next = ofRandom(0.0f, 1000.0f);
    // If update() had drawn even one number, the value taken above would be a later one in the
    // sequence than the first after seeding.
    ofSeedRandom(5);
    EXPECT_EQ(next, ofRandom(0.0f, 1000.0f));
}

// New particles are added after the existing ones have moved, so they are still exactly at the
// spawn point when first drawn.
TEST_F(Emitter, AnUpdateOnAnEmptyListLeavesExactlyTheNewParticlesAtTheSpawnPoint) {
    for (int perFrame : {1, 3, 7}) {
        ParticleEmitter emitter(nullptr, ofxVec2f(200.0f, 300.0f), perFrame, 10.0f, 20.0f, -90.0f, 20.0f);
        emitter.update();
        EXPECT_EQ(emitter.getNumParticles(), perFrame);
        for (const Particle& p : emitter.particles) {
            EXPECT_EQ(p.pos.x, 200.0f);
            EXPECT_EQ(p.pos.y, 300.0f);
        }
    }
}

TEST_F(Emitter, ZeroOrNegativeRateOnlyCullsAndMoves) {
    for (int perFrame : {0, -3}) {
        ParticleEmitter emitter(nullptr, ofxVec2f(200.0f, 300.0f), perFrame, 10.0f, 20.0f, -90.0f, 20.0f);
        emitter.particles.push_back(Particle(ofxVec2f(50.0f, 50.0f), ofxVec2f(1.0f, 2.0f), 10.0f, nullptr));
        // Starts outside the left edge, so it is dropped, although its velocity would have carried
        // it back to x = 0.
        emitter.particles.push_back(Particle(ofxVec2f(-1.0f, 50.0f), ofxVec2f(1.0f, 2.0f), 10.0f, nullptr));
        ofSeedRandom(17);
        emitter.update();
        ASSERT_EQ(emitter.getNumParticles(), 1);
        EXPECT_EQ(emitter.particles.front().pos.x, 51.0f);
        EXPECT_EQ(emitter.particles.front().pos.y, 52.0f);
        // Neither the colour cycle nor the random sequence may advance when nothing is spawned.
        EXPECT_EQ(emitter.colorCounter, 0);
        const float next = ofRandom(0.0f, 1000.0f);
        ofSeedRandom(17);
        EXPECT_EQ(next, ofRandom(0.0f, 1000.0f));
    }
}

TEST_F(Emitter, AParticleIsTestedBeforeItMoves) {
    ParticleEmitter emitter(nullptr, ofxVec2f(), 0, 10.0f, 20.0f, -90.0f, 20.0f);
    emitter.particles.push_back(Particle(ofxVec2f(5.0f, 100.0f), ofxVec2f(-10.0f, 0.0f), 10.0f, nullptr));
    emitter.update();
    // Moved out of the window, but still here to be drawn this frame.
    ASSERT_EQ(emitter.getNumParticles(), 1);
    // 5 - 10 = -5: the test saw x = 5 and kept it, then the move took it out. The next update
    // tests -5 and removes it before moving.
    EXPECT_EQ(emitter.particles.front().pos.x, -5.0f);
    emitter.update();
    EXPECT_EQ(emitter.getNumParticles(), 0);
}

// Each position has its own y, which serves as a label for telling afterwards which particles were
// kept.
TEST_F(Emitter, CullingKeepsCentresOnTheEdgeAndTheOrderOfTheRest) {
    ParticleEmitter emitter(nullptr, ofxVec2f(), 0, 10.0f, 20.0f, -90.0f, 20.0f);
    const std::vector<ofxVec2f> positions = {
        {0.0f, 10.0f},    {-0.01f, 20.0f}, {1024.0f, 30.0f}, {1024.01f, 40.0f}, {50.0f, 0.0f},
        {60.0f, -0.01f}, {70.0f, 768.0f}, {80.0f, 768.01f}, {90.0f, 400.0f},
    };
    // With zero velocity the positions come through update() unchanged and can be compared
    // exactly.
    for (const ofxVec2f& p : positions) emitter.particles.push_back(Particle(p, ofxVec2f(), 10.0f, nullptr));
    emitter.update();
    std::vector<float> kept;
    for (const Particle& p : emitter.particles) kept.push_back(p.pos.y);
    // The edges at 0, 1024 and 768 belong to the window, and 0.01 beyond any of them is outside.
    // The survivors keep the order they were added in.
    EXPECT_EQ(kept, (std::vector<float>{10.0f, 30.0f, 0.0f, 768.0f, 400.0f}));
}

TEST_F(Emitter, ColourCycleStartsAtPhaseZeroAndRepeatsEvery600) {
    ParticleEmitter emitter(nullptr, ofxVec2f(), 1, 10.0f, 20.0f, -90.0f, 20.0f);
    std::vector<ofColor> colours;
    // One more than a full cycle, so that index 600 can be compared with index 0.
    for (int i = 0; i < 601; ++i) colours.push_back(emitter.getNextColor());
    EXPECT_EQ(emitter.colorCounter, 601);

    EXPECT_EQ(colours[0].r, 128.0f);
    // The channels fit 128 + 127 * sin(phase), a third of a turn apart. At phase 0 green is 128 +
    // 127 * sin(120 degrees) = 237.985 and blue, at 240 degrees, is 18.015.
    EXPECT_NEAR(colours[0].g, 237.985f, 1e-3);
    EXPECT_NEAR(colours[0].b, 18.015f, 1e-3);
    EXPECT_EQ(colours[0].a, 255.0f);

    struct Expected {
        int index;
        int r, g, b;
    };
    // Indices 150 and 450 are a quarter and three quarters of the cycle, where red reaches 255 and
    // 1. The expected integers are truncated: 64.5 becomes 64 and 191.5 becomes 191.
    for (const Expected& e : {Expected{0, 128, 237, 18}, Expected{150, 255, 64, 64}, Expected{450, 1, 191, 191}}) {
        Particle p(ofxVec2f(), ofxVec2f(), 10.0f, nullptr);
        p.setColor(colours[e.index]);
        EXPECT_EQ(p.r, e.r) << "colour " << e.index + 1;
        EXPECT_EQ(p.g, e.g) << "colour " << e.index + 1;
        EXPECT_EQ(p.b, e.b) << "colour " << e.index + 1;
    }
    for (const ofColor& c : colours) {
        // 128 plus or minus 127 stays within 1 to 255, so no channel goes fully dark or overflows
        // a byte.
        for (float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 1.0f);
            EXPECT_LE(channel, 255.0f);
        }
    }
    EXPECT_NEAR(colours[600].r, colours[0].r, 1e-3);
    EXPECT_NEAR(colours[600].g, colours[0].g, 1e-3);
}

TEST_F(Emitter, SpawnedParticlesTakeSuccessiveColours) {
    ParticleEmitter emitter(nullptr, ofxVec2f(500.0f, 500.0f), 3, 10.0f, 20.0f, -90.0f, 20.0f);
    emitter.update();
    emitter.update();
    // A second emitter that never spawns, used only for its own colour counter, which starts at 0
    // as well.
    ParticleEmitter reference(nullptr, ofxVec2f(), 0, 10.0f, 20.0f, -90.0f, 20.0f);
    // The list runs from oldest to newest, so it must match the colours in the order they are
    // handed out, across both updates.
    for (const Particle& p : emitter.particles) {
        Particle expected(ofxVec2f(), ofxVec2f(), 10.0f, nullptr);
        expected.setColor(reference.getNextColor());
        EXPECT_EQ(p.r, expected.r);
        EXPECT_EQ(p.g, expected.g);
        EXPECT_EQ(p.b, expected.b);
    }
    EXPECT_EQ(emitter.colorCounter, 6);
    EXPECT_EQ(emitter.particles.front().r, 128);
    EXPECT_EQ(emitter.particles.front().g, 237);
    EXPECT_EQ(emitter.particles.front().b, 18);
}

TEST_F(Emitter, MovingTheSpawnPointAffectsOnlyLaterParticles) {
    ParticleEmitter emitter(nullptr, ofxVec2f(100.0f, 700.0f), 2, 10.0f, 20.0f, -90.0f, 20.0f);
    emitter.update();
    emitter.position = ofxVec2f(800.0f, 600.0f);
    emitter.update();
    ASSERT_EQ(emitter.getNumParticles(), 4);
    auto it = emitter.particles.begin();
    for (int i = 0; i < 2; ++i, ++it) {
        // The older pair has been moved once, by the second update, and the emitter's new position
        // has not touched it.
        EXPECT_EQ(it->pos.x, 100.0f + it->vel.x);
        EXPECT_EQ(it->pos.y, 700.0f + it->vel.y);
    }
    for (int i = 0; i < 2; ++i, ++it) {
        // The newer pair was added after that move, so it sits exactly on the new spawn point.
        EXPECT_EQ(it->pos.x, 800.0f);
        EXPECT_EQ(it->pos.y, 600.0f);
    }
}

TEST_F(Emitter, ASpawnPointOutsideTheWindowGivesParticlesThatLastOneFrame) {
    ParticleEmitter emitter(nullptr, ofxVec2f(-50.0f, 300.0f), 3, 10.0f, 20.0f, -90.0f, 20.0f);
    emitter.update();
    // They are added after the culling step, so they survive the update that creates them even
    // though x = -50 is outside.
    EXPECT_EQ(emitter.getNumParticles(), 3);
    // Stops the supply, otherwise the next update would add 3 new particles and hide the removal
    // of the old ones.
    emitter.particlesPerFrame = 0;
    emitter.update();
    EXPECT_EQ(emitter.getNumParticles(), 0);
}

}  // namespace
