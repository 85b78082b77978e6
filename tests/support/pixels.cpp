// Pixel read-back helpers for GL tests.
#include "support/pixels.h"

#include "glint.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace glintTest {

// Reads pixels back from the window and sets up the frame they are drawn in. GL counts rows from
// the bottom, so both readers flip y to give top-left coordinates; pixelNear judges a single pixel
// through readPixel. Each reader waits for drawing to finish and changes the packing inside a
// pushed client attribute, so the caller's pixel-store settings come back afterwards, while the
// read buffer stays at GL_BACK.
Rgb readPixel(int x, int y) {
    glFinish();
    unsigned char rgb[3] = {0, 0, 0};
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, ofGetHeight() - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPopClientAttrib();
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

std::vector<unsigned char> readWindow(int& width, int& height) {
    glFinish();
    width = ofGetWidth();
    height = ofGetHeight();
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // By default GL pads rows to a multiple of four bytes: at width 5 a row would take 16 bytes
    // instead of 15, and the read would not fit the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // Rows swap ends here: at height 48, output row 0 comes from GL row 47.
        std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row, topDown.begin() + static_cast<long>(y * row));
    }
    return topDown;
}

::testing::AssertionResult pixelNear(int x, int y, Rgb expected, int tolerance) {
    const Rgb seen = readPixel(x, y);
    if (std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
        std::abs(seen.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ") +-" << tolerance << ", observed ("
                                         << seen.r << ", " << seen.g << ", " << seen.b << ")";
}

void clearWindow(int r, int g, int b) {
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
}

void pumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) glutMainLoopEvent();
}

}  // namespace glintTest
