// ofMesh without GL: its lists and their bounds, and the shape generators'
// counts, normals, texture coordinates and winding, case by case.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using glintTest::capturedStdout;

// One row of the generator table. The mesh is made through a function so that it is built inside
// its own test and not when the program sets up the table. A sphereRadius of 0 means the shape is
// no sphere and skips the radius checks.
struct GeneratorCase {
    const char* name;
    std::function<ofMesh()> make;
    std::size_t vertices;
    std::size_t indices;
    // The distance of every vertex from the origin, when the shape is a sphere.
    float sphereRadius;
};

// Grids have one more vertex than cells each way, as the seam or edge is not shared: 3x2 cells
// give 4 * 3 vertices and two triangles per cell. Rows touching a pole or tip have one triangle
// per segment, so sphere 20 has 20 * (2 * 10 - 2) = 360. An icosphere of level n has 10 * 4^n + 2
// vertices and 20 * 4^n triangles. A cap of 20 segments adds 22 vertices, a centre and 21 on the
// rim, and 20 triangles.
const std::vector<GeneratorCase> generatorCases = {
    {"plane 3x2 cells", [] { return ofMesh::plane(60, 40, 3, 2); }, 4 * 3, 3 * 2 * 2 * 3, 0},
    {"plane, cells below 1", [] { return ofMesh::plane(60, 40, 0, -5); }, 4, 6, 0},
    {"plane, cells clamped to 4096", [] { return ofMesh::plane(60, 40, 1 << 30, 1); }, 4097 * 2, 4096 * 2 * 3, 0},
    {"box", [] { return ofMesh::box(10, 20, 30); }, 24, 36, 0},
    {"sphere 20", [] { return ofMesh::sphere(5, 20); }, 21 * 11, 20 * 18 * 3, 5},
    {"sphere below 3", [] { return ofMesh::sphere(2, 1); }, 4 * 3, 3 * 2 * 3, 2},
    {"icosphere 0", [] { return ofMesh::icosphere(3, 0); }, 12, 60, 3},
    {"icosphere 2", [] { return ofMesh::icosphere(3, 2); }, 162, 960, 3},
    {"icosphere clamped to 8", [] { return ofMesh::icosphere(1, 30); }, 10 * 65536 + 2, 20 * 65536 * 3, 1},
    {"cylinder capped", [] { return ofMesh::cylinder(4, 10, 20, 1, true); }, 42 + 44, (40 + 40) * 3, 0},
    {"cylinder open, 3 rows", [] { return ofMesh::cylinder(4, 10, 8, 3, false); }, 4 * 9, 8 * 2 * 3 * 3, 0},
    {"cone capped", [] { return ofMesh::cone(4, 10, 20, 1, true); }, 42 + 22, (20 + 20) * 3, 0},
    {"cone, 3 rows", [] { return ofMesh::cone(4, 10, 20, 3, true); }, 84 + 22, (20 + 40 + 40 + 20) * 3, 0},
};

class GeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorTest, CountsNormalsTexCoordsAndWinding) {
    const GeneratorCase& c = GetParam();
    const ofMesh mesh = c.make();
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_TRIANGLES);
    // The counts use ASSERT because the loops below index the normals and texture coordinates by
    // vertex number, and step through the indices in threes.
    ASSERT_EQ(mesh.getNumVertices(), c.vertices);
    ASSERT_EQ(mesh.getNumIndices(), c.indices);
    ASSERT_EQ(mesh.getNumNormals(), c.vertices);
    ASSERT_EQ(mesh.getNumTexCoords(), c.vertices);
    EXPECT_EQ(mesh.getNumColors(), 0u);
    for (std::size_t i = 0; i < mesh.getNumVertices(); ++i) {
        const ofVec3f n = mesh.getNormals()[i];
        // ASSERT stops at the first bad vertex; the largest icosphere has 655362 of them and would
        // otherwise flood the output.
        ASSERT_NEAR(n.length(), 1.0f, 1e-5f) << "normal " << i;
        const ofxVec2f t = mesh.getTexCoords()[i];
        ASSERT_TRUE(t.x >= 0.0f && t.x <= 1.0f && t.y >= 0.0f && t.y <= 1.0f) << "texture coordinate " << i;
        if (c.sphereRadius > 0) {
            const ofVec3f v = mesh.getVertices()[i];
            ASSERT_NEAR(v.length(), c.sphereRadius, 1e-4f * c.sphereRadius) << "vertex " << i;
            // On a sphere about the origin, the position divided by the radius is itself the unit
            // normal.
            ASSERT_NEAR((v / c.sphereRadius - n).length(), 0.0f, 1e-4f) << "normal " << i << " is not radial";
        }
    }
    // Seen from where the normals point, each triangle turns counter-clockwise.
    const std::vector<unsigned int>& indices = mesh.getIndices();
    for (std::size_t f = 0; f < indices.size(); f += 3) {
        const unsigned int a = indices[f], b = indices[f + 1], d = indices[f + 2];
        // Checked before the indices are used to fetch vertices and normals. They are unsigned, so
        // only the upper bound matters.
        ASSERT_TRUE(a < c.vertices && b < c.vertices && d < c.vertices) << "triangle " << f / 3;
        const ofVec3f cross = (mesh.getVertex(b) - mesh.getVertex(a)).cross(mesh.getVertex(d) - mesh.getVertex(a));
        const ofVec3f normals = mesh.getNormal(a) + mesh.getNormal(b) + mesh.getNormal(d);
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise: (0, 0, 0), (1, 0, 0), (0, 1, 0) give +z. The sum of the corner
        // normals must lie on that side. The comparison is strict, so a triangle without area
        // fails too.
        ASSERT_GT(cross.dot(normals), 0.0f) << "triangle " << f / 3 << " of " << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneratorTest, ::testing::ValuesIn(generatorCases),
                         [](const ::testing::TestParamInfo<GeneratorCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "plane 3x2 cells" becomes "plane_3x2_cells". Names in the
                             // table must stay distinct after this replacement.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(MeshShapeTest, BoxAndPlaneSpanTheirSizes) {
    const ofMesh box = ofMesh::box(10, 20, 30);
    // The limits start far outside the box, on the wrong sides, so the first vertex replaces them.
    ofVec3f low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (const ofVec3f& v : box.getVertices()) {
        low = ofVec3f(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
        high = ofVec3f(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
    }
    EXPECT_EQ(low, ofVec3f(-5, -10, -15));
    EXPECT_EQ(high, ofVec3f(5, 10, 15));
    // Each face's normal points away from the centre, through the face.
    for (std::size_t i = 0; i < box.getNumVertices(); ++i) {
        const ofVec3f v = box.getVertex(i);
        const ofVec3f n = box.getNormal(i);
        // On the +x face the normal is (1, 0, 0) and both sides are 5, half the width. A normal
        // pointing inwards would give -5 on the left.
        EXPECT_FLOAT_EQ(v.dot(n), std::fabs(n.x) * 5 + std::fabs(n.y) * 10 + std::fabs(n.z) * 15);
    }
    const ofMesh plane = ofMesh::plane(60, 40, 3, 2);
    // The first vertex is the top left corner with texture coordinate (0, 0), so texture y grows
    // downwards while the mesh's y grows upwards. Vertex 11 is the last of 4 * 3, at the opposite
    // corner.
    EXPECT_EQ(plane.getVertex(0), ofVec3f(-30, 20, 0));
    EXPECT_EQ(plane.getTexCoord(0).x, 0.0f);
    EXPECT_EQ(plane.getTexCoord(0).y, 0.0f);
    EXPECT_EQ(plane.getVertex(11), ofVec3f(30, -20, 0));
    EXPECT_EQ(plane.getTexCoord(11).x, 1.0f);
    EXPECT_EQ(plane.getTexCoord(11).y, 1.0f);
}

TEST(MeshShapeTest, ConeAndCylinderSpanTheirHeightWithTheTipUp) {
    const ofMesh cone = ofMesh::cone(4, 10, 12, 2, true);
    float top = -1e9f, bottom = 1e9f, widest = 0;
    for (const ofVec3f& v : cone.getVertices()) {
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
        // The allowed radius is 4 at the base (y = -5), 2 halfway up and 0 at the tip (y = 5).
        // Points of the cap lie within the base circle and pass as well.
        widest = std::max(widest, std::sqrt(v.x * v.x + v.z * v.z));
        // The side narrows linearly to the tip.
        EXPECT_LE(std::sqrt(v.x * v.x + v.z * v.z), 4.0f * (5.0f - v.y) / 10.0f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(top, 5.0f);
    EXPECT_FLOAT_EQ(bottom, -5.0f);
    EXPECT_NEAR(widest, 4.0f, 1e-5f);
    // Left open on purpose: a cap's centre vertex would have radius 0 and fail the check that each
    // vertex lies at radius 4.
    const ofMesh cylinder = ofMesh::cylinder(4, 10, 12, 2, false);
    for (const ofVec3f& v : cylinder.getVertices()) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 4.0f, 1e-5f);
        EXPECT_LE(std::fabs(v.y), 5.0f);
    }
}

TEST(MeshDataTest, ListsGrowAndClear) {
    ofMesh mesh;
    mesh.addVertex(ofVec3f(1, 2, 3));
    mesh.addVertices({ofVec3f(4, 5, 6), ofVec3f(7, 8, 9)});
    mesh.addColor(ofColor(255, 0, 0));
    mesh.addNormal(ofVec3f(0, 0, 1));
    mesh.addTexCoord(0.25f, 0.75f);
    // A triangle appends three indices to the same list that addIndex extends, so the 1 added next
    // is the fourth, at position 3.
    mesh.addTriangle(0, 1, 2);
    mesh.addIndex(1);
    EXPECT_EQ(mesh.getNumVertices(), 3u);
    EXPECT_EQ(mesh.getNumColors(), 1u);
    EXPECT_EQ(mesh.getNumNormals(), 1u);
    EXPECT_EQ(mesh.getNumTexCoords(), 1u);
    EXPECT_EQ(mesh.getNumIndices(), 4u);
    EXPECT_EQ(mesh.getVertex(1), ofVec3f(4, 5, 6));
    EXPECT_EQ(mesh.getIndex(3), 1u);
    EXPECT_EQ(mesh.getTexCoord(0).y, 0.75f);
    mesh.setVertex(2, ofVec3f(0, 0, 0));
    EXPECT_EQ(mesh.getVertex(2), ofVec3f(0, 0, 0));
    // getVertices hands out the list itself, so writing through it changes the mesh.
    mesh.getVertices()[0].x = 10;
    EXPECT_EQ(mesh.getVertex(0).x, 10.0f);
    mesh.setMode(OF_PRIMITIVE_LINE_STRIP);
    mesh.clear();
    EXPECT_EQ(mesh.getNumVertices() + mesh.getNumColors() + mesh.getNumNormals() + mesh.getNumTexCoords() +
                  mesh.getNumIndices(),
              0u);
    // clear empties the lists but keeps the mode, which is why a mode other than the default is
    // set first.
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINE_STRIP);
}

TEST(MeshDataTest, OutOfRangeAndUnknownModeWarnAndChangeNothing) {
    ofMesh mesh;
    mesh.addVertex(ofVec3f(1, 2, 3));
    // The mesh has one vertex and nothing else, so index 1, and 0 in the empty lists, are the
    // first ones out of range. A refused read returns a default: the zero vector, a colour with
    // red 255, index 0. The functions hold the mesh by reference, so the checks after the loop see
    // whatever a call changed.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"getVertex", [&] { EXPECT_EQ(mesh.getVertex(1), ofVec3f()); }},
        {"getColor", [&] { EXPECT_EQ(mesh.getColor(0).r, 255.0f); }},
        {"getIndex", [&] { EXPECT_EQ(mesh.getIndex(0), 0u); }},
        {"setVertex", [&] { mesh.setVertex(5, ofVec3f(9, 9, 9)); }},
        {"setNormal", [&] { mesh.setNormal(0, ofVec3f(9, 9, 9)); }},
        {"setMode", [&] { mesh.setMode(12345); }},
    };
    for (const auto& [name, call] : cases) {
        const std::string out = capturedStdout(call);
        EXPECT_NE(out.find("OF_WARNING: "), std::string::npos) << name << " said: " << out;
        // Exactly one line per call, so a warning printed twice fails as well.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << name << " said: " << out;
    }
    EXPECT_EQ(mesh.getNumVertices(), 1u);
    EXPECT_EQ(mesh.getVertex(0), ofVec3f(1, 2, 3));
    EXPECT_EQ(mesh.getNumNormals(), 0u);
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_TRIANGLES);
}

}  // namespace
