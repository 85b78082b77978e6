// Scene helpers for GL tests.
#include "support/scene.h"

namespace glintTest {

// Builds unpadded RGB or RGBA buffers in row order and draws simple shapes whose pixels a test can
// predict. twoBandsRgb joins two solidRgb buffers, and the fixture's SetUp goes through
// clearWindow, so drawing positions are window pixels.
std::vector<unsigned char> solidRgb(int w, int h, Rgb colour) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < w * h; ++i) {
        bytes.push_back(static_cast<unsigned char>(colour.r));
        bytes.push_back(static_cast<unsigned char>(colour.g));
        bytes.push_back(static_cast<unsigned char>(colour.b));
    }
    return bytes;
}

std::vector<unsigned char> patternPixels(int w, int h, int channels) {
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &bytes[(static_cast<size_t>(y) * w + x) * channels];
            p[0] = static_cast<unsigned char>((x * 37 + y * 11) % 256);
            // One step sideways or down flips the parity of x + y, so direct neighbours differ by
            // 230 in green.
            p[1] = (x + y) % 2 ? 240 : 10;
            p[2] = static_cast<unsigned char>((x * 5 + y * 29) % 256);
            // The remainder is at most 191, which keeps alpha within 64..255: x 10, y 5 gives 64 +
            // 35 = 99.
            if (channels == 4) p[3] = static_cast<unsigned char>(64 + (x * 3 + y) % 192);
        }
    }
    return bytes;
}

std::vector<unsigned char> twoBandsRgb(int w, int h, Rgb top, Rgb bottom) {
    std::vector<unsigned char> bytes = solidRgb(w, h / 2, top);
    // An odd height gives its spare row to the bottom: h 5 makes 2 rows above 3.
    const std::vector<unsigned char> rest = solidRgb(w, h - h / 2, bottom);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

void rawBlock(float x, float y, float w, float h, Rgb colour) {
    glColor3ub(static_cast<GLubyte>(colour.r), static_cast<GLubyte>(colour.g), static_cast<GLubyte>(colour.b));
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void drawTexelExact(ofTexture& texture, float x, float y, float w, float h) {
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    ofDisableTextureEdgeInset();
    texture.draw(x, y, w, h);
    ofEnableTextureEdgeInset();
}

void BlankWindowTest::SetUp() {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
}

}  // namespace glintTest
