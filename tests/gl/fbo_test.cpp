// Offscreen canvases read back: drawing into one, drawing it on the window
// at a position and scaled, trails that build up over frames, nesting, the
// state end() leaves, re-allocation, PNG files, multisampling, float
// formats and the refusals.
// libepoxy first: the tests bind framebuffers themselves.
#include <epoxy/gl.h>

#include "glint.h"
#include "support/capture.h"
#include "support/child_process.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using glintTest::Rgb;

// Colour of canvas-image pixel (x, y), origin top-left, with a message
// naming both on a mismatch.
::testing::AssertionResult imagePixelNear(ofImage& image, int x, int y, Rgb expected, int tolerance) {
    // The channel count comes from the image, so the helper serves RGB and RGBA alike: 32 bits
    // give 4 bytes a pixel, 24 give 3. Pixel (295, 255) of a 300 wide RGBA image starts at byte
    // (255 * 300 + 295) * 4 = 307180. Callers must pass a point inside the image; alpha is not
    // compared.
    const int channels = image.bitsPerPixel / 8;
    const unsigned char* p = image.getPixels() + (static_cast<size_t>(y) * image.width + x) * channels;
    const Rgb seen{p[0], p[1], p[2]};
    if (std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
        std::abs(seen.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "image pixel (" << x << ", " << y << "): expected (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ") +-" << tolerance << ", observed ("
                                         << seen.r << ", " << seen.g << ", " << seen.b << ")";
}

// A macro rather than a function, so a failure is reported at the line of the test that used it.
// It doesn't end the test, and the remaining pixels are still checked.
#define EXPECT_IMAGE_PIXEL(image, x, y, r, g, b, tol) \
    EXPECT_TRUE(imagePixelNear((image), (x), (y), Rgb{(r), (g), (b)}, (tol)))

// What begin() and end() touch, read from GL.
struct DrawState {
    // -1 is never a framebuffer binding while 0 is the window's, so a query that wrote nothing
    // can't pass for the window.
    GLint drawFramebuffer = -1;
    GLint readFramebuffer = -1;
    GLint viewport[4] = {};
    GLint matrixMode = 0;
    GLfloat projection[16] = {};
    GLfloat modelview[16] = {};

    // Only reads. Both matrices are fetched by name, so the result doesn't depend on the current
    // matrix mode and leaves it alone.
    static DrawState now() {
        DrawState s;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        return s;
    }
    // The matrices are compared exactly, without a tolerance: one rebuilt with different rounding
    // counts as changed, one put back from a saved copy does not.
    bool operator==(const DrawState& o) const {
        return drawFramebuffer == o.drawFramebuffer && readFramebuffer == o.readFramebuffer &&
               std::equal(viewport, viewport + 4, o.viewport) && matrixMode == o.matrixMode &&
               std::equal(projection, projection + 16, o.projection) && std::equal(modelview, modelview + 16, o.modelview);
    }
};

// A canvas with a red band on the top quarter, a blue one on the bottom
// quarter and green in between, on opaque black elsewhere; nothing else.
void drawBands(ofFbo& fbo) {
    // The canvas must be allocated already. At 120 x 80 the red covers rows 0-19, green 20-59 and
    // blue 60-79; the three different bands make an upside-down result visible.
    const float w = fbo.getWidth();
    const float h = fbo.getHeight();
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofFill();
    ofSetColor(255, 0, 0);
    ofRect(0, 0, w, h / 4);
    ofSetColor(0, 255, 0);
    ofRect(0, h / 4, w, h / 2);
    ofSetColor(0, 0, 255);
    ofRect(0, h * 3 / 4, w, h / 4);
    fbo.end();
    // Back to white, because the current colour tints a texture when it is drawn; left at blue,
    // the canvas would lose its red and green bands on the window.
    ofSetColor(255, 255, 255);
}

// The tests on this fixture count on a window that is black before they draw: they check pixels
// outside their own drawing against 0, 0, 0.
class FboTest : public glintTest::BlankWindowTest {};

TEST_F(FboTest, DrawingGoesIntoTheCanvasTopLeftFirst) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(200, 100));
    EXPECT_TRUE(fbo.isAllocated());
    EXPECT_EQ(fbo.getWidth(), 200);
    EXPECT_EQ(fbo.getHeight(), 100);
    fbo.begin();
    ofClear(0, 0, 40, 255);
    ofSetColor(255, 0, 0);
    ofRect(10, 5, 30, 20);
    ofSetColor(0, 255, 0);
    ofCircle(150, 70, 15);
    fbo.end();

    // Nothing of it reached the window.
    EXPECT_PIXEL_NEAR(20, 10, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(150, 70, 0, 0, 0, 0);

    ofImage image;
    // The pixels are only inspected in memory, so the image needs no GL texture of its own.
    image.setUseTexture(false);
    fbo.readToPixels(image);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(image.bitsPerPixel, 32);
    // The rectangle at (10, 5), 30 x 20 in size, covers columns 10-39 and rows 5-24. The probes
    // take its first and last pixel and the neighbours just past each edge, with tolerance 0, so a
    // shift by a single pixel fails.
    EXPECT_IMAGE_PIXEL(image, 10, 5, 255, 0, 0, 0);
    EXPECT_IMAGE_PIXEL(image, 39, 24, 255, 0, 0, 0);
    EXPECT_IMAGE_PIXEL(image, 40, 24, 0, 0, 40, 0);
    EXPECT_IMAGE_PIXEL(image, 39, 25, 0, 0, 40, 0);
    EXPECT_IMAGE_PIXEL(image, 9, 5, 0, 0, 40, 0);
    EXPECT_IMAGE_PIXEL(image, 10, 4, 0, 0, 40, 0);
    EXPECT_IMAGE_PIXEL(image, 150, 70, 0, 255, 0, 0);
    // The circle of radius 15 around row 70 begins near row 55, so row 50 is still background.
    EXPECT_IMAGE_PIXEL(image, 150, 50, 0, 0, 40, 0);
    EXPECT_IMAGE_PIXEL(image, 199, 99, 0, 0, 40, 0);
}

struct Placement {
    const char* name;
    float x, y, w, h;  // w, h 0: the two-argument draw
};

// The parameter comes in through WithParamInterface because FboTest already brings the test base
// class; TestWithParam would add a second one.
class FboPlacement : public FboTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(FboPlacement, DrawsTheRightWayUpWhereAsked) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(120, 80));
    drawBands(fbo);
    const Placement p = GetParam();
    // Nearest filtering keeps the band colours pure when the canvas is scaled. Linear filtering
    // would mix neighbouring texels, and the checks below allow no tolerance.
    fbo.getTextureReference().setFilters(GL_NEAREST, GL_NEAREST);
    if (p.w == 0) fbo.draw(p.x, p.y);
    else fbo.draw(p.x, p.y, p.w, p.h);
    // The size the canvas should have on the window: its own 120 x 80 when the case leaves w and h
    // at 0.
    const int w = static_cast<int>(p.w == 0 ? 120 : p.w);
    const int h = static_cast<int>(p.h == 0 ? 80 : p.h);
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    EXPECT_PIXEL_NEAR(x, y, 255, 0, 0, 0);
    // An eighth of the height is the middle of the red quarter. Enlarged to 480 x 320 at (40, 50),
    // red fills rows 50-129 and the probe is at (519, 90), the last column; column 520 must be
    // black again.
    EXPECT_PIXEL_NEAR(x + w - 1, y + h / 8, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(x + w / 2, y + h / 2, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(x, y + h - 1, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(x + w - 1, y + h - 1, 0, 0, 255, 0);
    // Just outside, the window's black.
    EXPECT_PIXEL_NEAR(x - 1, y + h / 2, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(x + w, y + h / 2, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(x + w / 2, y - 1, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(x + w / 2, y + h, 0, 0, 0, 0);
}

// Enlarged scales both axes by 4. Squeezed halves the width and stretches the height by 2.5, so
// swapped or shared scale factors would show.
INSTANTIATE_TEST_SUITE_P(Fbo, FboPlacement,
                         ::testing::Values(Placement{"AtItsSize", 300, 200, 0, 0},
                                           Placement{"Enlarged", 40, 50, 480, 320},
                                           Placement{"Squeezed", 600, 500, 60, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The classic use: a canvas never cleared, a translucent black veil over it
// each frame and a new square; earlier squares fade, the window itself is
// cleared every frame.
class TrailsSketch : public ofBaseApp {
public:
    // This is the only clear the canvas gets. A new canvas is transparent black, and the trails
    // are meant to build on opaque black.
    void setup() override {
        canvas.allocate(400, 100);
        canvas.begin();
        ofClear(0, 0, 0, 255);
        canvas.end();
    }
    void draw() override {
        canvas.begin();
        ofEnableAlphaBlending();
        // At alpha 128 the veil leaves 127/255 of what is below, a little under half. It has to
        // come before the new square, or the newest square would be dimmed too.
        ofSetColor(0, 0, 0, 128);
        ofRect(0, 0, 400, 100);
        ofDisableAlphaBlending();
        ofSetColor(255, 255, 255);
        // Squares start at 20, 80, 140, 200 and 260 for frames 0 to 4. They are 20 wide and never
        // overlap, so each keeps the brightness of its own age.
        ofRect(20 + frame * 60, 40, 20, 20);
        canvas.end();
        ofSetColor(255, 255, 255);
        canvas.draw(100, 300);
        ++frame;
    }
    ofFbo canvas;
    int frame = 0;
};

TEST_F(FboTest, TrailsBuildUpOverFramesWithoutClearing) {
    TrailsSketch sketch;
    sketch.setup();
    for (int i = 0; i < 5; ++i) {
        // With the window wiped before each frame, older squares can only come from what the
        // canvas kept.
        glintTest::clearWindow(0, 0, 0);
        sketch.draw();
    }
    // Newest square bright, each older one halved by a veil more.
    const int expected[5] = {15, 31, 63, 127, 255};
    for (int i = 0; i < 5; ++i) {
        const int v = expected[i];
        // The probe is the middle of square i: 100 for the canvas plus 20 + 10 across, and 300 +
        // 40 + 10 = 350 down. The oldest square has been under four veils: 255, 127, 63, 31, 15.
        // The tolerance of 2 absorbs the rounding of each blend.
        EXPECT_PIXEL_NEAR(100 + 30 + i * 60, 350, v, v, v, 2) << "square of frame " << i;
    }
    EXPECT_PIXEL_NEAR(100 + 5, 350, 0, 0, 0, 0);
}

TEST_F(FboTest, NestedCanvasesEachGetTheirDrawing) {
    ofFbo outer;
    ofFbo inner;
    ASSERT_TRUE(outer.allocate(300, 200));
    ASSERT_TRUE(inner.allocate(50, 40));
    const DrawState window = DrawState::now();
    outer.begin();
    const DrawState outerState = DrawState::now();
    ofClear(255, 0, 0, 255);
    inner.begin();
    ofClear(0, 255, 0, 255);
    ofSetColor(0, 0, 255);
    // Blue fills only the left half of the inner canvas. Drawn at (100, 100), it gives blue in
    // columns 100-124, green in 125-149 and the outer red from 150 on, which the probes at 105,
    // 145 and 155 tell apart.
    ofRect(0, 0, 25, 40);
    inner.end();
    // The inner end() must return to the outer canvas, with its framebuffer, viewport and
    // matrices, and not to the window.
    EXPECT_TRUE(DrawState::now() == outerState);
    // Still in the outer canvas, with its own size.
    ofSetColor(255, 255, 255);
    ofRect(290, 190, 10, 10);
    inner.draw(100, 100);
    outer.end();
    EXPECT_TRUE(DrawState::now() == window);
    // The outer canvas was cleared to red, so black here shows that the clear never reached the
    // window.
    EXPECT_PIXEL_NEAR(5, 5, 0, 0, 0, 0);

    ofImage image;
    image.setUseTexture(false);
    outer.readToPixels(image);
    EXPECT_IMAGE_PIXEL(image, 10, 10, 255, 0, 0, 0);
    EXPECT_IMAGE_PIXEL(image, 295, 195, 255, 255, 255, 0);
    EXPECT_IMAGE_PIXEL(image, 105, 120, 0, 0, 255, 0);
    EXPECT_IMAGE_PIXEL(image, 145, 120, 0, 255, 0, 0);
    EXPECT_IMAGE_PIXEL(image, 155, 120, 255, 0, 0, 0);
}

TEST_F(FboTest, EndPutsBackFramebufferViewportMatricesAndMode) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(64, 48));
    // Every value is set away from its usual one, with the projection as current matrix mode. An
    // end() that merely reset to defaults instead of restoring what begin() found would fail.
    glViewport(10, 20, 500, 400);
    ofTranslate(33, 44);
    ofRotate(12);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(0.1f, 0.2f, 0.0f);
    const DrawState before = DrawState::now();

    fbo.begin();
    const DrawState inside = DrawState::now();
    EXPECT_EQ(inside.drawFramebuffer, static_cast<GLint>(fbo.getFbo()));
    EXPECT_EQ(inside.readFramebuffer, static_cast<GLint>(fbo.getFbo()));
    EXPECT_EQ(inside.viewport[2], 64);
    EXPECT_EQ(inside.viewport[3], 48);
    // The window's projection for the canvas's size: (64, 48) is the far corner.
    const ofMatrix4x4 mvp = ofMatrix4x4(inside.projection) * ofMatrix4x4(inside.modelview);
    // The origin is top-left with y downwards, so the far corner must land at (1, -1) in
    // normalised device coordinates. Dividing by w keeps the check valid for a perspective
    // projection.
    const ofVec4f corner = mvp * ofVec4f(64, 48, 0, 1);
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y / corner.w, -1.0f, 1e-4f);
    ofTranslate(5, 5);
    // Leaves another matrix mode current on purpose: end() must restore both matrices whatever
    // mode the drawing left behind.
    glMatrixMode(GL_TEXTURE);
    fbo.end();
    EXPECT_TRUE(DrawState::now() == before);
    // The state begin() saved had GL_PROJECTION current. Choosing another mode first means a
    // surplus end() that restored it a second time would be noticed.
    glMatrixMode(GL_MODELVIEW);
    // A second end() and an end() without begin() change nothing.
    fbo.end();
    EXPECT_EQ(DrawState::now().matrixMode, GL_MODELVIEW);

    // Allocating or destroying a canvas still being drawn into ends it first.
    const DrawState outside = DrawState::now();
    fbo.begin();
    ASSERT_TRUE(fbo.allocate(32, 32));
    EXPECT_TRUE(DrawState::now() == outside);
    {
        ofFbo dropped;
        ASSERT_TRUE(dropped.allocate(16, 16));
        // No end() follows; the canvas goes out of scope while being drawn into, so its destructor
        // has to put the state back.
        dropped.begin();
    }
    EXPECT_TRUE(DrawState::now() == outside);
}

TEST_F(FboTest, AllocatingAgainResizes) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(64, 32));
    ASSERT_TRUE(fbo.allocate(300, 260, GL_RGB));
    EXPECT_EQ(fbo.getWidth(), 300);
    EXPECT_EQ(fbo.getHeight(), 260);
    EXPECT_EQ(fbo.getTextureReference().getWidth(), 300);
    EXPECT_EQ(fbo.getInternalFormat(), GL_RGB);
    fbo.begin();
    ofClear(0, 0, 0);
    ofSetColor(0, 255, 255);
    // This corner lies outside the earlier 64 x 32 canvas, so it can only be stored if the new
    // size really took effect.
    ofRect(290, 250, 10, 10);
    fbo.end();
    ofImage image;
    image.setUseTexture(false);
    fbo.readToPixels(image);
    ASSERT_EQ(image.width, 300);
    EXPECT_IMAGE_PIXEL(image, 295, 255, 0, 255, 255, 0);
    EXPECT_IMAGE_PIXEL(image, 285, 255, 0, 0, 0, 0);
    // A new canvas starts transparent black.
    ASSERT_TRUE(fbo.allocate(300, 260));
    fbo.readToPixels(image);
    EXPECT_IMAGE_PIXEL(image, 295, 255, 0, 0, 0, 0);
    // The alpha byte of pixel (295, 255), at (255 * 300 + 295) * 4 + 3. Cyan was drawn at this
    // very place before the canvas was allocated again at the same size, so zeros show that
    // nothing was carried over.
    EXPECT_EQ(image.getPixels()[(255 * 300 + 295) * 4 + 3], 0);
    fbo.clear();
    EXPECT_FALSE(fbo.isAllocated());
}

TEST_F(FboTest, SavesAsAPngThroughAnImage) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(80, 60));
    drawBands(fbo);
    const std::string dir = glintTest::makeTempDir();
    const std::string path = dir + "/canvas.png";
    {
        ofImage image;
        fbo.readToPixels(image);
        image.saveImage(path);
    }
    ofImage loaded;
    loaded.setUseTexture(false);
    ASSERT_TRUE(loaded.loadImage(path));
    // The pixels are in memory by now, so the folder can go before the size assertions, which may
    // leave the test early.
    glintTest::removeTree(dir);
    ASSERT_EQ(loaded.width, 80);
    ASSERT_EQ(loaded.height, 60);
    // With 60 rows the bands are 0-14, 15-44 and 45-59. Rows 2, 30 and 57 sit inside them, and a
    // file written upside down would swap red and blue.
    EXPECT_IMAGE_PIXEL(loaded, 40, 2, 255, 0, 0, 0);
    EXPECT_IMAGE_PIXEL(loaded, 40, 30, 0, 255, 0, 0);
    EXPECT_IMAGE_PIXEL(loaded, 40, 57, 0, 0, 255, 0);
}

TEST_F(FboTest, MultisampledEdgesAreSmoothed) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 4) GTEST_SKIP() << "the driver multisamples up to " << maxSamples;
    // Counts the different grey levels in a canvas. White on black has equal channels, so the
    // first byte of each 4-byte pixel is enough. The slanted sides of the triangle produce partly
    // covered pixels when there are several samples.
    auto distinctGreys = [](ofFbo& fbo) {
        fbo.begin();
        ofClear(0, 0, 0, 255);
        ofSetColor(255, 255, 255);
        ofTriangle(10, 10, 190, 30, 40, 90);
        fbo.end();
        ofImage image;
        image.setUseTexture(false);
        fbo.readToPixels(image);
        std::vector<bool> seen(256, false);
        int count = 0;
        for (int i = 0; i < image.width * image.height; ++i) {
            const unsigned char v = image.getPixels()[i * 4];
            if (!seen[v]) ++count;
            seen[v] = true;
        }
        return count;
    };
    ofFbo plain;
    ofFbo sampled;
    ASSERT_TRUE(plain.allocate(200, 100));
    ASSERT_TRUE(sampled.allocate(200, 100, GL_RGBA, 4));
    EXPECT_EQ(plain.getNumSamples(), 0);
    EXPECT_EQ(sampled.getNumSamples(), 4);
    // Without multisampling a pixel is either inside or outside, hence exactly black and white.
    // Four averaged samples allow coverages of 0, 1/4, 1/2, 3/4 and 1, and the check below asks
    // for at least two of the levels in between.
    EXPECT_EQ(distinctGreys(plain), 2);
    EXPECT_GE(distinctGreys(sampled), 4);  // black, white and edge coverages between
}

TEST_F(FboTest, FloatCanvasKeepsValuesAboveOne) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(32, 32, GL_RGBA32F));
    fbo.begin();
    ofClear(0, 0, 0, 255);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    ofSetColor(191, 64, 0);
    ofRect(0, 0, 32, 32);
    // The second pass adds to the first: red reaches 2 * 191 / 255, about 1.498, which a format
    // limited to 1 would clamp. Green ends near 0.502 and checks the sum below that limit.
    ofRect(0, 0, 32, 32);
    glDisable(GL_BLEND);
    fbo.end();
    float rgba[4] = {};
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    // Read straight from GL as floats, since bytes could not hold a value above one. The previous
    // read binding is put back afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo.getFbo());
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_FLOAT, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    EXPECT_NEAR(rgba[0], 2 * 191 / 255.0f, 1e-3f);
    EXPECT_NEAR(rgba[1], 2 * 64 / 255.0f, 1e-3f);
}

struct Refusal {
    const char* name;
    int width, height, format;
    const char* reason;  // in the one error line
};

class FboRefusal : public FboTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FboRefusal, OneLineAndNothingAllocatedAndHarmlessUse) {
    const Refusal r = GetParam();
    ofFbo fbo;
    // Starts as true, so the check below passes only if allocate() really returned false.
    bool allocated = true;
    const std::string out = glintTest::capturedStdout([&] { allocated = fbo.allocate(r.width, r.height, r.format); });
    EXPECT_FALSE(allocated);
    EXPECT_FALSE(fbo.isAllocated());
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // Searching backwards from position 0 can only match at the start, so this tests that the line
    // begins with the prefix.
    EXPECT_EQ(out.rfind("OF_ERROR: ofFbo - ", 0), 0u) << out;
    EXPECT_NE(out.find(r.reason), std::string::npos) << out;

    const DrawState before = DrawState::now();
    const std::string use = glintTest::capturedStdout([&] {
        // Three rounds stand for a sketch that keeps drawing each frame: the first begin() may
        // warn, the later ones must stay silent.
        for (int i = 0; i < 3; ++i) {
            fbo.begin();
            ofRect(0, 0, 50, 50);  // goes to the window
            fbo.end();
            fbo.draw(100, 100);
        }
    });
    EXPECT_TRUE(DrawState::now() == before);
    EXPECT_EQ(std::count(use.begin(), use.end(), '\n'), 1) << "one warning for all the begin() calls: " << use;
    EXPECT_PIXEL_NEAR(25, 25, 255, 255, 255, 0);
    // Inside the area a canvas drawn at (100, 100) would cover; draw() must leave it black.
    EXPECT_PIXEL_NEAR(125, 125, 0, 0, 0, 0);
}

// 1 << 20 is 1048576, chosen to exceed what the driver accepts. GL_DEPTH_COMPONENT is a real GL
// format, 0x1902, but holds no colour, so it must be refused just like the invented number.
INSTANTIATE_TEST_SUITE_P(
    Fbo, FboRefusal,
    ::testing::Values(Refusal{"ZeroWidth", 0, 10, GL_RGBA, "0 x 10 is not a framebuffer size"},
                      Refusal{"NegativeHeight", 10, -4, GL_RGBA, "10 x -4 is not a framebuffer size"},
                      Refusal{"TooLarge", 1 << 20, 16, GL_RGBA, "is not a framebuffer size"},
                      Refusal{"NotAFormat", 16, 16, 0x1234, "no texture format 0x1234"},
                      Refusal{"DepthIsNoColour", 16, 16, GL_DEPTH_COMPONENT, "no texture format 0x1902"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sampling a texture while rendering into it gives undefined results in GL. The draw is refused
// instead, and the second attempt adds no further line.
TEST_F(FboTest, DrawingACanvasIntoItselfIsRefusedOnce) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(40, 40));
    const std::string out = glintTest::capturedStdout([&] {
        fbo.begin();
        fbo.draw(0, 0);
        fbo.draw(0, 0);
        fbo.end();
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("can't be drawn into itself"), std::string::npos) << out;
}

}  // namespace
