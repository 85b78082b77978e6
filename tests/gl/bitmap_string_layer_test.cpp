// Text kept as a texture: every frame it draws must be, bit for bit, what
// drawing every line with ofDrawBitmapString gives, while lines, matrices
// and viewport change between frames, under every blending, and under the
// state it hands back to drawing line by line; and it leaves the GL state
// as drawing line by line does.
#include "frame/ofAppGlutWindowState.h"
#include "glint.h"
#include "graphics/ofBitmapStringLayer.h"
#include "support/pixels.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Lines of varied length and content: empty ones, skipped bytes, the
// delete character, one longer than a panel and a block of solid glyphs.
std::vector<std::string> sampleLines(int count, const std::string& tag = "") {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // The kinds repeat every seven lines, so a window that shows only part of a tall block
        // still holds each of them.
        switch (i % 7) {
            case 0: lines.push_back(""); break;
            // The spaces after \xff and \x7f end the hex escapes; without them the b of "bytes"
            // and the e of "end" would be read as further hex digits.
            case 1: lines.push_back("tab\there, cr\r, high \xe9\xff bytes, del \x7f end" + tag); break;
            case 2: lines.push_back(std::string(90, 'W') + std::to_string(i)); break;
            case 3: lines.push_back("gjpqy descenders |{}[]() " + std::to_string(i) + tag); break;
            case 4: lines.push_back(std::string(12, '#')); break;
            default: lines.push_back("line " + std::to_string(i) + " of the panel" + tag); break;
        }
    }
    return lines;
}

// A coloured, uneven background, so that blending shows in every pixel.
void clearToPattern() {
    // No channel of the background is zero, so text that adds to it, covers it in part or leaves a
    // channel alone gives a different value from text on black. Blending is switched off again at
    // the end, and a scene that wants it must enable it.
    glintTest::clearWindow(30, 60, 90);
    ofSetColor(200, 40, 10);
    ofFill();
    ofRect(100, 100, 500, 300);
    ofSetColor(10, 220, 120, 128);
    ofEnableAlphaBlending();
    ofCircle(600, 400, 250);
    ofDisableAlphaBlending();
}

// How a frame sets up drawing before the text: its transform and its colouring.
struct Scene {
    float tx, ty;  // translation
    float scale;   // uniform scale after it
    // Called after the background and the transform, just before the text, so the state it sets
    // touches only the text.
    std::function<void()> colouring;
    // Zero keeps the viewport of the window.
    int viewportWidth = 0;  // a viewport other than the window's, as a resized window has
    int viewportHeight = 0;
};

enum class Way { lineByLine, layer };

// Draws one whole frame in the chosen way and returns the window's pixels. Both ways share every
// step but the text itself, so a differing byte comes from the text. The layer is touched only by
// Way::layer; a line-by-line call leaves its remake count alone.
std::vector<unsigned char> drawFrame(const Scene& scene, const std::vector<std::string>& lines, float x, float y,
                                     float step, Way way, ofBitmapStringLayer& layer) {
    clearToPattern();
    // Set after the background is drawn, so the pattern is laid out for the full window and only
    // the text meets the smaller viewport.
    if (scene.viewportWidth > 0) glViewport(0, 0, scene.viewportWidth, scene.viewportHeight);
    ofPushMatrix();
    ofTranslate(scene.tx, scene.ty, 0.0f);
    ofScale(scene.scale, scene.scale, 1.0f);
    scene.colouring();
    if (way == Way::lineByLine) {
        for (size_t i = 0; i < lines.size(); ++i) ofDrawBitmapString(lines[i], x, y + step * static_cast<float>(i));
    } else {
        layer.draw(lines.data(), static_cast<int>(lines.size()), x, y, step);
    }
    // Undoes what the white, blended and masked colourings may have set. A red channel left masked
    // would survive the next clear and carry this frame's pixels into the following one. Other
    // state, such as texturing or the alpha test, is for the caller to undo.
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ofPopMatrix();
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    int width = 0;
    int height = 0;
    return glintTest::readWindow(width, height);
}

size_t differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // Buffers of different size count as one difference from the start, so they can never pass as
    // equal even if the shared part matches. The result counts bytes, not pixels.
    size_t n = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Relies on blending being off, as clearToPattern leaves it.
void white() { ofSetColor(255, 255, 255, 255); }
void alphaWhite() {
    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255, 255);
}
// Adds the colour scaled by its alpha to what is there: red gives 200 * 90 / 255, about 71, so a
// background red of 30 becomes about 101. A pixel covered by two glyphs is lit twice, which shows
// whether overlaps are kept.
void additiveTranslucent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    ofSetColor(200, 120, 60, 90);
}
// The text may write green and blue only; the red of the background has to show through it
// unchanged.
void redMasked() {
    ofSetColor(255, 255, 255, 255);
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
}
void translucentOver() {
    ofEnableAlphaBlending();
    ofSetColor(250, 250, 20, 100);
}

// The baseline of the first line is not part of the case: the test passes 12 for all of them.
struct LayerCase {
    const char* name;
    float tx, ty, scale;
    int count;
    float x, step;
};

// The first panel is centred as (768 - (4 + 2) * 12) / 2 = 348. The tall one starts at (768 -
// 2400024) / 2 = -1199628, so the window shows lines near number 100000. The upward one climbs 12
// * 0.37 = 4.44 pixels a line from near y 700 and leaves the top after some 160 of its 800 lines.
const LayerCase layerCases[] = {
    {"panelOfTheFountain", 188.0f, 348.0f, 1.0f, 4, 0.0f, 12.0f},
    {"panelTallerThanWindowHalfPixel", 188.5f, -1200.5f, 1.0f, 300, 0.0f, 12.0f},
    {"tallPanel", 188.0f, (768.0f - 200002.0f * 12.0f) * 0.5f, 1.0f, 200000, 0.0f, 12.0f},
    {"scaledAndUpward", 300.0f, 700.0f, 0.37f, 800, 5.0f, -12.0f},
    {"startLeftOfWindow", 0.0f, 0.0f, 1.0f, 60, -1.0f, 12.0f},
    {"linesOverlapping", 20.5f, 30.25f, 1.0f, 80, 3.0f, 9.0f},
};

class BitmapStringLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(BitmapStringLayer, EveryColouringGivesThePixelsOfDrawingEveryLine) {
    const LayerCase& c = GetParam();
    const std::vector<std::string> lines = sampleLines(c.count);
    const std::pair<const char*, void (*)()> colourings[] = {
        {"white", white}, {"alphaWhite", alphaWhite}, {"additiveTranslucent", additiveTranslucent},
        {"translucentOver", translucentOver}, {"redMasked", redMasked}};
    for (const auto& [name, colouring] : colourings) {
        const Scene scene{c.tx, c.ty, c.scale, colouring};
        // A new layer for each colouring, so that its first frame has to make the texture under
        // that colouring instead of reusing an earlier one.
        ofBitmapStringLayer layer;
        const std::vector<unsigned char> expected =
            drawFrame(scene, lines, c.x, 12.0f, c.step, Way::lineByLine, layer);
        // The first frame makes the texture, the second draws it again.
        for (int frame = 0; frame < 2; ++frame) {
            const std::vector<unsigned char> observed = drawFrame(scene, lines, c.x, 12.0f, c.step, Way::layer, layer);
            EXPECT_EQ(0u, differing(expected, observed)) << c.name << ", " << name << ", frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapStringLayer, ::testing::ValuesIn(layerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST(BitmapStringLayerFrames, FollowsEveryChangeAndIsMadeOnlyThen) {
    // Frame after frame, each change of what is drawn or where must show at
    // once; what the frame cannot see (a line off screen) needs no new text.
    const Scene scene{188.0f, -600.0f, 1.0f, alphaWhite};
    std::vector<std::string> lines = sampleLines(400);
    ofBitmapStringLayer layer;
    ofBitmapStringLayer unused;
    // Draws the current lines both ways and compares them. The remakes argument is the running
    // total since the layer was created, so the same number twice in a row means the texture was
    // reused.
    auto check = [&](const Scene& s, const char* what, int remakes) {
        const std::vector<unsigned char> expected = drawFrame(s, lines, 0.0f, 12.0f, 12.0f, Way::lineByLine, unused);
        const std::vector<unsigned char> observed = drawFrame(s, lines, 0.0f, 12.0f, 12.0f, Way::layer, layer);
        EXPECT_EQ(0u, differing(expected, observed)) << what;
        EXPECT_EQ(remakes, layer.getRemakeCount()) << what;
    };
    check(scene, "first frame", 1);
    check(scene, "the same again", 1);
    // Its baseline is at -600 + 12 + 70 * 12 = 252, inside the window.
    lines[70] = "a visible line changed";
    check(scene, "a visible line changed", 2);
    // Its baseline is at -600 + 12 + 399 * 12 = 4200, far below the 768 rows, so the text on
    // screen stays the same.
    lines[399] = "a line far below the window changed";
    check(scene, "a line off the window changed", 2);
    check({188.5f, -600.0f, 1.0f, alphaWhite}, "moved by half a pixel", 3);
    // The count stays at 3: colour and blending apply when the texture is drawn and are not kept
    // in it.
    check({188.5f, -600.0f, 1.0f, additiveTranslucent}, "another colour and blending", 3);
    // The last of 60 lines has its baseline at 120, so lines that were visible further down must
    // vanish.
    lines.resize(60);
    check({188.5f, -600.0f, 1.0f, additiveTranslucent}, "fewer lines", 4);
    check({188.5f, -600.0f, 1.0f, additiveTranslucent, 800, 600}, "another viewport", 5);
}

TEST(BitmapStringLayerFrames, FollowsTheWindowSize) {
    // glBitmap text runs past the viewport to the window's edge, so a window
    // grown under the same viewport shows more of a long line.
    glutReshapeFunc(ofGlutReshape);
    const std::vector<std::string> lines = {std::string(70, 'W')};  // 560 pixels wide
    // The 560 pixels of text do not fit a window 300 wide but have more room in one 600 wide,
    // while the viewport stays 300 by 200 in both.
    const Scene scene{0.0f, 0.0f, 1.0f, white, 300, 200};
    ofBitmapStringLayer layer;
    ofBitmapStringLayer unused;
    for (int width : {300, 600}) {
        ofSetWindowShape(width, 200);
        // The window system resizes in its own time, so events are pumped for up to 500 turns of
        // 10 ms, about five seconds, before the assertion gives up.
        for (int i = 0; i < 500 && ofGetWidth() != width; ++i) {
            glintTest::pumpEvents(1);
            ofSleepMillis(10);
        }
        ASSERT_EQ(ofGetWidth(), width);
        const std::vector<unsigned char> expected = drawFrame(scene, lines, 4.0f, 20.0f, 12.0f, Way::lineByLine, unused);
        const std::vector<unsigned char> observed = drawFrame(scene, lines, 4.0f, 20.0f, 12.0f, Way::layer, layer);
        EXPECT_EQ(0u, differing(expected, observed)) << width;
    }
    // One for each width: lines, transform and viewport are the same in both rounds, so only the
    // window's size can have caused the second.
    EXPECT_EQ(2, layer.getRemakeCount());
    // Other tests here reckon with a window of 1024 by 768, so the size is put back and waited
    // for.
    ofSetWindowShape(1024, 768);
    for (int i = 0; i < 500 && ofGetWidth() != 1024; ++i) {
        glintTest::pumpEvents(1);
        ofSleepMillis(10);
    }
}

// OpenGL textures and alpha tests the fragments of glBitmap like any others, so such state changes
// how line-by-line text looks. The pixels must still match, and a remake count of zero shows that
// the layer made no texture to get them.
TEST(BitmapStringLayerFrames, StateItCannotMatchFallsBackToDrawingEveryLine) {
    const std::vector<std::string> lines = sampleLines(30);
    ofTexture texture;
    texture.allocate(4, 4, GL_RGBA);
    // The first entry captures the texture by reference, so the texture is declared before the
    // table and outlives it.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"texturing on", [&] { alphaWhite(); texture.bind(); }},
        {"alpha test on", [] { alphaWhite(); glEnable(GL_ALPHA_TEST); glAlphaFunc(GL_GREATER, 0.5f); }},
        {"transparent colour, no blending", [] { ofSetColor(255, 255, 0, 0); }},
        {"second texture unit active", [] { alphaWhite(); glActiveTexture(GL_TEXTURE1); }},
    };
    for (const auto& [name, state] : states) {
        ofBitmapStringLayer layer;
        ofBitmapStringLayer unused;
        const Scene scene{100.0f, 100.0f, 1.0f, state};
        const std::vector<unsigned char> expected = drawFrame(scene, lines, 0.0f, 12.0f, 12.0f, Way::lineByLine, unused);
        // drawFrame does not undo these states. Left on, they would also act on the background of
        // the second frame, and the two frames would no longer start alike.
        texture.unbind();
        glDisable(GL_ALPHA_TEST);
        glActiveTexture(GL_TEXTURE0);
        const std::vector<unsigned char> observed = drawFrame(scene, lines, 0.0f, 12.0f, 12.0f, Way::layer, layer);
        texture.unbind();
        glDisable(GL_ALPHA_TEST);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(0u, differing(expected, observed)) << name;
        EXPECT_EQ(0, layer.getRemakeCount()) << name;
    }
}

// What a caller can observe of the GL state after drawing text.
std::vector<double> observableState() {
    // Everything goes into one list in a fixed order, so two states compare with a single check. A
    // double holds every 32-bit integer and every float exactly, so nothing is lost to rounding.
    std::vector<double> s;
    const GLenum enables[] = {GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                              GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_DEPTH_TEST};
    for (GLenum e : enables) s.push_back(glIsEnabled(e));
    // The stack depths reveal a push without its pop, and the framebuffer bindings a render target
    // left bound.
    const GLenum integers[] = {GL_MATRIX_MODE, GL_TEXTURE_BINDING_2D, GL_BLEND_SRC, GL_BLEND_DST,
                               GL_ALPHA_TEST_FUNC, GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT, GL_DRAW_FRAMEBUFFER_BINDING,
                               GL_READ_FRAMEBUFFER_BINDING, GL_RENDERBUFFER_BINDING, GL_DRAW_BUFFER, GL_READ_BUFFER,
                               GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH};
    for (GLenum e : integers) {
        GLint v = 0;
        glGetIntegerv(e, &v);
        s.push_back(v);
    }
    // Read apart from the loop above because this query returns two values, front and back, and
    // would overrun a single integer.
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    s.insert(s.end(), polygonMode, polygonMode + 2);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    s.insert(s.end(), viewport, viewport + 4);
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    s.push_back(envMode);
    GLfloat alphaRef = 0.0f;
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    s.push_back(alphaRef);
    s.push_back(glIsEnabled(GL_POLYGON_STIPPLE));
    s.push_back(glIsEnabled(GL_POLYGON_SMOOTH));
    const GLenum floats[] = {GL_CURRENT_COLOR, GL_CURRENT_TEXTURE_COORDS, GL_COLOR_CLEAR_VALUE};
    for (GLenum e : floats) {
        GLfloat v[4] = {};
        glGetFloatv(e, v);
        s.insert(s.end(), v, v + 4);
    }
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    s.insert(s.end(), m, m + 16);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    s.insert(s.end(), m, m + 16);
    return s;
}

TEST(BitmapStringLayerFrames, LeavesTheStateDrawingEveryLineLeaves) {
    const std::vector<std::string> lines = sampleLines(20);
    ofBitmapStringLayer layer;
    // Frames 0 and 1 share one setting, 2 and 3 another. The first of each pair makes the texture
    // and the second reuses it, so both paths are checked under both settings.
    for (int frame = 0; frame < 4; ++frame) {
        // Frames 2 and 3: state the quad must change for its draw and give back.
        const bool unusual = frame >= 2;
        std::vector<double> states[2];
        for (int way = 0; way < 2; ++way) {
            clearToPattern();
            ofTranslate(150.5f, 200.0f, 0.0f);
            ofNoFill();
            alphaWhite();
            // Set directly because 0.25 * 255 = 63.75 is not a whole byte: a colour saved and
            // restored through bytes would come back changed and show in the comparison.
            glColor4f(0.25f, 0.5f, 0.75f, 0.8f);
            if (unusual) {
                glPolygonMode(GL_FRONT, GL_LINE);
                glPolygonMode(GL_BACK, GL_POINT);
                glEnable(GL_CULL_FACE);
                glEnable(GL_POLYGON_STIPPLE);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
                // Only the function and its reference value change here; the alpha test itself
                // stays off, so the layer still draws from its texture.
                glAlphaFunc(GL_LESS, 0.25f);
                glViewport(10, 20, 600, 500);
                // Comes last because matrix calls act on the current mode: the translation above
                // has to reach the modelview matrix.
                glMatrixMode(GL_TEXTURE);
            }
            if (way == 0) {
                ofDrawBitmapStringLines(lines.data(), static_cast<int>(lines.size()), 0.0f, 12.0f, 12.0f);
            } else {
                layer.draw(lines.data(), static_cast<int>(lines.size()), 0.0f, 12.0f, 12.0f);
            }
            // Read before the clean-up below, which would hide whatever the drawing left behind.
            states[way] = observableState();
            // Put back before the next round, whose background would otherwise be drawn culled,
            // stippled and in the wrong viewport.
            if (unusual) {
                glMatrixMode(GL_MODELVIEW);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                glDisable(GL_CULL_FACE);
                glDisable(GL_POLYGON_STIPPLE);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                glAlphaFunc(GL_ALWAYS, 0.0f);
                glViewport(0, 0, ofGetWidth(), ofGetHeight());
            }
            ofDisableAlphaBlending();
            ofFill();
        }
        EXPECT_EQ(states[0], states[1]) << "frame " << frame;
    }
    EXPECT_EQ(2, layer.getRemakeCount());  // the viewport of frames 2 and 3 moves the text
}

}  // namespace
