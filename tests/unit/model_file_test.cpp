// Model files read into ofMesh and written from it: OBJ and PLY written as
// text and STL as binary by the tests themselves, broken and missing files
// refused with one line, and meshes saved then loaded again in each format.
#include "glint.h"
#include "support/capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using glintTest::capturedStdout;

// Binary mode keeps newlines and zero bytes exactly as given, which the STL and random content
// needs. The stream closes on return, so the data has been handed over before a test loads the
// file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A binary STL of the given triangles (nine floats each), normals left 0.
std::string binaryStl(const std::vector<std::array<float, 9>>& triangles) {
    // The layout is an 80-byte header, a 4-byte count, then 50 bytes a triangle, so four triangles
    // make 84 + 4 * 50 = 284 bytes. A header of spaces also avoids the word "solid", which opens a
    // text STL.
    std::string bytes(80, ' ');
    const std::uint32_t count = static_cast<std::uint32_t>(triangles.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : triangles) {
        const float normal[3] = {0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(normal), 12);
        bytes.append(reinterpret_cast<const char*>(t.data()), 36);
        // Each record ends in a two-byte attribute field. Without it, every triangle after the
        // first would be read two bytes off.
        bytes.append(2, '\0');
    }
    return bytes;
}

// The box starts inside out, so the first vertex replaces both corners. A mesh without vertices
// leaves low above high, which matches none of the expected boxes.
struct Bounds {
    ofVec3f low{1e30f, 1e30f, 1e30f};
    ofVec3f high{-1e30f, -1e30f, -1e30f};
};

Bounds boundsOf(const ofMesh& mesh) {
    Bounds b;
    for (const ofVec3f& v : mesh.getVertices()) {
        b.low = ofVec3f(std::min(b.low.x, v.x), std::min(b.low.y, v.y), std::min(b.low.z, v.z));
        b.high = ofVec3f(std::max(b.high.x, v.x), std::max(b.high.y, v.y), std::max(b.high.z, v.z));
    }
    return b;
}

// One well-formed file and what loading it must give. The triangle count is taken after faces are
// split, and the two flags say whether the mesh must have that attribute for every vertex or not
// at all.
struct FileCase {
    const char* name;
    const char* file;
    std::string content;
    std::size_t triangles;
    ofVec3f low, high;
    bool colors;
    bool texCoords;
};

// OBJ indices run on through the whole file, so the second part's face uses 4 to 7 although a new
// object has begun. Its quad gives two triangles and the first part one, hence 3, and the box
// spans both parts.
const std::vector<FileCase> fileCases = {
    // Two parts: a triangle and a quad, merged; the quad becomes two triangles.
    {"objTwoParts", "parts.obj",
     "# two parts\n"
     "o first\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n"
     "o second\nv 2 0 -1\nv 3 0 -1\nv 3 2 -1\nv 2 2 -1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 4/4 5/5 6/6 7/7\n",
     3, {0, 0, -1}, {3, 2, 0}, false, true},
    {"plyText", "coloured.ply",
     "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
     "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 2\n"
     "property list uchar int vertex_indices\nend_header\n"
     "0 0 0 255 0 0\n4 0 0 0 255 0\n4 4 0 0 0 255\n0 4 0 255 255 255\n3 0 1 2\n3 0 2 3\n",
     2, {0, 0, 0}, {4, 4, 0}, true, false},
    {"stlBinary", "tetra.stl",
     binaryStl({{0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 1},
                {1, 0, 0, 0, 1, 0, 0, 0, 1}}),
     4, {0, 0, 0}, {1, 1, 1}, false, false},
};

class ModelFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ModelFileTest, LoadsWhatTheFileHolds) {
    const FileCase& c = GetParam();
    const glintTest::TempFolder folder;
    const std::string path = folder.file(c.file);
    writeFile(path, c.content);
    ofMesh mesh;
    std::string out = capturedStdout([&] { EXPECT_TRUE(mesh.load(path)); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_TRIANGLES);
    // Checks that polygons were split: the triangle and quad of the OBJ case give 3 * 3 = 9
    // indices, where unsplit faces would give 7.
    EXPECT_EQ(mesh.getNumIndices(), c.triangles * 3);
    const Bounds b = boundsOf(mesh);
    // The coordinates are small whole numbers, which floats hold exactly, so no tolerance is
    // needed.
    EXPECT_EQ(b.low, c.low);
    EXPECT_EQ(b.high, c.high);
    // Normals for every vertex, computed where the file has none.
    ASSERT_EQ(mesh.getNumNormals(), mesh.getNumVertices());
    for (const ofVec3f& n : mesh.getNormals()) EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
    EXPECT_EQ(mesh.getNumColors(), c.colors ? mesh.getNumVertices() : 0u);
    EXPECT_EQ(mesh.getNumTexCoords(), c.texCoords ? mesh.getNumVertices() : 0u);
    for (unsigned int i : mesh.getIndices()) ASSERT_LT(i, mesh.getNumVertices());
    if (c.colors) {
        // The vertex at (4, 0, 0) is green.
        for (std::size_t i = 0; i < mesh.getNumVertices(); ++i) {
            // The vertex is looked up by position because a loader may reorder, merge or split
            // vertices; the test does not rely on the file's order.
            if (mesh.getVertex(i) == ofVec3f(4, 0, 0)) {
                EXPECT_EQ(mesh.getColor(i).r, 0.0f);
                EXPECT_EQ(mesh.getColor(i).g, 255.0f);
            }
        }
    }
    if (c.texCoords) {
        // Files keep v = 0 at the bottom; the mesh at the top.
        for (std::size_t i = 0; i < mesh.getNumVertices(); ++i) {
            // The file gives this corner v = 1, so the flipped value is 1 - 1 = 0, and the
            // origin's 0 becomes 1. The second part lies at z = -1, so its corners cannot match
            // either position.
            if (mesh.getVertex(i) == ofVec3f(0, 1, 0)) {
                EXPECT_EQ(mesh.getTexCoord(i).y, 0.0f);
            }
            if (mesh.getVertex(i) == ofVec3f(0, 0, 0)) {
                EXPECT_EQ(mesh.getTexCoord(i).y, 1.0f);
            }
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite, which limits what a new case may be called.
INSTANTIATE_TEST_SUITE_P(Formats, ModelFileTest, ::testing::ValuesIn(fileCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    const char* file;
    std::string content;   // nothing written when empty and missing is set
    bool missing;
};

class BrokenModelTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenModelTest, RefusedWithOneLineAndTheMeshEmpty) {
    const BrokenCase& c = GetParam();
    const glintTest::TempFolder folder;
    const std::string path = folder.file(c.file);
    if (!c.missing) writeFile(path, c.content);
    // Starting from a filled box shows that a failed load clears what the mesh held before, not
    // merely that it adds nothing.
    ofMesh mesh = ofMesh::box(1, 1, 1);
    // Starts as the opposite of the expected result, so the check below passes only if load
    // returned false.
    bool loaded = true;
    const std::string out = capturedStdout([&] { loaded = mesh.load(path); });
    EXPECT_FALSE(loaded);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // output begins with this prefix. The reason after it is left open.
    EXPECT_EQ(out.rfind("OF_ERROR: ofMesh::load - could not load \"" + path + "\": ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(mesh.getNumVertices() + mesh.getNumIndices() + mesh.getNumNormals(), 0u);
}

// A fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
// arithmetic wraps at 32 bits by design, and the top byte is used because the low bits of such a
// generator repeat quickly. The first state is 87628868, which gives the byte 5.
std::string randomBytes(std::size_t n) {
    std::string bytes(n, '\0');
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The OBJ face names vertex 9 of three. The short STL is cut from 134 bytes to 100, leaving 16 of
// its triangle's 50. The huge one claims 0x7fffffff triangles, read low byte first, but carries
// data for one, so a loader must compare the count with the file's size.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenModelTest,
    ::testing::Values(BrokenCase{"missing", "nothing.obj", "", true},
                      BrokenCase{"objIndexOutOfRange", "bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", false},
                      BrokenCase{"emptyObj", "empty.obj", "", false},
                      BrokenCase{"stlShort", "short.stl", binaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}}).substr(0, 100), false},
                      BrokenCase{"stlCountTooLarge", "huge.stl",
                                 std::string(80, ' ') + std::string("\xff\xff\xff\x7f", 4) + std::string(50, '\0'), false},
                      BrokenCase{"randomPly", "noise.ply", randomBytes(4096), false},
                      BrokenCase{"unknownFormat", "noise.xyzw", randomBytes(512), false}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The corners of every triangle, as rounded position and texture coordinate
// text, sorted: the same for two meshes that draw the same triangles.
std::vector<std::string> triangleCorners(const ofMesh& mesh, bool withTexCoords) {
    std::vector<std::string> triangles;
    const std::vector<unsigned int>& indices = mesh.getIndices();
    // Writing the bound as f + 2 avoids subtracting from an unsigned size, which would wrap for an
    // empty mesh. One or two leftover indices are ignored.
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        std::vector<std::string> corners;
        for (int k = 0; k < 3; ++k) {
            const unsigned int i = indices[f + k];
            const ofVec3f v = mesh.getVertex(i);
            char text[128];
            // Adding 0 makes -0 print as 0.
            std::snprintf(text, sizeof text, "(%.3f %.3f %.3f", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
            std::string corner = text;
            if (withTexCoords) {
                std::snprintf(text, sizeof text, " uv %.3f %.3f", mesh.getTexCoord(i).x, mesh.getTexCoord(i).y);
                corner += text;
            }
            corners.push_back(corner + ")");
        }
        // The same triangle may start at another corner.
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
        triangles.push_back(corners[0] + corners[1] + corners[2]);
    }
    // Sorting removes the order in which triangles were written but keeps duplicates, so a
    // triangle lost or doubled still shows.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// The flags name what is compared after the round trip for that format; with a flag false, that
// attribute is not checked.
struct RoundTripCase {
    const char* extension;
    bool texCoords;
    bool colors;
};

class ModelRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ModelRoundTripTest, SavedMeshLoadsBackTheSameTriangles) {
    const RoundTripCase& c = GetParam();
    ofMesh original = ofMesh::sphere(2.5f, 12);
    for (const ofVec3f& v : original.getVertices()) {
        // The colour follows from the signs of x and y, so the expected value can be worked out
        // again from a loaded position, whatever order the vertices come back in.
        original.addColor(ofColor(v.x > 0 ? 255 : 0, v.y > 0 ? 255 : 0, 128, 255));
    }
    const glintTest::TempFolder folder;
    const std::string path = folder.file(std::string("sphere.") + c.extension);
    std::string out = capturedStdout([&] { EXPECT_TRUE(original.save(path)); });
    EXPECT_EQ(out, "");
    ofMesh loaded;
    out = capturedStdout([&] { EXPECT_TRUE(loaded.load(path)); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(loaded.getNumIndices(), original.getNumIndices());
    // Compares corners rather than vertex arrays, since a format may share or repeat vertices
    // differently; STL, for one, stores three full positions per triangle.
    EXPECT_EQ(triangleCorners(loaded, c.texCoords), triangleCorners(original, c.texCoords));
    if (c.colors) {
        ASSERT_EQ(loaded.getNumColors(), loaded.getNumVertices());
        for (std::size_t i = 0; i < loaded.getNumVertices(); ++i) {
            const ofVec3f v = loaded.getVertex(i);
            // One level of tolerance allows for rounding when a format stores colours in another
            // form.
            EXPECT_NEAR(loaded.getColor(i).r, v.x > 0 ? 255 : 0, 1.0f) << i;
            EXPECT_NEAR(loaded.getColor(i).b, 128, 1.0f) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ModelRoundTripTest,
                         ::testing::Values(RoundTripCase{"obj", true, false}, RoundTripCase{"ply", true, true},
                                           RoundTripCase{"stl", false, false}, RoundTripCase{"gltf", true, true},
                                           RoundTripCase{"glb", true, true}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.extension);
                         });

// Neither mesh has indices, so the vertex order alone defines the triangles. In the strip,
// vertices 1, 2, 3 taken as they stand give a cross product with z = -1, so saving has to swap two
// corners of every second triangle to keep it facing +z.
TEST(ModelSaveTest, StripsAndFansAreWrittenAsTriangles) {
    ofMesh fan;
    fan.setMode(OF_PRIMITIVE_TRIANGLE_FAN);
    fan.addVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}});
    ofMesh strip;
    strip.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
    strip.addVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const glintTest::TempFolder temp;
    const std::string& folder = temp.path();
    for (ofMesh* mesh : {&fan, &strip}) {
        const std::string path = folder + (mesh == &fan ? "/fan.obj" : "/strip.obj");
        ASSERT_TRUE(mesh->save(path));
        ofMesh loaded;
        ASSERT_TRUE(loaded.load(path));
        // A strip or fan of n vertices holds n - 2 triangles: the fan's five give 9 indices, the
        // strip's four give 6.
        EXPECT_EQ(loaded.getNumIndices(), (mesh->getNumVertices() - 2) * 3) << path;
        // Every triangle faces +z, as the strip and fan did.
        for (std::size_t f = 0; f < loaded.getNumIndices(); f += 3) {
            const ofVec3f a = loaded.getVertex(loaded.getIndex(f));
            const ofVec3f cross = (loaded.getVertex(loaded.getIndex(f + 1)) - a).cross(loaded.getVertex(loaded.getIndex(f + 2)) - a);
            EXPECT_GT(cross.z, 0.0f) << path << " triangle " << f / 3;
        }
    }
}

TEST(ModelSaveTest, NothingToWriteOrNoFormatIsOneLine) {
    const glintTest::TempFolder temp;
    const std::string& folder = temp.path();
    // Three separate causes of failure: a mesh with nothing in it, an extension that names no
    // format, and a folder that does not exist. The last two use a valid box, so the path alone is
    // to blame.
    const std::vector<std::pair<std::string, ofMesh>> cases = {
        {folder + "/empty.obj", ofMesh()},
        {folder + "/box.unknownformat", ofMesh::box(1, 1, 1)},
        {folder + "/no-such-folder/box.obj", ofMesh::box(1, 1, 1)},
    };
    for (const auto& [path, mesh] : cases) {
        bool saved = true;
        const std::string out = capturedStdout([&] { saved = mesh.save(path); });
        EXPECT_FALSE(saved) << path;
        EXPECT_EQ(out.rfind("OF_ERROR: ofMesh::save - could not save \"" + path + "\": ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

}  // namespace
