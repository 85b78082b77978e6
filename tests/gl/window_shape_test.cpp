// Reshaping the window from the program: a size below one pixel, or beyond
// what GL can draw, is refused with a warning and never reaches the window
// system; a real size still does.
#include "frame/ofAppGlutWindowState.h"
#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Lets GLUT carry out requests and report reshapes until the stored size is
// w x h, or about two seconds have passed.
bool reachesSize(int w, int h) {
    for (int i = 0; i < 200 && (ofGetWidth() != w || ofGetHeight() != h); ++i) {
        glintTest::pumpEvents(1);
        ofSleepMillis(10);
    }
    return ofGetWidth() == w && ofGetHeight() == h;
}

TEST(WindowShape, SizesBelowOnePixelAreRefusedWithAWarning) {
    glutReshapeFunc(ofGlutReshape);
    const struct {
        int w, h;
        const char* warning;
    } cases[] = {
        {0, 0, "OF_WARNING: ofSetWindowShape: 0 x 0 refused, a window is at least 1 x 1 pixels\n"},
        {-5, 100, "OF_WARNING: ofSetWindowShape: -5 x 100 refused, a window is at least 1 x 1 pixels\n"},
        {-1, -1, "OF_WARNING: ofSetWindowShape: -1 x -1 refused, a window is at least 1 x 1 pixels\n"},
        {640, 0, "OF_WARNING: ofSetWindowShape: 640 x 0 refused, a window is at least 1 x 1 pixels\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glintTest::capturedStdout([&] { ofSetWindowShape(c.w, c.h); }), c.warning);
        for (int i = 0; i < 20; ++i) {
            glintTest::pumpEvents(1);
            ofSleepMillis(10);
        }
        EXPECT_EQ(ofGetWidth(), 1024) << c.w << " x " << c.h;
        EXPECT_EQ(ofGetHeight(), 768) << c.w << " x " << c.h;
        EXPECT_EQ(ofGlutState.requestedWidth, 1024);
        EXPECT_EQ(ofGlutState.requestedHeight, 768);
    }
    // The window still draws, and a real size still reshapes it.
    glintTest::clearWindow(0, 0, 255);
    EXPECT_PIXEL_NEAR(500, 400, 0, 0, 255, 0);
    EXPECT_EQ(glintTest::capturedStdout([] { ofSetWindowShape(800, 600); }), "");
    EXPECT_TRUE(reachesSize(800, 600));
    ofSetWindowShape(1024, 768);
    EXPECT_TRUE(reachesSize(1024, 768));
}

TEST(WindowShape, SizesBeyondTheViewportLimitAreRefusedWithAWarning) {
    glutReshapeFunc(ofGlutReshape);
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    ASSERT_GT(largest[0], 0);
    const int limit = largest[0];
    const struct {
        int w, h;
    } cases[] = {{limit + 1, 600}, {100000, 50}, {2147483647, 2147483647}};
    for (const auto& c : cases) {
        const std::string expected = "OF_WARNING: ofSetWindowShape: " + std::to_string(c.w) + " x " +
                                     std::to_string(c.h) + " refused, the largest window is " +
                                     std::to_string(largest[0]) + " x " + std::to_string(largest[1]) + " pixels\n";
        EXPECT_EQ(glintTest::capturedStdout([&] { ofSetWindowShape(c.w, c.h); }), expected);
        EXPECT_EQ(ofGlutState.requestedWidth, 1024);
        EXPECT_EQ(ofGlutState.requestedHeight, 768);
    }
    // Frames are still drawn and swapped at the size the window had.
    for (int i = 0; i < 20; ++i) {
        glintTest::pumpEvents(1);
        ofSleepMillis(10);
    }
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    glintTest::clearWindow(0, 255, 0);
    glutSwapBuffers();
    glintTest::clearWindow(0, 255, 0);
    EXPECT_PIXEL_NEAR(500, 400, 0, 255, 0, 0);
}

}  // namespace
