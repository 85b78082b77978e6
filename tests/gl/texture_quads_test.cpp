// drawQuads against the sequence it stands for (per quad: additive blending
// on, ofSetColor, the four-argument draw, blending off): the same GL and
// drawing state afterwards, and the same pixels but for a few that folding
// each quad's position into its vertices rounds differently (edges moved
// by a pixel, a level or two of a channel inside a quad).
#include "glint.h"
#include "support/glow.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Overlapping quads of many sizes at fractional positions in a changing
// colour, some colours outside 0-255, some quads partly off the window.
std::vector<ofDrawQuad> scatteredQuads(int count) {
    std::srand(1234);
    std::vector<ofDrawQuad> quads;
    for (int i = 0; i < count; ++i) {
        const float size = 4.0f + static_cast<float>(std::rand() % 4000) / 100.0f;
        const float x = -20.0f + static_cast<float>(std::rand() % 106400) / 100.0f;
        const float y = -20.0f + static_cast<float>(std::rand() % 80800) / 100.0f;
        const int r = -20 + std::rand() % 300;
        const int g = std::rand() % 256;
        const int b = std::rand() % 256;
        quads.push_back({x - size * 0.5f, y - size * 0.5f, size, size, r, g, b, 255 - i % 7});
    }
    return quads;
}

// What a caller can observe after drawing.
struct DrawState {
    GLfloat color[4];
    GLboolean blend, texture2d, textureRect, vertexArray, texCoordArray, colorArray;
    GLint blendSrc, blendDst;
    GLfloat modelview[16];
    ofColor styleColor;
};

DrawState observe() {
    DrawState s{};
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    s.blend = glIsEnabled(GL_BLEND);
    s.texture2d = glIsEnabled(GL_TEXTURE_2D);
    s.textureRect = glIsEnabled(GL_TEXTURE_RECTANGLE_ARB);
    s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    s.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    s.colorArray = glIsEnabled(GL_COLOR_ARRAY);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    s.styleColor = ofGetStyle().color;
    return s;
}

void expectSameState(const DrawState& a, const DrawState& b) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.color[i], b.color[i]) << "current colour " << i;
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.texture2d, b.texture2d);
    EXPECT_EQ(a.textureRect, b.textureRect);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    EXPECT_EQ(a.texCoordArray, b.texCoordArray);
    EXPECT_EQ(a.colorArray, b.colorArray);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.modelview[i], b.modelview[i]) << "modelview " << i;
    EXPECT_EQ(a.styleColor.r, b.styleColor.r);
    EXPECT_EQ(a.styleColor.g, b.styleColor.g);
    EXPECT_EQ(a.styleColor.b, b.styleColor.b);
    EXPECT_EQ(a.styleColor.a, b.styleColor.a);
}

// At most this share of the window may differ (about 0.02 % does).
constexpr double maxDifferingShare = 0.0005;

// Where a quad lands in the window: the corner mode puts (x, y) at its
// top-left corner, the centre mode at its centre; an anchor moves it back.
glintTest::QuadRect placed(const ofDrawQuad& q, bool centered, bool anchored) {
    float x = centered ? q.x - q.w * 0.5f : q.x;
    float y = centered ? q.y - q.h * 0.5f : q.y;
    if (anchored) {
        x -= q.w * 0.25f;
        y -= q.h * 0.75f;
    }
    return {x, y, q.w, q.h};
}

struct QuadsCase {
    const char* name;
    bool useRectangle;  // rectangle storage, else power of two (with the edge inset)
    bool centered;      // RECT_MODE_CENTER
    bool anchored;      // an anchor fraction on the texture
};

class TextureQuads : public ::testing::TestWithParam<QuadsCase> {};

TEST_P(TextureQuads, SameStateAndPixelsButForEdgesAsDrawingEachQuad) {
    const QuadsCase& c = GetParam();
    ofTexture texture;
    glintTest::loadGlow(texture, 200, c.useRectangle);
    if (c.anchored) texture.setAnchorFraction(0.25f, 0.75f);
    ofSetRectMode(c.centered ? RECT_MODE_CENTER : RECT_MODE_CORNER);
    const std::vector<ofDrawQuad> quads = scatteredQuads(700);
    int width = 0;
    int height = 0;

    glintTest::clearWindow(0, 0, 0);
    for (const ofDrawQuad& q : quads) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        ofSetColor(q.r, q.g, q.b, q.a);
        texture.draw(q.x, q.y, q.w, q.h);
        glDisable(GL_BLEND);
    }
    const DrawState oneByOneState = observe();
    const std::vector<unsigned char> oneByOne = glintTest::readWindow(width, height);

    ofSetColor(1, 2, 3, 4);
    glintTest::clearWindow(0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    texture.drawQuads(quads.data(), static_cast<int>(quads.size()));
    glDisable(GL_BLEND);
    const DrawState batchState = observe();
    const std::vector<unsigned char> batch = glintTest::readWindow(width, height);

    std::vector<glintTest::QuadRect> rects;
    for (const ofDrawQuad& q : quads) rects.push_back(placed(q, c.centered, c.anchored));
    ASSERT_EQ(oneByOne.size(), batch.size());
    const glintTest::EdgeDifferences d = glintTest::compareOnEdges(oneByOne, batch, width, rects);
    EXPECT_TRUE(d.within(maxDifferingShare)) << d.describe();
    expectSameState(oneByOneState, batchState);
    ofSetRectMode(RECT_MODE_CORNER);

    size_t lit = 0;
    for (unsigned char v : batch) lit += v != 0;
    EXPECT_GT(lit, 100000u);  // the quads did cover the window
}

const QuadsCase cases[] = {
    {"rectangleStorage", true, false, false},
    {"powerOfTwoWithInset", false, false, false},
    {"centeredAndAnchored", true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Storage, TextureQuads, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<QuadsCase>& info) { return std::string(info.param.name); });

TEST(TextureQuadsEdges, NoQuadsDrawAndChangeNothing) {
    ofTexture texture;
    glintTest::loadGlow(texture, 200, true);
    glintTest::clearWindow(0, 0, 0);
    ofSetColor(10, 20, 30, 40);
    const DrawState before = observe();
    texture.drawQuads(nullptr, 0);
    expectSameState(before, observe());
    EXPECT_PIXEL_NEAR(512, 384, 0, 0, 0, 0);
}

TEST(TextureQuadsEdges, AnythingDrawableFallsBackToOneDrawPerQuad) {
    // An image does not draw quads itself; the interface's own drawQuads
    // goes through its draw, which hands them to its texture one by one.
    ofImage image;
    image.allocate(4, 4, IMAGE_TYPE_COLOR);
    unsigned char* pixels = image.getPixels();
    for (int i = 0; i < 4 * 4 * 3; ++i) pixels[i] = 255;
    image.update();
    glintTest::clearWindow(0, 0, 0);
    const ofDrawQuad quads[] = {{100.0f, 100.0f, 20.0f, 20.0f, 255, 0, 0, 255},
                                {300.0f, 200.0f, 10.0f, 10.0f, 0, 0, 255, 255}};
    static_cast<ofBaseDraws&>(image).drawQuads(quads, 2);
    EXPECT_PIXEL_NEAR(110, 110, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(305, 205, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(200, 150, 0, 0, 0, 0);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(0.0f, color[0]);
    EXPECT_EQ(1.0f, color[2]);
}

}  // namespace
