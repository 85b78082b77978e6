// What the fountain's draw hook puts over the particles, read back from the
// window: the pink status lines and the readme panel with its outline,
// translucent fill, white lines and grey prompt.
#include "fountain_support.h"
#include "testApp.h"

#include <gtest/gtest.h>

namespace {

using fountainTest::Frame;
using glintTest::Rgb;
using fountainTest::TempData;

const Rgb white{255, 255, 255};
const Rgb grey{170, 170, 170};
const Rgb pink{255, 0, 128};

// A panel edge on the boundary between two pixel rows (or columns) is drawn
// in one of the two; the rows two away on either side are not outline.
::testing::AssertionResult horizontalEdge(const Frame& f, int x, int boundary) {
    const bool drawn = f.count(x, boundary - 1, x, boundary, white) >= 1;
    const bool thin = f.count(x, boundary - 2, x, boundary - 2, white) == 0 &&
                      f.count(x, boundary + 1, x, boundary + 1, white) == 0;
    if (drawn && thin) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no one-pixel white edge at x " << x << " between rows " << boundary - 1
                                         << " and " << boundary;
}

::testing::AssertionResult verticalEdge(const Frame& f, int boundary, int y) {
    const bool drawn = f.count(boundary - 1, y, boundary, y, white) >= 1;
    const bool thin = f.count(boundary - 2, y, boundary - 2, y, white) == 0 &&
                      f.count(boundary + 1, y, boundary + 1, y, white) == 0;
    if (drawn && thin) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no one-pixel white edge at y " << y << " between columns " << boundary - 1
                                         << " and " << boundary;
}

// Dark panel fill over a background colour: black at alpha 230 leaves 25/255 of it.
Rgb underPanel(Rgb background) {
    auto keep = [](int c) { return static_cast<int>(c * 25 / 255.0 + 0.5); };
    return Rgb{keep(background.r), keep(background.g), keep(background.b)};
}

class Overlay : public ::testing::Test {
protected:
    // Sets the application up with the readme bytes and draws one frame over background.
    void drawWith(std::optional<std::string> readme, Rgb background) {
        data = std::make_unique<TempData>(readme);
        app.setup();
        redraw(background);
    }
    void redraw(Rgb background) {
        glintTest::clearWindow(background.r, background.g, background.b);
        app.draw();
        frame = std::make_unique<Frame>();
    }

    std::unique_ptr<TempData> data;
    testApp app;
    std::unique_ptr<Frame> frame;
};

TEST_F(Overlay, StatusLinesArePinkInTheTopLeftCorner) {
    drawWith(std::nullopt, {0, 0, 0});
    const Frame& f = *frame;
    // "FPS: 30.0000000" on the baseline at y 20 and "Particles: 0" at y 30, from x 10.
    EXPECT_GT(f.count(10, 12, 130, 20, pink), 40);
    EXPECT_GT(f.count(10, 22, 106, 30, pink), 40);
    const int lit = f.area(0, 0, 200, 40) - f.count(0, 0, 200, 40, {0, 0, 0});
    EXPECT_EQ(f.count(0, 0, 200, 40, pink), lit);  // nothing but pink there
    EXPECT_EQ(f.count(0, 0, 9, 40, pink), 0);      // the text starts at x 10
    EXPECT_EQ(f.count(131, 0, 200, 19, pink), 0);  // 15 characters end at x 130
}

TEST_F(Overlay, ThreeLineReadmePanelMatchesTheWorkedExample) {
    const Rgb background{200, 100, 40};
    drawWith(std::string("one\ntwo\nthree\n"), background);
    const Frame& f = *frame;
    // Panel from x 178 to 836 and y 338 to 420, text origin at (188, 348).
    for (int x : {200, 300, 700, 830}) {
        EXPECT_TRUE(horizontalEdge(f, x, 338));
        EXPECT_TRUE(horizontalEdge(f, x, 420));
    }
    for (int y : {345, 380, 415}) {
        EXPECT_TRUE(verticalEdge(f, 178, y));
        EXPECT_TRUE(verticalEdge(f, 836, y));
    }
    const Rgb dark = underPanel(background);
    for (auto [x, y] : {std::pair{181, 341}, std::pair{832, 341}, std::pair{600, 380}, std::pair{181, 416},
                        std::pair{832, 416}}) {
        EXPECT_TRUE(glintTest::pixelNear(x, y, dark, 1));
    }
    for (auto [x, y] : {std::pair{175, 380}, std::pair{839, 380}, std::pair{500, 335}, std::pair{500, 423}}) {
        EXPECT_TRUE(glintTest::pixelNear(x, y, background, 0));
    }

    // "one", "two", "three" in white on the baselines 360, 372, 384 from x 188.
    for (int baseline : {360, 372, 384}) {
        EXPECT_GT(f.count(188, baseline - 9, 230, baseline, white), 10) << "line at " << baseline;
        EXPECT_EQ(f.count(180, baseline - 9, 187, baseline, white), 0) << "line at " << baseline;
    }
    // The empty fourth entry keeps its place: nothing between the third line and the prompt.
    EXPECT_EQ(f.count(188, 389, 460, 397, white), 0);
    EXPECT_EQ(f.count(188, 389, 460, 397, grey), 0);
    // The prompt, 34 characters, in grey on the baseline 408.
    EXPECT_GT(f.count(188, 399, 460, 408, grey), 100);
    EXPECT_EQ(f.count(188, 399, 460, 408, white), 0);
    EXPECT_EQ(f.count(461, 399, 600, 411, grey), 0);
}

TEST_F(Overlay, ZeroByteReadmeShowsOnlyThePrompt) {
    const Rgb background{0, 0, 0};
    drawWith(std::string(), background);
    const Frame& f = *frame;
    // H = 36: panel y from 356 to 402, prompt baseline at 390.
    for (int x : {200, 500, 830}) {
        EXPECT_TRUE(horizontalEdge(f, x, 356));
        EXPECT_TRUE(horizontalEdge(f, x, 402));
    }
    EXPECT_TRUE(verticalEdge(f, 178, 380));
    EXPECT_TRUE(verticalEdge(f, 836, 380));
    EXPECT_GT(f.count(188, 381, 460, 390, grey), 100);
    EXPECT_EQ(f.count(180, 358, 834, 371, white), 0);  // the empty entry draws nothing
    EXPECT_EQ(f.count(180, 358, 834, 371, grey), 0);
}

TEST_F(Overlay, PanelIsBlackAtAlpha230OverWhatIsBehindIt) {
    drawWith(std::string("x\n"), {255, 255, 255});
    EXPECT_TRUE(glintTest::pixelNear(600, 384, underPanel({255, 255, 255}), 1));
    EXPECT_TRUE(glintTest::pixelNear(600, 300, {255, 255, 255}, 0));
    redraw({0, 128, 64});
    EXPECT_TRUE(glintTest::pixelNear(600, 384, underPanel({0, 128, 64}), 1));
    EXPECT_TRUE(glintTest::pixelNear(600, 300, {0, 128, 64}, 0));
}

TEST_F(Overlay, PanelIsGoneAfterAKey) {
    const Rgb background{30, 60, 90};
    drawWith(std::string("one\ntwo\nthree\n"), background);
    ASSERT_TRUE(horizontalEdge(*frame, 300, 338));
    app.keyPressed('q');
    redraw(background);
    const Frame& f = *frame;
    EXPECT_EQ(f.count(170, 330, 845, 430, background), f.area(170, 330, 845, 430));
    EXPECT_GT(f.count(10, 12, 130, 20, pink), 40);  // the status lines stay
}

TEST_F(Overlay, PanelStateDoesNotLeakIntoTheNextFrame) {
    drawWith(std::string("one\n"), {0, 0, 0});
    GLint matrixDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixDepth);
    EXPECT_EQ(matrixDepth, 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(ofGetStyle().blending);
}

}  // namespace
