// Entry point of the GL tests: a real 1024x768 window in the (virtual)
// display, opened the way an application opens it, before any test runs.
#include "glint.h"
#include "support/pixels.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

bool shown = false;  // GLUT has asked for the first display: the window is on screen

// Tests draw and read back themselves; the callback only tells the window is up.
void markShown() { shown = true; }

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no window (and no display).
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    glutDisplayFunc(markShown);
    for (int i = 0; i < 200 && !shown; ++i) {
        glintTest::pumpEvents(1);
        ofSleepMillis(10);
    }
    return RUN_ALL_TESTS();
}
