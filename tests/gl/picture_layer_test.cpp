// The kept picture read back against drawing its content directly: the
// fountain's readme panel for several readmes, a panel-like picture under
// moves and blendings, when it is made again, the states under which the
// content is drawn directly, and the state the quad leaves behind.
#include "fountain_support.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Empty when a and b are equal; else the first differing pixel (origin
// top-left) with both colours, and how many pixels differ.
std::string firstDifference(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& observed,
                            int width) {
    if (expected.size() != observed.size()) return "the pictures differ in size";
    size_t count = 0;
    size_t first = expected.size();
    for (size_t i = 0; i < expected.size(); i += 3) {
        if (expected[i] != observed[i] || expected[i + 1] != observed[i + 1] || expected[i + 2] != observed[i + 2]) {
            if (count++ == 0) first = i;
        }
    }
    if (count == 0) return "";
    char text[200];
    const size_t pixel = first / 3;
    std::snprintf(text, sizeof text, "%zu pixels differ; first at (%zu, %zu): expected %d,%d,%d observed %d,%d,%d",
                  count, pixel % width, pixel / width, expected[first], expected[first + 1], expected[first + 2],
                  observed[first], observed[first + 1], observed[first + 2]);
    return text;
}

std::vector<unsigned char> window() {
    int width = 0;
    int height = 0;
    return glintTest::readWindow(width, height);
}

// A coloured, uneven background, so that blending shows in every pixel.
void clearToPattern() {
    glintTest::clearWindow(30, 60, 90);
    ofSetColor(200, 40, 10);
    ofFill();
    ofRect(100, 100, 500, 300);
    ofEnableAlphaBlending();
    ofSetColor(10, 220, 120, 128);
    ofCircle(600, 400, 250);
    ofDisableAlphaBlending();
}

std::string longReadme(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line = "line " + std::to_string(i) + ": ";
        for (int c = 32; c < 127 && line.size() < 76; ++c) line += static_cast<char>(c + i % 7);
        text += line + "\n";
    }
    return text;
}

struct ReadmeCase {
    const char* name;
    std::string readme;
};

class FountainPanel : public ::testing::TestWithParam<ReadmeCase> {};

// The alpha test set to let every fragment through colours nothing
// differently, but a quad could not stand in for the content under it:
// the panel is then drawn directly, which gives the expected picture.
TEST_P(FountainPanel, IsThePictureOfDrawingItDirectly) {
    const fountainTest::TempData data(GetParam().readme);
    testApp app;
    app.setup();
    ASSERT_TRUE(app.bShowReadme);
    clearToPattern();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    app.draw();
    glDisable(GL_ALPHA_TEST);
    const std::vector<unsigned char> expected = window();
    // The first frame makes the picture, the next ones show it again.
    for (int frame = 0; frame < 3; ++frame) {
        clearToPattern();
        app.draw();
        EXPECT_EQ("", firstDifference(expected, window(), ofGetWidth())) << GetParam().name << ", frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Readmes, FountainPanel,
                         ::testing::Values(ReadmeCase{"threeLines", "one\ntwo\nthree\n"}, ReadmeCase{"empty", ""},
                                           ReadmeCase{"nineFullLines", longReadme(9)},
                                           ReadmeCase{"tallerThanTheWindow", longReadme(300)},
                                           ReadmeCase{"noFinalNewline", "a\n\n   spaced  \n\tz"}),
                         [](const ::testing::TestParamInfo<ReadmeCase>& info) { return std::string(info.param.name); });

// A panel: a translucent backing, an opaque outline, two lines of opaque
// text in two colours, a second backing apart from the first.
void panelContent() {
    ofSetColor(0, 0, 0, 230);
    ofFill();
    ofRect(-10.0f, -10.0f, 300.0f, 60.0f);
    ofSetColor(255, 255, 255, 255);
    ofNoFill();
    ofRect(-10.0f, -10.0f, 300.0f, 60.0f);
    ofDrawBitmapString("first line, white", 0.0f, 12.0f);
    ofSetColor(170, 170, 170, 255);
    ofDrawBitmapString("second line, grey", 0.0f, 24.0f);
    ofSetColor(40, 200, 250, 77);
    ofFill();
    ofRect(320.0f, 0.0f, 40.0f, 30.0f);
}

// Draws the panel at (x, y), kept or directly, with or without alpha
// blending, under the state set after the background is drawn.
std::vector<unsigned char> drawPanel(ofPictureLayer* layer, float x, float y, bool blending, int version = 0,
                                     void (*state)() = nullptr) {
    clearToPattern();
    if (state) state();
    ofPushMatrix();
    if (blending) ofEnableAlphaBlending();
    ofTranslate(x, y, 0.0f);
    if (layer) {
        layer->draw(version, panelContent);
    } else {
        panelContent();
    }
    ofDisableAlphaBlending();
    ofPopMatrix();
    return window();
}

TEST(PictureLayer, FollowsMovesVersionsAndBlendingAndIsMadeOnlyThen) {
    ofPictureLayer layer;
    struct Step {
        float x, y;
        bool blending;
        int version;
        int remakes;  // pictures made once the step is drawn
    };
    const Step steps[] = {
        {100.5f, 200.25f, true, 0, 1},  {100.5f, 200.25f, true, 0, 1}, {-50.0f, 700.0f, true, 0, 2},
        {-50.0f, 700.0f, false, 0, 2},  {700.0f, 10.0f, false, 0, 3},  {700.0f, 10.0f, false, 1, 4},
        {900.75f, 300.0f, true, 1, 5},  {900.75f, 300.0f, true, 1, 5},
    };
    for (const Step& s : steps) {
        const std::vector<unsigned char> expected = drawPanel(nullptr, s.x, s.y, s.blending);
        const std::vector<unsigned char> observed = drawPanel(&layer, s.x, s.y, s.blending, s.version);
        EXPECT_EQ("", firstDifference(expected, observed, ofGetWidth()))
            << "at " << s.x << ", " << s.y << (s.blending ? " blended" : " unblended");
        EXPECT_EQ(s.remakes, layer.getRemakeCount()) << "at " << s.x << ", " << s.y << " version " << s.version;
    }
    // A smaller viewport, as a resized window has before its reshape.
    glViewport(0, 0, 600, 500);
    const std::vector<unsigned char> expected = drawPanel(nullptr, 100.0f, 100.0f, true);
    const std::vector<unsigned char> observed = drawPanel(&layer, 100.0f, 100.0f, true, 1);
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    EXPECT_EQ("", firstDifference(expected, observed, ofGetWidth())) << "in a 600 x 500 viewport";
    EXPECT_EQ(6, layer.getRemakeCount());
}

// The scissor box and the colour mask of each frame act on the picture as
// they act on the drawing, whatever they were when the picture was made.
TEST(PictureLayer, EachFramesScissorAndColourMaskApply) {
    ofPictureLayer layer;
    const std::pair<const char*, void (*)()> frames[] = {
        {"scissor box over half the panel", [] {
             glEnable(GL_SCISSOR_TEST);
             glScissor(0, 0, 250, 768);
         }},
        {"no scissor", [] {}},
        {"another scissor box", [] {
             glEnable(GL_SCISSOR_TEST);
             glScissor(200, 600, 600, 60);
         }},
        {"red masked", [] { glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); }},
    };
    for (const auto& [name, set] : frames) {
        auto drawn = [set = set](ofPictureLayer* kept) {
            std::vector<unsigned char> pixels = drawPanel(kept, 100.0f, 100.0f, true, 0, set);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return pixels;
        };
        const std::vector<unsigned char> expected = drawn(nullptr);
        EXPECT_EQ("", firstDifference(expected, drawn(&layer), ofGetWidth())) << name;
    }
    EXPECT_EQ(1, layer.getRemakeCount());
}

TEST(PictureLayer, UnderStateAQuadCannotMatchTheContentIsDrawnDirectly) {
    const std::pair<const char*, void (*)()> states[] = {
        {"depth test", [] {
             glEnable(GL_DEPTH_TEST);
             glDepthFunc(GL_ALWAYS);
         }},
        {"second texture unit", [] { glActiveTexture(GL_TEXTURE1); }},
        {"fog", [] { glEnable(GL_FOG); }},
    };
    for (const auto& [name, set] : states) {
        ofPictureLayer layer;
        clearToPattern();
        set();
        const std::vector<unsigned char> expected = drawPanel(nullptr, 50.0f, 60.0f, true);
        const std::vector<unsigned char> observed = drawPanel(&layer, 50.0f, 60.0f, true);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_FOG);
        EXPECT_EQ("", firstDifference(expected, observed, ofGetWidth())) << name;
        EXPECT_EQ(0, layer.getRemakeCount()) << name;
    }
}

TEST(PictureLayer, TheQuadLeavesTheStateAsItFoundIt) {
    ofPictureLayer layer;
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glAlphaFunc(GL_LEQUAL, 0.25f);
    glTexCoord4f(0.1f, 0.2f, 0.3f, 0.4f);
    for (int frame = 0; frame < 2; ++frame) {
        drawPanel(&layer, 10.0f, 10.0f, true);
        GLint binding = 0;
        GLint env = 0;
        GLint alphaFunc = 0;
        GLfloat alphaRef = 0.0f;
        GLfloat texCoord[4] = {};
        GLint depth = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(static_cast<GLint>(bound), binding) << "frame " << frame;
        EXPECT_EQ(GL_BLEND, env) << "frame " << frame;
        EXPECT_EQ(GL_LEQUAL, alphaFunc) << "frame " << frame;
        EXPECT_FLOAT_EQ(0.25f, alphaRef) << "frame " << frame;
        EXPECT_FLOAT_EQ(0.3f, texCoord[2]) << "frame " << frame;
        EXPECT_EQ(1, depth) << "frame " << frame;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "frame " << frame;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "frame " << frame;
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << "frame " << frame;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &bound);
}

// Resident memory of this process in kB.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void largeBacking() {
    ofSetColor(0, 0, 0, 230);
    ofFill();
    ofRect(0.0f, 0.0f, 1000.0f, 700.0f);
}

// Bitmap text drawn before a picture that is shown a second time used to
// keep the driver from freeing the picture's texture with its layer: 2.8 MB
// a layer here.
TEST(PictureLayer, ItsTextureGoesWithItAfterBitmapText) {
    auto cycles = [](int count) {
        for (int cycle = 0; cycle < count; ++cycle) {
            ofPictureLayer layer;
            for (int frame = 0; frame < 2; ++frame) {
                glintTest::clearWindow(0, 0, 0);
                ofSetColor(255, 0, 128);
                ofDrawBitmapString("FPS: 60", 10.0f, 20.0f);
                ofEnableAlphaBlending();
                layer.draw(0, largeBacking);
                ofDisableAlphaBlending();
                glFinish();
            }
        }
    };
    cycles(3);
    const long before = residentKb();
    cycles(24);
    const long grown = residentKb() - before;
    EXPECT_LT(grown, 16 * 1024) << "24 layers left " << grown << " kB behind";
}

}  // namespace
