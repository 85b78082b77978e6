// Entry point of the GL tests: a real 1024x768 window in the (virtual)
// display, opened the way an application opens it, before any test runs.
#include "glint.h"
#include "support/pixels.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// Tests draw and read back themselves; GLUT only needs a display callback.
void noDisplay() {}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no window (and no display).
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    glutDisplayFunc(noDisplay);
    glintTest::pumpEvents();
    return RUN_ALL_TESTS();
}
