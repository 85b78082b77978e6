// The drawing state and the plain shapes: colour, fill, rectangle modes,
// circles, styles, blending, smoothing, lines and transforms, raw GL drawn
// between shapes and the array state shapes leave, checked in GL state and
// in pixels read back from the window.
// libepoxy first: the tests bind buffers and vertex array objects themselves.
#include <epoxy/gl.h>

#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using glintTest::clearWindow;
using glintTest::readPixel;

// Any channel above half: the pixel was drawn in a bright colour.
bool lit(int x, int y) {
    // The threshold is strict: a channel of 127 still counts as dark and 128 as lit. The tests
    // that call this draw in white on black, so a covered pixel reads far above the threshold and
    // a missed one far below it.
    const glintTest::Rgb p = readPixel(x, y);
    return p.r > 127 || p.g > 127 || p.b > 127;
}

// Asks GL itself for its current colour instead of trusting the library's record of it, so a
// setter that updates just the style fails here. Components are on GL's 0 to 1 scale, where one
// step of 255 is about 0.0039; the tolerance of 1e-5 forgives the rounding of a division but not a
// colour that is one step off.
void expectCurrentGlColor(float r, float g, float b, float a) {
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_NEAR(c[0], r, 1e-5);
    EXPECT_NEAR(c[1], g, 1e-5);
    EXPECT_NEAR(c[2], b, 1e-5);
    EXPECT_NEAR(c[3], a, 1e-5);
}

// The counterpart of expectCurrentGlColor for the library's own record, on the 0 to 255 scale.
// EXPECT_FLOAT_EQ allows a few units in the last place, so fractions count: 63.75 passes neither
// as 63 nor as 64. Tests call both helpers because style and GL state have to agree.
void expectStyleColor(float r, float g, float b, float a) {
    const ofColor c = ofGetStyle().color;
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

// Pixels x0..x1, y0..y1 (inclusive) are lit and the pixels just outside are not.
void expectBoxCovered(int x0, int y0, int x1, int y1) {
    // Tries the four corner pixels, not the whole area. Since the bounds are inclusive, a box of
    // 20 pixels that starts at 10 ends at 29.
    for (int x : {x0, x1}) {
        for (int y : {y0, y1}) EXPECT_TRUE(lit(x, y)) << "(" << x << ", " << y << ")";
    }
    // One neighbour beyond each side: left, right, above and below. Together with the lit corners
    // this fixes every edge to the exact pixel.
    EXPECT_FALSE(lit(x0 - 1, y0));
    EXPECT_FALSE(lit(x1 + 1, y1));
    EXPECT_FALSE(lit(x0, y0 - 1));
    EXPECT_FALSE(lit(x1, y1 + 1));
}

TEST(GraphicsState, SetColorClampsAndMirrorsIntoStyle) {
    struct Case {
        const char* name;
        std::function<void()> set;
        // Floats, because the colour keeps its fractions on the way into GL and the style. Alpha
        // has no field, as each case has to end with 255.
        float r, g, b;  // expected on the 0-255 scale, alpha 255
    };
    // The hex forms take red, green and blue from the low 24 bits: 0xff0080 is 0xff = 255, 0x00 =
    // 0 and 0x80 = 128. The two longer values carry extra bits in the top byte, one of them making
    // the int negative, and must give the same colour with alpha still 255. Values outside 0 to
    // 255 are clamped, so 300 becomes 255 and -5 becomes 0.
    const std::vector<Case> cases = {
        {"four components", [] { ofSetColor(300, -5, 128, 255); }, 255, 0, 128},
        {"three components", [] { ofSetColor(10, 20, 30); }, 10, 20, 30},
        {"hex", [] { ofSetColor(0xff0080); }, 255, 0, 128},
        {"hex with high bits", [] { ofSetColor(0x7aff0080); }, 255, 0, 128},
        {"hex with sign bit", [] { ofSetColor(static_cast<int>(0x80ff0080u)); }, 255, 0, 128},
        {"colour", [] { ofSetColor(ofColor(255, 0, 128)); }, 255, 0, 128},
        {"colour clamped", [] { ofSetColor(ofColor(300, -5, 128, 400)); }, 255, 0, 128},
        {"colour with fractions", [] { ofSetColor(ofColor(63.75f, 127.5f, 191.25f)); }, 63.75f, 127.5f, 191.25f},
        {"colour from hue", [] { ofSetColor(ofColor::fromHsb(0, 255, 255)); }, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow(0, 0, 0);
        // A colour that none of the cases asks for, so a setter that does nothing is noticed. Its
        // alpha of 4 also shows that the forms without an alpha argument put alpha back to 255
        // rather than keep the old one.
        ofSetColor(1, 2, 3, 4);
        c.set();
        expectCurrentGlColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        expectStyleColor(c.r, c.g, c.b, 255);
        ofRect(10, 10, 5, 5);
        // The cast cuts 63.75 down to 63, while the framebuffer may round the same colour to 64,
        // so one step of difference is allowed.
        EXPECT_PIXEL_NEAR(12, 12, static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), 1);
    }
    // Alpha is clamped like the other components: -40 ends as 0, in GL and in the style alike.
    ofSetColor(0, 0, 0, -40);
    expectCurrentGlColor(0, 0, 0, 0);
    expectStyleColor(0, 0, 0, 0);
    // A colour object brings its own alpha along: 102 / 255 is 0.4.
    ofSetColor(ofColor(10, 20, 30, 102));
    expectCurrentGlColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 0.4f);
    expectStyleColor(10, 20, 30, 102);
}

TEST(GraphicsState, RectanglesCoverTheirAnchoredArea) {
    struct Case {
        const char* name;
        int mode;
        float x, y, w, h;
        int x0, y0, x1, y1;  // covered pixels, inclusive
    };
    // In corner mode x and y are one corner and a negative size extends the other way: 30 with
    // width -20 spans 10 to 30, pixels 10 to 29. In centre mode half the size goes to each side:
    // 10 with width 20 spans 0 to 20, and 40, 40 with -20, -10 spans 30 to 50 by 35 to 45, pixels
    // 30 to 49 and 35 to 44.
    const std::vector<Case> cases = {
        {"corner", RECT_MODE_CORNER, 10, 10, 20, 20, 10, 10, 29, 29},
        {"centre", RECT_MODE_CENTER, 10, 10, 20, 20, 0, 0, 19, 19},
        {"negative width", RECT_MODE_CORNER, 30, 10, -20, 20, 10, 10, 29, 29},
        {"negative height", RECT_MODE_CORNER, 10, 30, 20, -20, 10, 10, 29, 29},
        {"centre, negative size", RECT_MODE_CENTER, 40, 40, -20, -10, 30, 35, 49, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        // Set for every case, since the mode stays in force until it is changed and the table
        // switches back and forth between the two.
        ofSetRectMode(c.mode);
        ofRect(c.x, c.y, c.w, c.h);
        expectBoxCovered(c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(GraphicsState, UnknownRectModeIsIgnored) {
    // The test needs the default mode at its start, so nothing an earlier test set may carry over
    // into it.
    EXPECT_EQ(ofGetRectMode(), RECT_MODE_CORNER);
    ofSetRectMode(RECT_MODE_CENTER);
    // The mode is centre by now, not the default, so the checks can tell a value that is ignored
    // from one that falls back to corner. The getter and the style record are both read because
    // they have to stay equal.
    ofSetRectMode(2);
    EXPECT_EQ(ofGetRectMode(), RECT_MODE_CENTER);
    EXPECT_EQ(ofGetStyle().rectMode, RECT_MODE_CENTER);
    ofSetRectMode(-1);
    EXPECT_EQ(ofGetRectMode(), RECT_MODE_CENTER);
    ofSetRectMode(RECT_MODE_CORNER);
    EXPECT_EQ(ofGetStyle().rectMode, RECT_MODE_CORNER);
}

TEST(GraphicsState, OutlinedShapesLightTheirEdgesOnly) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofNoFill();
    EXPECT_FALSE(ofGetStyle().fill);
    // Half-pixel offsets put the outlines through pixel centres.
    ofRect(100.5f, 100.5f, 50, 50);
    // The right angle is at the top left and the hypotenuse runs along x + y = 501. Pixel (320,
    // 120) has its centre at a sum of 441, inside; (380, 180) has 561, outside.
    ofTriangle(300.5f, 100.5f, 400.5f, 100.5f, 300.5f, 200.5f);
    ofCircle(600.5f, 150.5f, 40);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{125, 100}, {150, 125}, {125, 150}, {100, 125}}) {
        EXPECT_TRUE(lit(x, y)) << "rect edge (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(lit(350, 100));
    EXPECT_TRUE(lit(300, 150));
    // The circle's rightmost point is 600.5 + 40 = 640.5, the centre of pixel 640. The circle is
    // drawn as a polygon with a corner in that direction, so the outline touches the true radius
    // there.
    EXPECT_TRUE(lit(640, 150));
    // Points well inside each of the three shapes. They are what separates an outline from a
    // filled shape, whose edge pixels would be lit as well.
    EXPECT_FALSE(lit(125, 125));
    EXPECT_FALSE(lit(320, 120));
    EXPECT_FALSE(lit(600, 150));

    // Starts over on black, then draws the rectangle and triangle at the same coordinates filled,
    // so the interior points that were dark must now be lit.
    clearWindow(0, 0, 0);
    ofFill();
    EXPECT_TRUE(ofGetStyle().fill);
    ofRect(100.5f, 100.5f, 50, 50);
    ofTriangle(300.5f, 100.5f, 400.5f, 100.5f, 300.5f, 200.5f);
    EXPECT_TRUE(lit(125, 125));
    EXPECT_TRUE(lit(320, 120));
    EXPECT_FALSE(lit(380, 180));  // beyond the hypotenuse
}

TEST(GraphicsState, CirclesAndEllipsesCoverTheirArea) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofCircle(300, 300, 50);
    // An ellipse takes its full width and height where a circle takes a radius: 200 by 60 reaches
    // 100 to the sides and 30 up and down.
    ofEllipse(600, 300, 200, 60);
    // The probes stand a few pixels off the true edge because the shapes are polygons inside it.
    // With 22 points and radius 50 the flat sides come as near as 50 * cos(pi / 22), about 49.5,
    // to the centre. Pixel (333, 333) is about 47.4 away along the diagonal and lit, (338, 338)
    // about 54.4 and dark.
    EXPECT_TRUE(lit(300, 300));
    EXPECT_TRUE(lit(347, 300));
    EXPECT_TRUE(lit(300, 253));
    EXPECT_TRUE(lit(333, 333));
    EXPECT_FALSE(lit(352, 300));
    EXPECT_FALSE(lit(338, 338));
    EXPECT_TRUE(lit(697, 300));
    EXPECT_FALSE(lit(702, 300));
    EXPECT_TRUE(lit(600, 328));
    EXPECT_FALSE(lit(600, 332));
    EXPECT_FALSE(lit(600, 268));
}

// The first circle, with no resolution set, is a 22-gon although the style
// says 20 until then.
TEST(GraphicsState, FirstCircleWithoutResolutionHas22Points) {
    // Draws one and the same circle and returns every pixel of the window, so two resolutions can
    // be compared as whole pictures. The radius is large to make the polygons differ: their sides
    // fall short of the circle by about 4.3 pixels with 20 points and 3.6 with 22.
    auto drawBigCircle = [] {
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofCircle(512, 384, 350);
        int w = 0;
        int h = 0;
        return glintTest::readWindow(w, h);
    };
    // Has to be read before anything draws a circle, because the first circle itself changes the
    // recorded resolution from 20 to 22.
    EXPECT_EQ(ofGetStyle().circleResolution, 20);
    const std::vector<unsigned char> first = drawBigCircle();
    EXPECT_EQ(ofGetStyle().circleResolution, 22);
    // Sets explicitly the number the style claimed at first. The picture drawn with it must differ
    // from the first one, and the picture drawn after an explicit 22 must be identical to it.
    ofSetCircleResolution(20);
    const std::vector<unsigned char> twenty = drawBigCircle();
    ofSetCircleResolution(22);
    const std::vector<unsigned char> twentyTwo = drawBigCircle();
    EXPECT_TRUE(first == twentyTwo);
    EXPECT_FALSE(first == twenty);
}

TEST(GraphicsState, CircleResolutionIsClamped) {
    struct Case {
        int requested;
        int resulting;
    };
    // Applied in sequence: 1 and below leave the resolution unchanged.
    const std::vector<Case> cases = {{1, 20}, {0, 20}, {-3, 20}, {5000, 1024}, {1, 1024}, {7, 7}, {0, 7}, {1024, 1024}, {3, 3}};
    // Each expected value depends on the case before it: 5000 is cut to 1024, the following 1
    // keeps 1024, 7 is taken and the following 0 keeps 7. The first case needs the untouched
    // default of 20, and the last leaves the 3 points that the drawing below uses.
    for (const Case& c : cases) {
        ofSetCircleResolution(c.requested);
        EXPECT_EQ(ofGetStyle().circleResolution, c.resulting) << "requested " << c.requested;
    }
    // Three points: a triangle inside the circle.
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofCircle(500, 400, 100);
    // The triangle's corners are at (600, 400) and, about, (450, 487) and (450, 313). Pixel (590,
    // 400) is just inside the right corner. (500, 320) and (420, 400) are within the radius of 100
    // but outside the triangle, so a rounder shape would light them.
    EXPECT_TRUE(lit(590, 400));
    EXPECT_FALSE(lit(500, 320));
    EXPECT_FALSE(lit(420, 400));
}

TEST(GraphicsState, PopStyleWithEmptyHistoryChangesNothing) {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    // Nothing has been pushed, so there is no style to return to. The colour and fill set above
    // differ from the defaults, which shows that the call does not reset them either.
    ofPopStyle();
    expectStyleColor(10, 20, 30, 40);
    expectCurrentGlColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f);
    EXPECT_FALSE(ofGetStyle().fill);
}

TEST(GraphicsState, PushAndPopRestoreEverySetting) {
    // Something other than the default colour is saved, so a pop that merely restores defaults
    // would fail. The other settings are saved at their defaults and changed after the push.
    ofSetColor(1, 2, 3, 4);
    ofPushStyle();
    ofSetColor(200, 100, 50, 25);
    ofNoFill();
    ofSetRectMode(RECT_MODE_CENTER);
    ofEnableAlphaBlending();
    ofEnableSmoothing();
    ofSetLineWidth(3.0f);
    ofSetCircleResolution(40);
    ofSetPolyMode(OF_POLY_WINDING_NONZERO);
    ofPopStyle();

    const ofStyle s = ofGetStyle();
    expectStyleColor(1, 2, 3, 4);
    expectCurrentGlColor(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f);
    EXPECT_TRUE(s.fill);
    EXPECT_EQ(s.rectMode, RECT_MODE_CORNER);
    EXPECT_EQ(ofGetRectMode(), RECT_MODE_CORNER);
    EXPECT_FALSE(s.blending);
    // The style and GL are checked separately for blending and, below, for line width. A pop that
    // puts back the record alone would leave GL drawing with the inner settings.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(s.smoothing);
    EXPECT_FLOAT_EQ(s.lineWidth, 1.0f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.0f);
    // Still 20 because this test draws no circle; the first one would have raised it to 22.
    EXPECT_EQ(s.circleResolution, 20);
    EXPECT_EQ(s.polyMode, OF_POLY_WINDING_ODD);
}

TEST(GraphicsState, HistoryKeepsTheNewest32Styles) {
    // Pushes 33 styles with red from 0 to 32, one more than the history holds.
    for (int i = 0; i <= 32; ++i) {
        ofSetColor(i, 0, 0);
        ofPushStyle();
    }
    // A colour that was not pushed. Without it the current red would already be 32 and the first
    // pop could do nothing unnoticed.
    ofSetColor(99, 0, 0);
    // The newest comes back first: 32 pops give red 32 down to 1. The pop after the loop finds the
    // history empty and leaves red at 1.
    for (int expected = 32; expected >= 1; --expected) {
        ofPopStyle();
        EXPECT_FLOAT_EQ(ofGetStyle().color.r, static_cast<float>(expected));
    }
    ofPopStyle();  // the oldest, colour 0, was dropped
    EXPECT_FLOAT_EQ(ofGetStyle().color.r, 1.0f);
}

TEST(GraphicsState, SetStyleAppliesEveryField) {
    ofStyle style;
    style.color = ofColor(127.9f, 64.2f, 255.0f, 128.5f);  // truncated to integers
    style.polyMode = OF_POLY_WINDING_ABS_GEQ_TWO;
    style.rectMode = RECT_MODE_CENTER;
    style.fill = false;
    style.blending = true;
    style.smoothing = true;
    style.circleResolution = 9;
    style.lineWidth = 4.0f;
    ofSetStyle(style);

    const ofStyle s = ofGetStyle();
    // Applying a whole style drops the fractions, 127.9 to 127 and 128.5 to 128, whereas
    // ofSetColor keeps them. GL has to hold the truncated values too.
    expectStyleColor(127, 64, 255, 128);
    expectCurrentGlColor(127 / 255.0f, 64 / 255.0f, 1.0f, 128 / 255.0f);
    EXPECT_EQ(s.polyMode, OF_POLY_WINDING_ABS_GEQ_TWO);
    EXPECT_EQ(ofGetRectMode(), RECT_MODE_CENTER);
    EXPECT_FALSE(s.fill);
    EXPECT_TRUE(s.blending);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    GLint dst = 0;
    // With blending on, the style also decides the blend function: source alpha against one minus
    // source alpha, the usual mix with the background.
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(s.smoothing);
    EXPECT_EQ(s.circleResolution, 9);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 4.0f);
    EXPECT_FLOAT_EQ(s.lineWidth, 4.0f);
}

TEST(GraphicsState, SetStyleKeepsWhatItRefuses) {
    // Poly mode and resolution start from values other than the defaults, so a refused value that
    // fell back to a default would show.
    ofSetPolyMode(OF_POLY_WINDING_NONZERO);
    ofSetCircleResolution(12);
    ofStyle style;
    style.polyMode = 7;
    style.rectMode = 5;
    style.circleResolution = 1;
    // Three bad fields go in together and one line comes out: the poly mode is refused with an
    // error, the rectangle mode and the resolution silently. The whole output is compared, so a
    // second line would fail.
    const std::string log = glintTest::capturedStdout([&] { ofSetStyle(style); });
    EXPECT_EQ(log, "OF_ERROR:  error in ofSetPolyMode\n");
    EXPECT_EQ(ofGetStyle().polyMode, OF_POLY_WINDING_NONZERO);
    EXPECT_EQ(ofGetStyle().rectMode, RECT_MODE_CORNER);
    EXPECT_EQ(ofGetStyle().circleResolution, 12);
}

TEST(GraphicsState, PolyModeAcceptsOnlyTheFiveWindingRules) {
    for (int rule : {OF_POLY_WINDING_NONZERO, OF_POLY_WINDING_POSITIVE, OF_POLY_WINDING_NEGATIVE,
                     OF_POLY_WINDING_ABS_GEQ_TWO, OF_POLY_WINDING_ODD}) {
        EXPECT_EQ(glintTest::capturedStdout([&] { ofSetPolyMode(rule); }), "");
        EXPECT_EQ(ofGetStyle().polyMode, rule);
    }
    // The accepted list above ends with OF_POLY_WINDING_ODD, so that is the mode each refused
    // value must leave in place. Each refusal has to print its own error line.
    for (int rule : {0, 100129, 100135, GL_LINE_LOOP}) {
        EXPECT_EQ(glintTest::capturedStdout([&] { ofSetPolyMode(rule); }), "OF_ERROR:  error in ofSetPolyMode\n");
        EXPECT_EQ(ofGetStyle().polyMode, OF_POLY_WINDING_ODD);
    }
}

TEST(GraphicsState, AlphaBlendingMixesWithTheBackground) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 100, 20);
    ofSetColor(0, 0, 255, 128);
    ofEnableAlphaBlending();
    EXPECT_TRUE(ofGetStyle().blending);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Covers the left half of the red strip while blending is on; the right half is painted after
    // it is off. Alpha 128 / 255 is about 0.502, so the left keeps 127 of its red and gains 128 of
    // blue, while the right ignores alpha and becomes pure blue.
    ofRect(0, 0, 50, 20);
    ofDisableAlphaBlending();
    EXPECT_FALSE(ofGetStyle().blending);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ofRect(50, 0, 50, 20);
    EXPECT_PIXEL_NEAR(25, 10, 127, 0, 128, 1);
    EXPECT_PIXEL_NEAR(75, 10, 0, 0, 255, 0);
}

// The smoothing bracket turns on blending for its draw only: outlines and
// lines blend while it is open, filled shapes never open it, and afterwards
// the blend state is what it was.
TEST(GraphicsState, SmoothingBracketBlendsAndRestoresState) {
    struct Case {
        const char* name;
        bool fill;
        std::function<void()> draw;
        bool bracketed;
    };
    // Every shape here passes over pixel (120, 100), the one probed below: inside the filled
    // shapes, on the top edge of the outlined rectangle and triangle, on the line, and at the
    // rightmost point of the outlined ellipse, 100.5 + 20.
    const std::vector<Case> cases = {
        {"filled rect", true, [] { ofRect(100, 100, 40, 40); }, false},
        {"filled triangle", true, [] { ofTriangle(100, 100, 140, 100, 100, 140); }, false},
        {"filled circle", true, [] { ofCircle(120, 100, 20); }, false},
        {"outlined rect", false, [] { ofRect(100.5f, 100.5f, 40, 40); }, true},
        {"outlined triangle", false, [] { ofTriangle(100.5f, 100.5f, 140.5f, 100.5f, 100.5f, 140.5f); }, true},
        {"outlined ellipse", false, [] { ofEllipse(100.5f, 100.5f, 40, 40); }, true},
        {"line, filled", true, [] { ofLine(100.5f, 100.5f, 140.5f, 100.5f); }, true},
    };
    // Both starting states are tried because the bracket must put back what it found: code that
    // simply disabled blending at the end would pass with blending off and fail with it on.
    for (bool blendingBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blendingBefore ? ", blending on" : ", blending off"));
            clearWindow(0, 0, 0);
            if (c.fill) {
                ofFill();
            } else {
                ofNoFill();
            }
            ofEnableSmoothing();
            EXPECT_TRUE(ofGetStyle().smoothing);
            // An additive blend function tells a restored function apart from the bracket's.
            glBlendFunc(GL_ONE, GL_ONE);
            if (blendingBefore) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            // Alpha 64 makes the two kinds of drawing easy to tell apart: white blended over black
            // at 64 / 255 gives about 64, white without alpha blending gives 255.
            ofSetColor(255, 255, 255, 64);
            c.draw();
            EXPECT_EQ(glIsEnabled(GL_BLEND), blendingBefore ? GL_TRUE : GL_FALSE);
            EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
            GLint src = 0;
            glGetIntegerv(GL_BLEND_SRC, &src);
            EXPECT_EQ(src, GL_ONE);
            // Unblended (or additive over black) the edge is full white; the
            // bracket's alpha blend gives at most a quarter of it.
            const glintTest::Rgb edge = readPixel(120, 100);
            if (c.bracketed) {
                // The range leaves room for the driver's own way of spreading a smooth line over
                // pixels: some light has to arrive, but clearly less than an unblended draw.
                EXPECT_GT(edge.r, 10);
                EXPECT_LT(edge.r, 80);
            } else {
                EXPECT_EQ(edge.r, 255);
            }
        }
    }
    ofDisableSmoothing();
    EXPECT_FALSE(ofGetStyle().smoothing);
}

TEST(GraphicsState, LinesFollowLineWidthInEitherFillMode) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofNoFill();
    // A y of 200.5 runs through the centres of row 200, so a line one pixel wide lights that row
    // and neither neighbour. The line ends at 300.5, which leaves column 310 dark.
    ofLine(100.5f, 200.5f, 300.5f, 200.5f);
    ofFill();
    ofLine(400.5f, 100.5f, 400.5f, 300.5f);
    EXPECT_TRUE(lit(150, 200));
    EXPECT_FALSE(lit(150, 201));
    EXPECT_FALSE(lit(150, 199));
    EXPECT_FALSE(lit(310, 200));
    EXPECT_TRUE(lit(400, 250));
    EXPECT_FALSE(lit(401, 250));

    ofSetLineWidth(5.0f);
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 5.0f);
    // Five pixels wide around 500.5 covers 498 to 503, which is rows 498 to 502; row 504 stays
    // dark.
    ofLine(100.5f, 500.5f, 300.5f, 500.5f);
    EXPECT_TRUE(lit(150, 502));
    EXPECT_TRUE(lit(150, 498));
    EXPECT_FALSE(lit(150, 504));
}

TEST(GraphicsState, TransformsMoveShapes) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        int litX, litY;
        int darkX, darkY;
    };
    // Each dark point is where the shape would be without the transform. Scale turns 10 to 20 into
    // 20 to 40 across and 30 to 60 down, so (39, 59) is its last pixel. As y grows downwards, 90
    // degrees sends the x axis down the window: the 40 by 10 box covers x 190 to 200 and y 200 to
    // 240. Turning 180 degrees about x or y mirrors the box over that axis.
    const std::vector<Case> cases = {
        {"translate", [] { ofTranslate(100, 50); ofRect(0, 0, 10, 10); }, 105, 55, 5, 5},
        {"scale", [] { ofScale(2, 3); ofRect(10, 10, 10, 10); }, 39, 59, 15, 15},
        {"rotate", [] { ofTranslate(200, 200); ofRotate(90); ofRect(0, 0, 40, 10); }, 195, 230, 220, 205},
        {"rotate z", [] { ofTranslate(200, 200); ofRotateZ(90); ofRect(0, 0, 40, 10); }, 195, 230, 220, 205},
        {"rotate about axis", [] { ofTranslate(200, 200); ofRotate(-90, 0, 0, 1); ofRect(0, 0, 40, 10); }, 205, 170, 220, 205},
        {"rotate x", [] { ofTranslate(300, 300); ofRotateX(180); ofRect(0, 0, 20, 20); }, 310, 290, 310, 310},
        {"rotate y", [] { ofTranslate(300, 300); ofRotateY(180); ofRect(0, 0, 20, 20); }, 290, 310, 310, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        // Transforms accumulate on the current matrix, so each case is enclosed in a push and a
        // pop to start from the same matrix as the first.
        ofPushMatrix();
        c.draw();
        ofPopMatrix();
        EXPECT_TRUE(lit(c.litX, c.litY));
        // Must be read before the next rectangle, which lights the top left corner that the
        // translate case requires to be dark.
        EXPECT_FALSE(lit(c.darkX, c.darkY));
        // The pop brought the plain projection back.
        ofRect(0, 0, 10, 10);
        EXPECT_TRUE(lit(5, 5));
    }
}

// A sketch's own client array: a 100-pixel square at the origin.
const GLfloat rawQuad[] = {0, 0, 100, 0, 100, 100, 0, 100};

TEST(GraphicsState, ShapesAndRawGlDrawInCallOrder) {
    clearWindow(0, 0, 0);
    ofDisableAlphaBlending();
    ofSetColor(255, 0, 0);
    ofRect(100, 100, 100, 100);
    // Raw GL between shapes: its own colour, matrix and client vertex array.
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glPushMatrix();
    glTranslatef(150, 150, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL stores the address and reads the vertices at each draw, so the array has to outlive both
    // draws; it is a constant at namespace scope. The enable and the pointer are set once, and the
    // second raw draw relies on the shapes in between leaving them usable.
    glVertexPointer(2, GL_FLOAT, 0, rawQuad);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
    // A shape takes GL's current colour, whoever set it.
    ofCircle(400, 400, 30);
    ofEnableAlphaBlending();
    ofSetColor(0, 0, 255, 128);
    // Covers 180 to 220, all inside the raw quad's 150 to 250. Half-transparent blue over its
    // green gives 127 green and 128 blue, which proves that the shape was drawn after the raw
    // quad.
    ofRect(180, 180, 40, 40);
    ofDisableAlphaBlending();
    // The sketch's vertex pointer is still there for its next draw.
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glPushMatrix();
    glTranslatef(600, 100, 0);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_PIXEL_NEAR(120, 120, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(175, 175, 0, 255, 0, 0);  // raw drawn over the first shape
    EXPECT_PIXEL_NEAR(400, 400, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(190, 190, 0, 127, 128, 1);  // blended over the raw quad
    EXPECT_PIXEL_NEAR(650, 150, 255, 255, 0, 0);
}

// Shapes blend exactly as GL does with the same current colour.
TEST(GraphicsState, ShapeColoursMatchRawGlExactly) {
    struct Case {
        const char* name;
        ofColor colour;
    };
    // The clamped case acts as 255, 0, 128. The transparent one must leave the background as it
    // is, and the fractions must survive until GL does its own rounding.
    const std::vector<Case> cases = {
        {"opaque", ofColor(10, 200, 30, 255)},
        {"alpha 128", ofColor(250, 100, 7, 128)},
        {"fractions", ofColor(63.75f, 127.5f, 191.25f, 100.5f)},
        {"clamped", ofColor(300, -5, 128, 77)},
        {"transparent", ofColor(255, 255, 255, 0)},
    };
    ofEnableAlphaBlending();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three different values, none of them 0, so the background's share of the blend shows in
        // each channel.
        clearWindow(40, 80, 120);
        ofSetColor(c.colour);
        ofRect(10, 10, 20, 20);
        ofCircle(60, 20, 10);
        GLfloat current[4];
        // Hands GL's current colour back to GL for a raw quad. The shapes must then match that
        // quad with no tolerance, whatever rounding the driver uses.
        glGetFloatv(GL_CURRENT_COLOR, current);
        glColor4fv(current);
        glBegin(GL_QUADS);
        glVertex2f(100, 10);
        glVertex2f(120, 10);
        glVertex2f(120, 30);
        glVertex2f(100, 30);
        glEnd();
        const glintTest::Rgb raw = readPixel(110, 20);
        EXPECT_PIXEL_NEAR(20, 20, raw.r, raw.g, raw.b, 0);
        EXPECT_PIXEL_NEAR(60, 20, raw.r, raw.g, raw.b, 0);
        const float a = std::clamp(c.colour.a, 0.0f, 255.0f) / 255.0f;
        // Computes the blend by hand as a second opinion that does not rely on GL. Red 250 at
        // alpha 128 over 40 is 250 * 0.502 + 40 * 0.498, about 145. One step of tolerance covers
        // differences in rounding.
        auto mix = [&](float channel, int background) {
            return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 255.0f) * a + background * (1.0f - a)));
        };
        EXPECT_PIXEL_NEAR(110, 20, mix(c.colour.r, 40), mix(c.colour.g, 80), mix(c.colour.b, 120), 1);
    }
    ofDisableAlphaBlending();
}

// What a sketch has bound, enabled and pointed at before a shape is what it
// finds after it, and its current colour is the one it set.
TEST(GraphicsState, ShapesLeaveArrayStateAsTheyFoundIt) {
    // Static, because GL keeps these addresses after the lambdas that set them return, and lambdas
    // can use statics without capturing them. Each array holds four vertices: three floats or four
    // bytes apiece.
    static const GLfloat sketchVertices[12] = {};
    static const GLubyte sketchColours[16] = {};
    GLuint buffer = 0;
    GLuint vertexArray = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 256, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    // A vertex pointer remembers the array buffer bound at the moment of the call, so the pointer
    // value here is an offset of 8 bytes into that buffer. The buffer can be unbound straight
    // after without changing what the vertex array object recorded.
    glVertexPointer(3, GL_FLOAT, 24, reinterpret_cast<const void*>(8));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);

    // One way in which a sketch may have set up its arrays before it draws a shape.
    struct Start {
        const char* name;
        std::function<void()> set;
        bool sketchPointers;  // the sketch set the pointers in force
    };
    const std::vector<Start> starts = {
        {"nothing set", [] {}, false},
        {"the sketch's client arrays",
         [] {
             glEnableClientState(GL_COLOR_ARRAY);
             glVertexPointer(3, GL_FLOAT, 12, sketchVertices);
             glColorPointer(4, GL_UNSIGNED_BYTE, 0, sketchColours);
         },
         true},
        {"the sketch's array buffer",
         [&] {
             glBindBuffer(GL_ARRAY_BUFFER, buffer);
             glVertexPointer(2, GL_FLOAT, 16, reinterpret_cast<const void*>(32));
             glColorPointer(3, GL_FLOAT, 16, reinterpret_cast<const void*>(40));
         },
         true},
        {"the sketch's vertex array object", [&] { glBindVertexArray(vertexArray); }, true},
    };
    struct Shape {
        const char* name;
        std::function<void()> draw;
        bool outlineAtProbe;  // the outlined shape too colours pixel (20, 20)
    };
    // Filled, each closed shape covers pixel (20, 20). Their outlines run around it, which is why
    // the line alone is marked as colouring it when outlined.
    const std::vector<Shape> shapes = {
        {"rect", [] { ofRect(10, 10, 20, 20); }, false},
        {"triangle", [] { ofTriangle(10, 10, 40, 10, 10, 40); }, false},
        {"circle", [] { ofCircle(20, 20, 10); }, false},
        {"ellipse", [] { ofEllipse(20, 20, 20, 16); }, false},
        {"line", [] { ofLine(10.5f, 20.5f, 40.5f, 20.5f); }, true},
    };
    // A snapshot of what a shape could disturb, taken before and after the draw and compared field
    // by field.
    struct ArrayState {
        GLboolean vertexOn, colorOn;
        GLint arrayBuffer, vertexArrayObject;
        void* pointers[2];
        GLint layout[2][4];  // size, type, stride, buffer of the vertex and colour arrays
        GLfloat colour[4];
    };
    auto read = [] {
        ArrayState s{};
        s.vertexOn = glIsEnabled(GL_VERTEX_ARRAY);
        s.colorOn = glIsEnabled(GL_COLOR_ARRAY);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArrayObject);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.pointers[0]);
        glGetPointerv(GL_COLOR_ARRAY_POINTER, &s.pointers[1]);
        // The columns are in the order of the layout array; the last one, index 3, is the buffer a
        // pointer belongs to and is used on its own in the comparison below.
        const GLenum names[2][4] = {
            {GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING},
            {GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_BUFFER_BINDING}};
        for (int a = 0; a < 2; ++a) {
            for (int k = 0; k < 4; ++k) glGetIntegerv(names[a][k], &s.layout[a][k]);
        }
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        return s;
    };
    for (const Start& start : starts) {
        for (const Shape& shape : shapes) {
            for (const bool fill : {true, false}) {
                SCOPED_TRACE(std::string(start.name) + ", " + shape.name + (fill ? ", filled" : ", outlined"));
                clearWindow(0, 0, 0);
                fill ? ofFill() : ofNoFill();
                ofSetColor(10, 200, 30);
                start.set();
                // Taken after the start state is in force, so the comparison is with what the
                // sketch had and not with GL's defaults.
                const ArrayState before = read();
                shape.draw();
                const ArrayState after = read();
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                // Shapes leave the client vertex array of the default vertex array object on.
                EXPECT_EQ(after.vertexOn, before.vertexArrayObject == 0 ? GL_TRUE : before.vertexOn);
                EXPECT_EQ(after.colorOn, before.colorOn);
                EXPECT_EQ(after.arrayBuffer, before.arrayBuffer);
                EXPECT_EQ(after.vertexArrayObject, before.vertexArrayObject);
                for (int a = 0; a < 2; ++a) {
                    // Only a pointer the sketch did not set may be left as the shape's.
                    if (!start.sketchPointers || (before.pointers[a] == nullptr && before.layout[a][3] == 0)) continue;
                    EXPECT_EQ(after.pointers[a], before.pointers[a]) << "array " << a;
                    for (int k = 0; k < 4; ++k) EXPECT_EQ(after.layout[a][k], before.layout[a][k]) << "array " << a;
                }
                // Exact equality, with no tolerance: the colour should not have been touched at
                // all.
                for (int k = 0; k < 4; ++k) EXPECT_EQ(after.colour[k], before.colour[k]);
                if (fill || shape.outlineAtProbe) {
                    EXPECT_PIXEL_NEAR(20, 20, 10, 200, 30, 0);
                }
                // The vertex array object is unbound first so that the disable below acts on the
                // default one. In the other order it would change the sketch's own object for
                // later passes.
                glBindVertexArray(0);
                glBindBuffer(GL_ARRAY_BUFFER, 0);
                glDisableClientState(GL_COLOR_ARRAY);
            }
        }
    }
    ofFill();
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &buffer);
    // Back to GL's initial pointers once the buffer is gone, with no array buffer bound, so the
    // default vertex array object no longer refers to this test's data.
    glVertexPointer(4, GL_FLOAT, 0, nullptr);
    glColorPointer(4, GL_FLOAT, 0, nullptr);
}

// A shape compiled into a display list takes the colour current when the
// list is called, as any vertex without a colour of its own does.
TEST(GraphicsState, ShapeInADisplayListTakesTheColourOfTheCall) {
    clearWindow(0, 0, 0);
    const GLuint list = glGenLists(1);
    // Red is current while the list is compiled and green when it is called. Had a shape recorded
    // a colour of its own, the call would come out red.
    ofSetColor(255, 0, 0);
    // GL_COMPILE records without drawing, so the pixels read below come from the call alone.
    glNewList(list, GL_COMPILE);
    ofRect(100, 100, 50, 50);
    ofCircle(300, 125, 25);
    glEndList();
    ofSetColor(0, 255, 0);
    glCallList(list);
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_PIXEL_NEAR(125, 125, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(300, 125, 0, 255, 0, 0);
}

// Shapes with degenerate, non-finite or huge inputs, and ones of many
// points, raise no GL error and leave the next shape drawn as it should be.
TEST(GraphicsState, DegenerateAndLargeShapesSpoilNothing) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const std::vector<Case> cases = {
        {"circle of radius 0", [] { ofCircle(300, 300, 0); }},
        {"circle of negative radius", [] { ofCircle(300, 300, -10); }},
        {"circle at NaN", [=] { ofCircle(nan, 300, 10); }},
        {"ellipse of infinite width", [=] { ofEllipse(300, 300, inf, 10); }},
        {"huge rectangle", [] { ofRect(-1e30f, -1e30f, 2e30f, 2e30f); }},
        {"rectangle of NaN size", [=] { ofRect(300, 300, nan, nan); }},
        {"triangle of one point", [] { ofTriangle(300, 300, 300, 300, 300, 300); }},
        {"line to infinity", [=] { ofLine(300, 300, inf, -inf); }},
        {"circle of 1,024 points",
         [] {
             // The resolution is part of the style and would carry over into the later cases, so
             // it goes back to 22, the number an unset first circle takes.
             ofSetCircleResolution(1024);
             ofCircle(300, 300, 50);
             ofSetCircleResolution(22);
         }},
        {"outline of 5,000 points",
         [] {
             ofBeginShape();
             // The points stop one step short of the full turn; the true passed to ofEndShape
             // closes the gap, so no point is repeated.
             for (int i = 0; i < 5000; ++i) {
                 const float angle = 6.2831853f * static_cast<float>(i) / 5000.0f;
                 ofVertex(300 + 50 * std::cos(angle), 300 + 50 * std::sin(angle));
             }
             ofEndShape(true);
         }},
    };
    for (const bool fill : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fill ? ", filled" : ", outlined"));
            clearWindow(0, 0, 0);
            fill ? ofFill() : ofNoFill();
            ofSetColor(40, 50, 60);
            c.draw();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            // The colour has to survive the odd shape, as in the array state test, even when the
            // shape itself cannot be drawn sensibly.
            expectCurrentGlColor(40 / 255.0f, 50 / 255.0f, 60 / 255.0f, 1.0f);
            // Restores fill before the control rectangle, since half of the passes run outlined
            // and the probe is in its interior.
            ofFill();
            ofSetColor(200, 100, 0);
            ofRect(10, 10, 20, 20);
            EXPECT_PIXEL_NEAR(20, 20, 200, 100, 0, 0);
        }
    }
}

}  // namespace
