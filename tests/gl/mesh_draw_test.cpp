// Meshes and 3D shapes checked in pixels read back: per-vertex colours,
// indices and a bound texture; a buffer-backed mesh edited and redrawn;
// shapes filled and outlined; depth order; lit shapes in the current colour.
#include "glint.h"
#include "platform/ofPlatform.h"
#include "support/capture.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using glintTest::clearWindow;
using glintTest::readPixel;
using glintTest::readWindow;

class MeshDrawTest : public glintTest::BlankWindowTest {};

// A w x h rectangle of four vertices and two indexed triangles at (x, y)
// in window pixels, texture coordinates 0-1 from its top-left corner.
void addQuad(ofMesh& mesh, float x, float y, float w, float h) {
    const unsigned int first = static_cast<unsigned int>(mesh.getNumVertices());
    mesh.addVertices({ofVec3f(x, y, 0), ofVec3f(x + w, y, 0), ofVec3f(x + w, y + h, 0), ofVec3f(x, y + h, 0)});
    mesh.addTexCoord(0, 0);
    mesh.addTexCoord(1, 0);
    mesh.addTexCoord(1, 1);
    mesh.addTexCoord(0, 1);
    mesh.addTriangle(first, first + 1, first + 2);
    mesh.addTriangle(first, first + 2, first + 3);
}

// Whether a one-pixel line along a pixel boundary through (x, y) coloured
// (x, y) or the pixel before it (left or above) in the given colour.
bool lineAt(int x, int y, bool vertical, glintTest::Rgb colour) {
    const glintTest::Rgb a = readPixel(x, y);
    const glintTest::Rgb b = vertical ? readPixel(x - 1, y) : readPixel(x, y - 1);
    auto same = [&](const glintTest::Rgb& p) { return p.r == colour.r && p.g == colour.g && p.b == colour.b; };
    return same(a) || same(b);
}

// The share of the pixels of a window rectangle with any channel above 127.
double litShare(int x0, int y0, int w, int h) {
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = readWindow(width, height);
    int lit = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            if (p[0] > 127 || p[1] > 127 || p[2] > 127) ++lit;
        }
    }
    return static_cast<double>(lit) / (w * h);
}

TEST_F(MeshDrawTest, PerVertexColoursWithIndicesThenTheCurrentColourAgain) {
    ofMesh mesh;
    addQuad(mesh, 100, 100, 100, 100);
    addQuad(mesh, 300, 100, 100, 100);
    for (int i = 0; i < 4; ++i) mesh.addColor(ofColor(255, 0, 0));
    for (int i = 0; i < 4; ++i) mesh.addColor(ofColor(0, 0, 255));
    ofSetColor(0, 255, 0);
    mesh.draw();
    ofRect(500, 100, 100, 100);
    EXPECT_PIXEL_NEAR(150, 150, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(350, 150, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(550, 150, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(250, 150, 0, 0, 0, 0);
    // The colour array is off again for raw GL.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

    // Colours not one per vertex: the current colour for all.
    clearWindow(0, 0, 0);
    mesh.getColors().resize(3);
    ofSetColor(255, 255, 0);
    mesh.draw();
    EXPECT_PIXEL_NEAR(150, 150, 255, 255, 0, 0);
    EXPECT_PIXEL_NEAR(350, 150, 255, 255, 0, 0);
}

TEST_F(MeshDrawTest, IndicesPickTheVerticesAndAStrayIndexDrawsNothing) {
    ofMesh mesh;
    addQuad(mesh, 100, 100, 100, 100);
    addQuad(mesh, 300, 100, 100, 100);
    // Only the second quad's triangles.
    mesh.getIndices().erase(mesh.getIndices().begin(), mesh.getIndices().begin() + 6);
    mesh.draw();
    EXPECT_PIXEL_NEAR(150, 150, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(350, 150, 255, 255, 255, 0);

    clearWindow(0, 0, 0);
    mesh.addTriangle(0, 1, 8);
    const std::string out = glintTest::capturedStdout([&] {
        mesh.draw();
        mesh.draw();
    });
    EXPECT_EQ(out, "OF_ERROR: ofMesh - index 8 is beyond the 8 vertices, not drawing\n");
    EXPECT_PIXEL_NEAR(350, 150, 0, 0, 0, 0);
}

struct TextureCase {
    const char* name;
    bool rectangle;
};

class MeshTextureTest : public glintTest::BlankWindowTest, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(MeshTextureTest, TexCoordsSpanTheBoundPictureTopRowFirst) {
    if (GetParam().rectangle && !ofPlatformHasGLExtension("GL_ARB_texture_rectangle")) GTEST_SKIP();
    // Rows top first: red, green / blue, white.
    const unsigned char texels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ofTexture texture;
    texture.allocate(2, 2, GL_RGB, GetParam().rectangle);
    texture.loadData(texels, 2, 2, GL_RGB);
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    ofMesh mesh;
    addQuad(mesh, 100, 100, 200, 200);
    texture.bind();
    mesh.draw();
    texture.unbind();
    EXPECT_PIXEL_NEAR(150, 150, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(250, 150, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(150, 250, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(250, 250, 255, 255, 255, 0);
    // unbind() leaves the texture matrix as bind() found it.
    GLfloat matrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    EXPECT_EQ(matrix[0], 1.0f);
    EXPECT_EQ(matrix[5], 1.0f);
    EXPECT_EQ(matrix[13], 0.0f);

    // Vertex colours tint the texture.
    clearWindow(0, 0, 0);
    for (int i = 0; i < 4; ++i) mesh.addColor(ofColor(255, 0, 255));
    texture.bind();
    mesh.draw();
    texture.unbind();
    EXPECT_PIXEL_NEAR(150, 150, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(250, 150, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(250, 250, 255, 0, 255, 0);
}

INSTANTIATE_TEST_SUITE_P(Storage, MeshTextureTest,
                         ::testing::Values(TextureCase{"powerOfTwo", false}, TextureCase{"rectangle", true}),
                         [](const ::testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

TEST_F(MeshDrawTest, VboMeshDrawsWhatTheMeshDrawsAndFollowsEdits) {
    ofMesh sphere = ofMesh::sphere(150, 24);
    for (const ofVec3f& v : sphere.getVertices()) {
        sphere.addColor(ofColor(128 + v.x * 0.8f, 128 + v.y * 0.8f, 128 + v.z * 0.8f));
    }
    ofEnableDepthTest();
    auto drawCentred = [](ofMesh& mesh) {
        clearWindow(0, 0, 0);
        ofPushMatrix();
        ofTranslate(512, 384, 0);
        mesh.draw();
        ofPopMatrix();
    };
    drawCentred(sphere);
    int w = 0, h = 0;
    const std::vector<unsigned char> direct = readWindow(w, h);
    ofVboMesh vbo(sphere);
    drawCentred(vbo);
    const std::vector<unsigned char> buffered = readWindow(w, h);
    ofDisableDepthTest();
    EXPECT_GT(litShare(362, 234, 300, 300), 0.7);
    EXPECT_TRUE(buffered == direct) << "the buffer-backed sphere differs from the client-array one";

    // Edits through the mutable lists and the setters reach the next draw.
    ofVboMesh quad;
    addQuad(quad, 100, 100, 100, 100);
    for (int i = 0; i < 4; ++i) quad.addColor(ofColor(255, 0, 0));
    clearWindow(0, 0, 0);
    quad.draw();
    EXPECT_PIXEL_NEAR(150, 150, 255, 0, 0, 0);
    for (ofVec3f& v : quad.getVertices()) v.x += 300;
    clearWindow(0, 0, 0);
    quad.draw();
    EXPECT_PIXEL_NEAR(150, 150, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(450, 150, 255, 0, 0, 0);
    for (int i = 0; i < 4; ++i) quad.setColor(i, ofColor(0, 255, 0));
    clearWindow(0, 0, 0);
    quad.draw();
    EXPECT_PIXEL_NEAR(450, 150, 0, 255, 0, 0);
    // A new size of list: the buffers grow.
    addQuad(quad, 100, 300, 100, 100);
    for (int i = 0; i < 4; ++i) quad.addColor(ofColor(0, 0, 255));
    clearWindow(0, 0, 0);
    quad.draw();
    EXPECT_PIXEL_NEAR(450, 150, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(150, 350, 0, 0, 255, 0);
    // An assigned mesh is drawn, not the buffers' old content.
    quad = ofVboMesh(ofMesh::plane(100, 100, 1, 1));
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 0);
    ofPushMatrix();
    ofTranslate(700, 500, 0);
    quad.draw();
    ofPopMatrix();
    EXPECT_PIXEL_NEAR(700, 500, 255, 255, 0, 0);
    EXPECT_PIXEL_NEAR(450, 150, 0, 0, 0, 0);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

struct ShapeCase {
    const char* name;
    std::function<void()> draw;
    double filledAtLeast;   // share of the 200 x 200 square around the shape lit when filled
    double outlinedAtMost;  // and when outlined
};

class ShapeFillTest : public glintTest::BlankWindowTest, public ::testing::WithParamInterface<ShapeCase> {};

// Each shape 200 pixels across, centred on (512, 384) in the pixel view.
TEST_P(ShapeFillTest, FilledCoversOutlinedDoesNot) {
    const ShapeCase& c = GetParam();
    c.draw();
    const double filled = litShare(412, 284, 200, 200);
    EXPECT_GE(filled, c.filledAtLeast) << c.name << " filled";
    clearWindow(0, 0, 0);
    ofNoFill();
    c.draw();
    const double outlined = litShare(412, 284, 200, 200);
    EXPECT_LE(outlined, c.outlinedAtMost) << c.name << " outlined";
    EXPECT_GT(outlined, 0.005) << c.name << " outlined draws nothing";
    ofFill();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeFillTest,
                         ::testing::Values(ShapeCase{"box", [] { ofDrawBox(512, 384, 0, 200); }, 0.99, 0.1},
                                           ShapeCase{"boxSides", [] { ofDrawBox(512, 384, 0, 200, 100, 50); }, 0.45, 0.1},
                                           ShapeCase{"sphere", [] { ofDrawSphere(512, 384, 0, 100); }, 0.75, 0.4},
                                           ShapeCase{"cylinder", [] { ofDrawCylinder(512, 384, 0, 100, 200); }, 0.7, 0.45},
                                           ShapeCase{"cone", [] { ofDrawCone(512, 384, 0, 100, 200); }, 0.45, 0.35},
                                           ShapeCase{"plane", [] { ofDrawPlane(512, 384, 0, 200, 200); }, 0.99, 0.05}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

struct DepthCase {
    const char* name;
    bool depthTest;
    glintTest::Rgb centre;  // what the centre shows: the near sphere or the far box drawn after it
};

class DepthOrderTest : public glintTest::BlankWindowTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthOrderTest, NearSphereHidesFarBoxDrawnAfterIt) {
    if (GetParam().depthTest) ofEnableDepthTest();
    ofSetColor(255, 0, 0);
    ofDrawSphere(512, 384, 150, 60);
    ofSetColor(0, 255, 0);
    ofDrawBox(512, 384, -150, 300);
    ofDisableDepthTest();
    const glintTest::Rgb expected = GetParam().centre;
    EXPECT_PIXEL_NEAR(512, 384, expected.r, expected.g, expected.b, 0);
    EXPECT_PIXEL_NEAR(400, 300, 0, 255, 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

INSTANTIATE_TEST_SUITE_P(Depth, DepthOrderTest,
                         ::testing::Values(DepthCase{"depthTestOn", true, glintTest::kRed},
                                           DepthCase{"depthTestOff", false, glintTest::kGreen}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST_F(MeshDrawTest, LitShapesTakeTheCurrentColourWhateverTheirScale) {
    // GL's first light shines along the view; the face toward the viewer
    // gets ambient 0.2 and full diffuse of the current colour: 200 * 1.2.
    glEnable(GL_LIGHT0);
    ofEnableDepthTest();
    ofEnableLighting();
    EXPECT_TRUE(ofGetLightingEnabled());
    ofSetColor(200, 0, 100);
    ofDrawBox(200, 384, 0, 150);
    ofDrawSphere(512, 384, 0, 100);
    ofDisableLighting();
    ofDisableDepthTest();
    glDisable(GL_LIGHT0);
    EXPECT_FALSE(ofGetLightingEnabled());
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_PIXEL_NEAR(200, 384, 240, 0, 120, 2);
    // The middle of the sphere straight ahead faces the light too, its rim away from it.
    EXPECT_PIXEL_NEAR(512, 384, 240, 0, 120, 2);
    EXPECT_LT(readPixel(512 - 100, 384).r, 120);
}

TEST_F(MeshDrawTest, AxisInItsColoursThenTheCurrentColourAgain) {
    ofSetColor(255, 255, 255);
    ofPushMatrix();
    ofTranslate(100, 100, 0);
    ofDrawAxis(200);
    ofPopMatrix();
    EXPECT_TRUE(lineAt(200, 100, false, glintTest::kRed));
    EXPECT_TRUE(lineAt(100, 200, true, glintTest::kGreen));
    ofRect(500, 500, 10, 10);
    EXPECT_PIXEL_NEAR(505, 505, 255, 255, 255, 0);
}

TEST_F(MeshDrawTest, GridLinesStepApart) {
    // The grid facing z lies in the window's plane.
    ofPushMatrix();
    ofTranslate(512, 384, 0);
    ofDrawGrid(50, 4, false, false, true);
    ofPopMatrix();
    for (int k = -4; k <= 4; ++k) {
        EXPECT_TRUE(lineAt(512 + 50 * k, 384 + 25, true, glintTest::kWhite)) << "line " << k;
        EXPECT_TRUE(lineAt(512 + 25, 384 + 50 * k, false, glintTest::kWhite)) << "line " << k;
    }
    EXPECT_PIXEL_NEAR(512 + 25, 384 + 25, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(512 + 250, 384, 0, 0, 0, 0);
}

}  // namespace
