// Pixel read-back for GL tests: colours of the back buffer in window
// coordinates (origin top-left), compared within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace glintTest {

struct Rgb {
    int r;
    int g;
    int b;
};

// Colour of window pixel (x, y), origin top-left, read from the back buffer after glFinish.
Rgb readPixel(int x, int y);

// All pixels of the window's back buffer, rows top first, 3 bytes each.
std::vector<unsigned char> readWindow(int& width, int& height);

// Success when every channel of pixel (x, y) is within tolerance of expected;
// the failure names the coordinate and both colours.
::testing::AssertionResult pixelNear(int x, int y, Rgb expected, int tolerance);

// Clears the back buffer to (r, g, b) and loads the 2D pixel projection.
void clearWindow(int r, int g, int b);

// Lets GLUT process pending window-system events (mapping, reshapes).
void pumpEvents(int rounds = 5);

}  // namespace glintTest

#define EXPECT_PIXEL_NEAR(x, y, r, g, b, tol) EXPECT_TRUE(::glintTest::pixelNear((x), (y), ::glintTest::Rgb{(r), (g), (b)}, (tol)))
