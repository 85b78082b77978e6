// The fountain application driven through its hooks in a real window:
// start-up, the readme file, keys, mouse following and a missing sprite.
#include "fountain_support.h"
#include "support/capture.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using fountainTest::Frame;
using glintTest::Rgb;
using fountainTest::TempData;

// Runs setup with standard output captured and returns what it printed, so a test can compare the
// warnings exactly; an empty string means setup said nothing. The app stays set up for the checks
// that follow.
std::string capturedSetup(testApp& app) {
    return glintTest::capturedStdout([&] { app.setup(); });
}

// The expected position fits a window of 1024 by 768: 512 is half the width and 758 is ten pixels
// above the bottom edge.
TEST(App, SetupPreparesTheFrameAndPutsTheFountainAtTheBottomCentre) {
    TempData data(std::nullopt);
    testApp app;
    EXPECT_EQ(app.emitter, nullptr);
    EXPECT_EQ(capturedSetup(app), "");

    EXPECT_FALSE(app.bFullscreen);
    EXPECT_FALSE(app.bMousePressed);
    EXPECT_FLOAT_EQ(ofGetFrameRate(), 30.0f);
    const float* background = ofGetBackgroundColor();
    // One sum stands for three checks: colour components are not negative, so it is zero only when
    // each of them is.
    EXPECT_EQ(background[0] + background[1] + background[2], 0.0f);
    EXPECT_EQ(app.image.width, 64);
    ASSERT_NE(app.emitter, nullptr);
    ParticleEmitter& e = *app.emitter;
    EXPECT_EQ(e.position.x, 512.0f);
    EXPECT_EQ(e.position.y, 758.0f);
    EXPECT_EQ(e.particlesPerFrame, 3);
    EXPECT_EQ(e.minSize, 10.0f);
    EXPECT_EQ(e.maxSize, 20.0f);
    EXPECT_EQ(e.angle, -90.0f);
    EXPECT_EQ(e.spread, 20.0f);
    // Compares addresses: the emitter must point at the texture inside the app's own image. The
    // cast gives both sides the same base pointer type.
    EXPECT_EQ(e.texture, static_cast<ofBaseDraws*>(&app.image.getTextureReference()));
    EXPECT_EQ(e.getNumParticles(), 0);
}

// An absent value in bytes means no file at all, while an empty string means a file of zero bytes;
// the first gives no entries, the second one empty entry.
struct ReadmeCase {
    const char* name;
    std::optional<std::string> bytes;
    std::vector<std::string> entries;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of a
// dump of its bytes.
void PrintTo(const ReadmeCase& c, std::ostream* out) { *out << c.name; }

class Readme : public ::testing::TestWithParam<ReadmeCase> {};

// There is one entry more than there are lines, whether or not the last line ends in a newline:
// both "one\ntwo\nthree\n" and the same text without the final newline give four entries, the
// fourth empty.
TEST_P(Readme, EveryReadAddsAnEntryTheLastOneToo) {
    const ReadmeCase& c = GetParam();
    TempData data(c.bytes);
    testApp app;
    EXPECT_EQ(capturedSetup(app), "");  // a missing readme is not reported
    EXPECT_EQ(app.readmeLines, c.entries);
    // The panel shows as soon as there is one entry, so even a file of zero bytes opens it.
    EXPECT_EQ(app.bShowReadme, !c.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, Readme,
    ::testing::Values(ReadmeCase{"ThreeLines", std::string("one\ntwo\nthree\n"), {"one", "two", "three", ""}},
                      ReadmeCase{"ThreeLinesNoFinalNewline", std::string("one\ntwo\nthree"), {"one", "two", "three", ""}},
                      ReadmeCase{"EmptyLinesKept", std::string("\n\nx\n"), {"", "", "x", ""}},
                      ReadmeCase{"ZeroBytes", std::string(), {""}},
                      ReadmeCase{"Missing", std::nullopt, {}}),
    [](const ::testing::TestParamInfo<ReadmeCase>& info) { return std::string(info.param.name); });

TEST(App, AReadmeOfMillionsOfLinesKeepsAMillionEntriesAndSaysSo) {
    const std::string warning = "OF_WARNING: readme.txt: more than 1000000 lines, the panel shows the first 1000000\n";
    // The bound counts entries, not lines. 999999 lines and the closing empty entry make exactly
    // 1000000, which fits without a warning; 1000000 lines would need 1000001, so the warning
    // comes and an entry is dropped.
    const struct {
        std::size_t lines;
        std::size_t entries;
        bool warned;
    } cases[] = {{999999, 1000000, false}, {1000000, 1000000, true}, {3000000, 1000000, true}};
    for (const auto& c : cases) {
        // Gives exactly c.lines lines: all but the final one are empty, so for 999999 lines "last"
        // stands at index 999998.
        TempData data(std::string(c.lines - 1, '\n') + "last\n");
        testApp app;
        EXPECT_EQ(capturedSetup(app), c.warned ? warning : "") << c.lines;
        // Stops the test here on a wrong size, because the checks below index into the entries.
        ASSERT_EQ(app.readmeLines.size(), c.entries) << c.lines;
        EXPECT_EQ(app.readmeLines[0], "");
        // Under the bound the last line and the empty entry after it are
        // there; at the bound the empty entry is what is dropped.
        if (!c.warned) {
            EXPECT_EQ(app.readmeLines[c.lines - 1], "last");
        }
        // Only with 1000000 lines is "last" the final entry kept. With 999999 the empty entry
        // follows it, and with 3000000 the cut falls among the empty lines.
        EXPECT_EQ(app.readmeLines.back(), c.lines == c.entries ? "last" : "") << c.lines;
        EXPECT_TRUE(app.bShowReadme);
    }
}

TEST(App, FTogglesFullScreenAndLeavesThePanelOtherKeysHideIt) {
    TempData data(std::string("hello\n"));
    testApp app;
    app.setup();
    ASSERT_TRUE(app.bShowReadme);

    app.keyPressed('f');
    EXPECT_TRUE(app.bFullscreen);
    EXPECT_EQ(ofGetWindowMode(), OF_FULLSCREEN);
    EXPECT_TRUE(app.bShowReadme);
    app.keyPressed('F');
    EXPECT_FALSE(app.bFullscreen);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    EXPECT_TRUE(app.bShowReadme);

    app.keyPressed('x');
    EXPECT_FALSE(app.bShowReadme);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    // The panel is hidden by now, so these keys must neither bring it back nor change the window
    // mode.
    for (int key : std::initializer_list<int>{'x', ' ', OF_KEY_ESC, OF_KEY_LEFT, 'g', 'e'}) {
        app.keyPressed(key);
        EXPECT_FALSE(app.bShowReadme);
        EXPECT_FALSE(app.bFullscreen) << key;
        EXPECT_EQ(ofGetWindowMode(), OF_WINDOW) << key;
    }
    app.keyPressed('f');
    EXPECT_EQ(ofGetWindowMode(), OF_FULLSCREEN);
    EXPECT_FALSE(app.bShowReadme);
}

TEST(App, SpecialKeysAndEscapeHideThePanelLikeAnyOther) {
    for (int key : std::initializer_list<int>{OF_KEY_LEFT, 356, OF_KEY_F1, OF_KEY_ESC, 'a', 0}) {
        TempData data(std::string("hello\n"));
        // A fresh app for each key, since the panel hides once and every key has to be seen hiding
        // it by itself.
        testApp app;
        app.setup();
        app.keyPressed(key);
        EXPECT_FALSE(app.bShowReadme) << "key " << key;
        EXPECT_EQ(ofGetWindowMode(), OF_WINDOW) << "key " << key;
    }
}

TEST(App, TheFountainFollowsThePointerOnlyWhileAButtonIsHeld) {
    TempData data(std::nullopt);
    testApp app;
    app.setup();
    ParticleEmitter& e = *app.emitter;

    app.mouseMoved(100, 200);
    app.update();
    EXPECT_EQ(app.mousePos.x, 100.0f);
    EXPECT_EQ(app.mousePos.y, 200.0f);
    EXPECT_EQ(e.position.x, 512.0f);  // no button: the fountain stays
    EXPECT_EQ(e.position.y, 758.0f);

    app.mousePressed(300, 400, 2);
    EXPECT_TRUE(app.bMousePressed);
    EXPECT_EQ(e.position.x, 512.0f);  // reached at the next update
    app.update();
    EXPECT_EQ(e.position.x, 300.0f);
    EXPECT_EQ(e.position.y, 400.0f);
    // The newest particle already sits at the pointer after one update, so the emitter is moved
    // before it emits; the other order would start this particle at the old place.
    EXPECT_EQ(e.particles.back().pos.x, 300.0f);
    EXPECT_EQ(e.particles.back().pos.y, 400.0f);

    app.mouseDragged(-30, 900, 2);  // outside the window is taken as it comes
    app.update();
    EXPECT_EQ(e.position.x, -30.0f);
    EXPECT_EQ(e.position.y, 900.0f);

    app.mouseDragged(250, 350, 0);
    app.update();
    // The release carries 700, 50, yet mousePos keeps 250 from the last drag: the coordinates of a
    // release are not taken.
    app.mouseReleased(700, 50, 1);  // any button's release ends the following
    EXPECT_FALSE(app.bMousePressed);
    EXPECT_EQ(app.mousePos.x, 250.0f);
    app.mouseMoved(600, 600);
    app.update();
    EXPECT_EQ(e.position.x, 250.0f);
    EXPECT_EQ(e.position.y, 350.0f);
    EXPECT_EQ(app.mousePos.x, 600.0f);

    app.windowResized(1280, 1024);
    app.update();
    EXPECT_EQ(e.position.x, 250.0f);
    EXPECT_EQ(e.position.y, 350.0f);
}

TEST(App, MissingSpriteGivesOneWarningAndSquareParticles) {
    TempData data(std::nullopt, false);
    testApp app;
    EXPECT_EQ(capturedSetup(app), "OF_WARNING: ofImage - getTextureReference - texture is not allocated\n");

    // With a single particle, the pixels checked below all come from one square whose size is
    // known.
    app.emitter->particlesPerFrame = 1;
    app.update();
    ASSERT_EQ(app.emitter->getNumParticles(), 1);
    const Particle& p = app.emitter->particles.front();
    glintTest::clearWindow(0, 0, 0);
    app.draw();
    Frame frame;
    // The square from 512 - s/2 to 512 + s/2 (and likewise around 758) in the first colour.
    const int half = static_cast<int>(p.size / 2);
    const Rgb first{128, 237, 18};
    // The counted area is drawn in from the edges and the black probes lie just outside, so
    // rounding at the border does not matter. A size of 15 gives half = 7: the corners are 506,
    // 752 and 517, 763, and the side probes are at x 503 and 520. No probe lies below, as 758 +
    // half + 1 can fall past the last row of the window.
    EXPECT_EQ(frame.count(512 - half + 1, 758 - half + 1, 512 + half - 2, 758 + half - 2, first),
              frame.area(512 - half + 1, 758 - half + 1, 512 + half - 2, 758 + half - 2));
    EXPECT_TRUE(glintTest::pixelNear(512 - half - 2, 758, {0, 0, 0}, 0));
    EXPECT_TRUE(glintTest::pixelNear(512 + half + 1, 758, {0, 0, 0}, 0));
    EXPECT_TRUE(glintTest::pixelNear(512, 758 - half - 2, {0, 0, 0}, 0));
}

TEST(App, WithTheSpriteParticlesAreRoundGlowsInTheirColour) {
    TempData data(std::nullopt);
    testApp app;
    app.setup();
    app.emitter->particlesPerFrame = 1;
    // Equal bounds take the chance out of the size: the square spans 502 to 522 across and 748 to
    // 768 down, with a glow of radius 10.
    app.emitter->minSize = app.emitter->maxSize = 20.0f;
    app.update();
    glintTest::clearWindow(0, 0, 0);
    app.draw();
    Frame frame;
    // Brightest in the middle, in the particle's own colour.
    const Rgb centre = frame.at(512, 758);
    EXPECT_NEAR(centre.r, 128, 12);
    EXPECT_NEAR(centre.g, 237, 12);
    EXPECT_NEAR(centre.b, 18, 4);
    // The square's corners lie outside the circle: nothing is added there.
    for (auto [x, y] : {std::pair{503, 749}, std::pair{520, 749}, std::pair{503, 766}, std::pair{520, 766}}) {
        EXPECT_TRUE(glintTest::pixelNear(x, y, {0, 0, 0}, 0));
    }
    // Halfway out the glow is dimmer but still there.
    const Rgb half = frame.at(517, 758);
    EXPECT_GT(half.g, 20);
    EXPECT_LT(half.g, centre.g);
}

}  // namespace
