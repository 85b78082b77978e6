// The fountain through a window reshaped to zero height (as a minimised
// window can be) and back: the frames go on, every particle counts as off
// screen, and the fountain is drawn again once the window has its size back.
#include "fountain_support.h"
#include "frame/ofAppGlutWindowState.h"
#include "testApp.h"

#include <gtest/gtest.h>

namespace {

using fountainTest::Frame;
using fountainTest::TempData;
using glintTest::Rgb;

// One frame as the loop runs it: the idle pass, then the display pass.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        ofGlutIdle();
        ofGlutDisplay();
    }
}

TEST(ZeroHeight, TheFountainRunsThroughAZeroHeightWindowAndComesBack) {
    TempData data(std::string("one\ntwo\n"));
    testApp app;
    app.setup();
    ofSetFrameRate(0);  // no pacing: the frames run back to back
    ofGlutState.currentApp = &app;
    frames(30);
    EXPECT_EQ(app.emitter->getNumParticles(), 90);  // none has left the window yet

    ofGlutReshape(1024, 0);
    EXPECT_EQ(ofGetHeight(), 0);
    frames(30);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 1);
    // Below the zero-height window's edge every particle is off screen and
    // goes at the next update; only the three new ones remain.
    EXPECT_EQ(app.emitter->getNumParticles(), 3);

    ofGlutReshape(1024, 768);
    frames(30);
    EXPECT_EQ(app.emitter->getNumParticles(), 93);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 768);
    glintTest::clearWindow(0, 0, 0);
    app.draw();
    const Frame frame;
    EXPECT_GT(frame.count(10, 12, 130, 20, Rgb{255, 0, 128}), 40);  // the status text
    EXPECT_GT(frame.count(490, 700, 534, 767, Rgb{0, 0, 0}, 0), 0);
    EXPECT_LT(frame.count(490, 700, 534, 767, Rgb{0, 0, 0}, 0), frame.area(490, 700, 534, 767));  // particles
    ofGlutState.currentApp = nullptr;
}

}  // namespace
