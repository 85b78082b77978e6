// The display pass driven directly in a real window: clearing, the auto-clear
// rule with its front-buffer drawing, and the measured frame values.
#include "frame/ofAppGlutWindowState.h"
#include "glint.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

namespace {

// Draws a 10x10 block one step further right on every frame.
class steppingApp : public ofBaseApp {
public:
    void draw() override {
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        const float x = 20.0f * frames++;
        glVertex2f(x, 0.0f);
        glVertex2f(x + 10.0f, 0.0f);
        glVertex2f(x + 10.0f, 10.0f);
        glVertex2f(x, 10.0f);
        glEnd();
    }
    int frames = 0;
};

glintTest::Rgb frontPixel(int x, int y) {
    glFinish();
    unsigned char rgb[3];
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, ofGetHeight() - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glReadBuffer(GL_BACK);
    return {rgb[0], rgb[1], rgb[2]};
}

// Reads the back buffer at the end of its draw hook, before the pass swaps.
class readingApp : public steppingApp {
public:
    void draw() override {
        steppingApp::draw();
        block = glintTest::readPixel(5, 5);
        background = glintTest::readPixel(500, 500);
    }
    glintTest::Rgb block{};
    glintTest::Rgb background{};
};

TEST(DisplayPass, ClearsToTheBackgroundLoadsTheProjectionDrawsAndCountsTheFrame) {
    readingApp app;
    ofGlutState.currentApp = &app;
    ofBackground(0, 0, 255);
    glintTest::clearWindow(255, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ofGlutDisplay();
    EXPECT_EQ(ofGetFrameNum(), 1);
    EXPECT_EQ(app.block.r, 255);
    EXPECT_EQ(app.block.g, 255);
    EXPECT_EQ(app.block.b, 0);
    EXPECT_EQ(app.background.r, 0);
    EXPECT_EQ(app.background.b, 255);
    ofGlutState.currentApp = nullptr;
}

TEST(DisplayPass, TurningAutoClearBackOnDrawsIntoTheBackBufferAgain) {
    ofSetBackgroundAuto(false);
    ofGlutDisplay();
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_FRONT);
    ofSetBackgroundAuto(true);
    ofGlutDisplay();
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_BACK);
}

TEST(DisplayPass, WithoutAutoClearDrawingAccumulatesAfterTheFirstPassesAfterAResize) {
    steppingApp app;
    ofGlutState.currentApp = &app;
    ofBackground(0, 0, 0);
    ofSetBackgroundAuto(false);
    ofGlutState.framesSinceResize = 0;
    for (int i = 0; i < 6; ++i) ofGlutDisplay();
    // Passes 0-2 after the resize end by clearing; passes 3-5 stay on screen.
    for (int frame = 0; frame < 6; ++frame) {
        const glintTest::Rgb seen = frontPixel(20 * frame + 5, 5);
        const int expected = frame >= 3 ? 255 : 0;
        EXPECT_EQ(seen.r, expected) << "block of frame " << frame;
        EXPECT_EQ(seen.g, expected) << "block of frame " << frame;
    }
    ofSetBackgroundAuto(true);
    ofGlutState.currentApp = nullptr;
}

TEST(DisplayPass, AZeroHeightWindowStillGetsAViewportOfHeightOne) {
    ofGlutState.windowHeight = 0;
    ofGlutDisplay();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 1);
    ofGlutState.windowHeight = 768;
}

TEST(DisplayPass, MeasuresTheIntervalAndIgnoresOnesTooShortForARate) {
    ofGlutState.smoothedFrameRate = 30.0f;
    ofGlutState.previousFrameSeconds = ofGetElapsedTimef() - 0.05f;
    ofGlutDisplay();
    EXPECT_GT(ofGetLastFrameTime(), 0.049);
    EXPECT_LT(ofGetFrameRate(), 30.0f);
    // An interval of zero or less (the clock is read in whole milliseconds)
    // is stored but leaves the rate alone.
    const float rate = ofGetFrameRate();
    ofGlutState.previousFrameSeconds = ofGetElapsedTimef() + 10.0f;
    ofGlutDisplay();
    EXPECT_LT(ofGetLastFrameTime(), 0.0);
    EXPECT_EQ(ofGetFrameRate(), rate);
}

}  // namespace
