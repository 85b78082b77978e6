// GLSL shaders read back: a known colour, ordinary drawing through a
// program that uses the fixed-function built-ins, uniforms of each kind, a
// texture through setUniformTexture, a post-process on a canvas's texture,
// attributes, compile and link errors with the driver's own lines, and
// begin()/end() bringing back the program and textures in use before.
// libepoxy first: the tests call GL 2.0 functions themselves.
#include <epoxy/gl.h>

#include "glint.h"
#include "support/capture.h"
#include "support/child_process.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Passes on what the fixed-function pipeline would supply: the position through the current
// matrices, the current colour and the first texture coordinate. Fragment stages paired with it
// can therefore read gl_Color and follow ofTranslate and ofScale.
const char* const kColourVertex = R"(#version 120
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

// The current colour with red and blue swapped: only the program could do that.
const char* const kSwapFragment = R"(#version 120
void main() { gl_FragColor = gl_Color.bgra; }
)";

GLint currentProgram() {
    // Starts at -1 so that a query that writes nothing is not mistaken for 0, which means no
    // program in use.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// A shader made of one fragment stage from source; fails the test when it doesn't link.
void fragmentOnly(ofShader& shader, const std::string& source) {
    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // goes on with a shader that has no linked program.
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, source));
    ASSERT_TRUE(shader.linkProgram());
}

// The driver's compile log for source, straight from GL.
std::string driverCompileLog(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Zeroed so that a driver with nothing to say yields an empty string. A log longer than 4095
    // characters is cut to fit.
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return log;
}

// Every non-empty line of driverLog is in out.
void expectEveryLine(const std::string& out, const std::string& driverLog) {
    std::istringstream lines(driverLog);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        ++count;
        // The search includes the four-space indent and the line end, so a driver line counts only
        // when it ends its output line whole and is indented under the message.
        EXPECT_NE(out.find("    " + line + "\n"), std::string::npos) << "missing: " << line << "\nin:\n" << out;
    }
    // An empty driver log would pass the loop without checking anything, so at least one line is
    // required.
    EXPECT_GT(count, 0);
}

class ShaderTest : public glintTest::BlankWindowTest {
protected:
    // A test stopped by a failed ASSERT between begin() and end() leaves its program in use; going
    // back to program 0 keeps it from colouring the next test's drawing.
    void TearDown() override { glUseProgram(0); }
};

TEST_F(ShaderTest, PaintsAKnownColour) {
    ofShader shader;
    // The colour is a constant: 0.5 is 127.5 on the byte scale and 0.25 is 63.75, hence 128 and 64
    // with a tolerance of 1 for the driver's rounding.
    fragmentOnly(shader, "#version 120\nvoid main() { gl_FragColor = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    EXPECT_TRUE(shader.isLoaded());
    EXPECT_NE(shader.getProgram(), 0u);
    shader.begin();
    ofRect(100, 100, 50, 50);
    shader.end();
    // Drawn after end(), this square has to come out in the plain white current colour, which
    // shows that the program no longer applies.
    ofRect(200, 100, 50, 50);
    EXPECT_PIXEL_NEAR(125, 125, 255, 128, 64, 1);
    EXPECT_PIXEL_NEAR(225, 125, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(99, 125, 0, 0, 0, 0);
}

TEST_F(ShaderTest, FilesFromTheDataFolderSeeTheCurrentColourAndMatrices) {
    const std::string dir = glintTest::makeTempDir();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before load() reads it.
    std::ofstream(dir + "/colour.vert") << kColourVertex;
    std::ofstream(dir + "/swap.frag") << kSwapFragment;
    ofSetDataPathRoot(dir + "/");
    ofShader both;
    ofShader fragmentAlone;
    // The results are only stored here and asserted after the data root is reset and the folder
    // removed, so a failed load leaves neither behind for other tests.
    const bool loadedBoth = both.load("colour.vert", "swap.frag");
    // An empty name means no such stage: the program has a fragment stage only, and fixed-function
    // vertex processing feeds it the colour and the matrices.
    const bool loadedFragment = fragmentAlone.load("", "swap.frag");
    ofSetDataPathRoot("data/");
    glintTest::removeTree(dir);
    ASSERT_TRUE(loadedBoth);
    ASSERT_TRUE(loadedFragment);

    for (ofShader* shader : {&both, &fragmentAlone}) {
        glintTest::clearWindow(0, 0, 0);
        shader->begin();
        // With red and blue swapped by the fragment stage, 200, 100, 20 is expected in the window
        // as 20, 100, 200.
        ofSetColor(200, 100, 20);
        ofPushMatrix();
        // The scale applies inside the translation, so the 40 x 30 rectangle covers columns 300 to
        // 379 and rows 200 to 259. The pixels at 379, 259 and just past them at 381 and 261 check
        // both transforms.
        ofTranslate(300, 200);
        ofScale(2, 2);
        ofRect(0, 0, 40, 30);
        ofPopMatrix();
        shader->end();
        EXPECT_PIXEL_NEAR(301, 201, 20, 100, 200, 1);
        EXPECT_PIXEL_NEAR(379, 259, 20, 100, 200, 1);
        EXPECT_PIXEL_NEAR(381, 230, 0, 0, 0, 0);
        EXPECT_PIXEL_NEAR(340, 261, 0, 0, 0, 0);
    }
}

struct UniformCase {
    const char* name;
    const char* declaration;  // the uniform and the expression for the colour
    std::function<void(ofShader&)> set;
    glintTest::Rgb expected;
};

// Takes the program reset from ShaderTest and adds the parameter, so each case runs as a test of
// its own.
class ShaderUniform : public ShaderTest, public ::testing::WithParamInterface<UniformCase> {};

TEST_P(ShaderUniform, DrivesTheOutput) {
    const UniformCase& c = GetParam();
    ofShader shader;
    // The version directive has to come before any other code, so it is put in front of the
    // declaration here rather than repeated in each case.
    fragmentOnly(shader, std::string("#version 120\n") + c.declaration);
    // Set before begin() too: the program takes it all the same.
    c.set(shader);
    shader.begin();
    ofRect(0, 0, 100, 100);
    shader.end();
    EXPECT_PIXEL_NEAR(50, 50, c.expected.r, c.expected.g, c.expected.b, 1);
}

// Each expected colour is the uniform's value times 255, such as n = 2 giving 2/4 and so 128.
// FourFloats reads its vector backwards, so 1, 0.8, 0.4, 0.2 becomes 51, 102, 204 and a mixed-up
// order shows. In Matrix, multiplying by (0, 0, 0, 1) picks out the translation, 0.2, 0.4, 1.0; a
// transposed matrix would give black.
INSTANTIATE_TEST_SUITE_P(
    Shader, ShaderUniform,
    ::testing::Values(
        UniformCase{"OneInt", "uniform int n; void main() { gl_FragColor = vec4(float(n) / 4.0, 0.0, 0.0, 1.0); }",
                    [](ofShader& s) { s.setUniform1i("n", 2); }, {128, 0, 0}},
        UniformCase{"OneFloat", "uniform float a; void main() { gl_FragColor = vec4(0.0, a, 0.0, 1.0); }",
                    [](ofShader& s) { s.setUniform1f("a", 0.25f); }, {0, 64, 0}},
        UniformCase{"TwoFloats", "uniform vec2 a; void main() { gl_FragColor = vec4(a, 1.0, 1.0); }",
                    [](ofShader& s) { s.setUniform2f("a", 0.2f, 0.6f); }, {51, 153, 255}},
        UniformCase{"ThreeFloats", "uniform vec3 a; void main() { gl_FragColor = vec4(a, 1.0); }",
                    [](ofShader& s) { s.setUniform3f("a", 0.1f, 0.5f, 0.9f); }, {26, 128, 230}},
        UniformCase{"FourFloats", "uniform vec4 a; void main() { gl_FragColor = a.wzyx; }",
                    [](ofShader& s) { s.setUniform4f("a", 1.0f, 0.8f, 0.4f, 0.2f); }, {51, 102, 204}},
        UniformCase{"FloatArray",
                    "uniform float a[3]; void main() { gl_FragColor = vec4(a[0], a[1], a[2], 1.0); }",
                    [](ofShader& s) {
                        // Three different values, so that an element lost or out of place changes
                        // a colour channel.
                        const float v[3] = {1.0f, 0.0f, 0.5f};
                        s.setUniform1fv("a", v, 3);
                    },
                    {255, 0, 128}},
        UniformCase{"Matrix",
                    "uniform mat4 m; void main() { gl_FragColor = m * vec4(0.0, 0.0, 0.0, 1.0); }",
                    [](ofShader& s) { s.setUniformMatrix4f("m", ofMatrix4x4::newTranslationMatrix(0.2f, 0.4f, 1.0f)); },
                    {51, 102, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShaderTest, AMissingUniformWarnsOncePerName) {
    ofShader shader;
    // The uniform has to feed the output: a compiler may drop one that is declared but not used,
    // and setting it would then warn as well.
    fragmentOnly(shader, "#version 120\nuniform float used; void main() { gl_FragColor = vec4(used); }\n");
    const std::string out = glintTest::capturedStdout([&] {
        // Three frames set two unknown names each. One warning per name makes two lines in all,
        // where a warning per call would make six.
        for (int frame = 0; frame < 3; ++frame) {
            shader.begin();
            shader.setUniform1f("used", 1.0f);
            shader.setUniform1f("missing", 1.0f);
            shader.setUniform3f("alsoMissing", 1.0f, 0.0f, 0.0f);
            shader.end();
        }
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    EXPECT_NE(out.find("OF_WARNING: ofShader - the program has no uniform \"missing\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"alsoMissing\""), std::string::npos) << out;
}

TEST_F(ShaderTest, SamplesATextureBoundThroughSetUniformTexture) {
    ofTexture texture;
    texture.allocate(64, 64, GL_RGB, false);
    // Nearest filtering keeps the two band colours from mixing, so the pixels can be compared with
    // tolerance 0.
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    const std::vector<unsigned char> bands = glintTest::twoBandsRgb(64, 64, glintTest::kRed, glintTest::kBlue);
    texture.loadData(bands.data(), 64, 64, GL_RGB);
    ofShader shader;
    // The sampling position comes from a uniform, so each rectangle shows a single texel and needs
    // no texture coordinates of its own.
    fragmentOnly(shader, "#version 120\nuniform sampler2D picture; uniform vec2 at;\n"
                         "void main() { gl_FragColor = texture2D(picture, at); }\n");

    // Another texture is bound to unit 2 first; without it, a unit restored to its old binding
    // could not be told from one merely reset to 0.
    glActiveTexture(GL_TEXTURE2);
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glActiveTexture(GL_TEXTURE0);

    shader.begin();
    shader.setUniformTexture("picture", texture, 2);
    shader.setUniform2f("at", 0.5f, 0.1f);  // the first rows uploaded
    ofRect(0, 0, 50, 50);
    // A uniform can change between two draws in one begin()/end() pair; the first rectangle keeps
    // the red it was drawn with, and this one reads the last rows, which are blue.
    shader.setUniform2f("at", 0.5f, 0.9f);
    ofRect(100, 0, 50, 50);
    shader.end();
    EXPECT_PIXEL_NEAR(25, 25, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(125, 25, 0, 0, 255, 0);

    // Unit 2 holds what it held before, and unit 0 is active again.
    GLint active = 0;
    GLint bound = 0;
    // The active unit is queried before the test switches to unit 2 itself, which would overwrite
    // the answer.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    // Deleting a bound texture resets its binding to 0, so the binding was read first. The
    // variable still holds the old name for the comparison.
    glDeleteTextures(1, &other);
    EXPECT_EQ(bound, static_cast<GLint>(other));
}

struct PostProcess {
    const char* name;
    const char* fragment;
    glintTest::Rgb inBand;    // at the red band's middle
    glintTest::Rgb atEdge;    // the last red row, next to green
};

class ShaderOnCanvas : public ShaderTest, public ::testing::WithParamInterface<PostProcess> {};

// A picture drawn into a canvas, shown through a program that reads the
// canvas's texture: what post-processing is.
TEST_P(ShaderOnCanvas, ProcessesTheDrawnPicture) {
    // The canvas is red in rows 0 to 39 and green in rows 40 to 79. It is finished with end()
    // before its texture is read, so the program samples a complete picture.
    const PostProcess& p = GetParam();
    ofFbo canvas;
    ASSERT_TRUE(canvas.allocate(100, 80));
    canvas.begin();
    ofClear(0, 0, 0, 255);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 100, 40);
    ofSetColor(0, 255, 0);
    ofRect(0, 40, 100, 40);
    canvas.end();
    ofSetColor(255, 255, 255);

    ofShader shader;
    fragmentOnly(shader, p.fragment);
    shader.begin();
    shader.setUniformTexture("picture", canvas.getTextureReference(), 0);
    // One texel step in 0-1 texture coordinates for the 100 x 80 canvas. The Invert program has no
    // such uniform, so there the call only logs the missing-name warning.
    shader.setUniform2f("texel", 1.0f / 100, 1.0f / 80);
    canvas.draw(200, 100);
    shader.end();
    // The canvas is shown at (200, 100), so this pixel is its row 20, well inside the red, and the
    // next one is row 39, the last red row.
    EXPECT_PIXEL_NEAR(250, 120, p.inBand.r, p.inBand.g, p.inBand.b, 1);
    EXPECT_PIXEL_NEAR(250, 139, p.atEdge.r, p.atEdge.g, p.atEdge.b, 1);
}

// Inverting red gives cyan at both points. The blur averages rows 38, 39 and 40 at the edge: two
// red and one green, so 2/3 of 255 is 170 and 1/3 is 85. Taking one row from each side makes the
// result the same whichever way up the texture is stored.
INSTANTIATE_TEST_SUITE_P(
    Shader, ShaderOnCanvas,
    ::testing::Values(
        PostProcess{"Invert",
                    "#version 120\nuniform sampler2D picture;\n"
                    "void main() { gl_FragColor = vec4(1.0 - texture2D(picture, gl_TexCoord[0].st).rgb, 1.0); }\n",
                    {0, 255, 255},
                    {0, 255, 255}},
        // Three rows averaged: the last red row takes a third of the green below.
        PostProcess{"VerticalBlur",
                    "#version 120\nuniform sampler2D picture; uniform vec2 texel;\n"
                    "void main() {\n"
                    "  vec2 at = gl_TexCoord[0].st;\n"
                    "  vec4 sum = texture2D(picture, at - vec2(0.0, texel.y)) + texture2D(picture, at)\n"
                    "           + texture2D(picture, at + vec2(0.0, texel.y));\n"
                    "  gl_FragColor = vec4(sum.rgb / 3.0, 1.0);\n"
                    "}\n",
                    {255, 0, 0},
                    {170, 85, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShaderTest, AttributesGoWithEachVertex) {
    ofShader shader;
    // The vertex stage hands the attribute to the fragment stage as a varying, so the window shows
    // its value interpolated across the quad as a grey level.
    ASSERT_TRUE(shader.setupShaderFromSource(GL_VERTEX_SHADER, "#version 120\nattribute float level; varying float v;\n"
                                                               "void main() { v = level; gl_Position = ftransform(); }\n"));
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER,
                                             "#version 120\nvarying float v; void main() { gl_FragColor = vec4(v); }\n"));
    ASSERT_TRUE(shader.linkProgram());
    // Location 0 is valid; GL reports -1 for a name that is not an active attribute.
    EXPECT_GE(shader.getAttributeLocation("level"), 0);
    shader.begin();
    glBegin(GL_QUADS);
    // In immediate mode an attribute keeps its value for each following vertex until it is set
    // again, as a colour does. The two left corners get 0 and the two right ones 1, which is why 1
    // is set once for two vertices.
    shader.setAttribute1f("level", 0.0f);
    glVertex2f(0, 0);
    shader.setAttribute1f("level", 1.0f);
    glVertex2f(200, 0);
    glVertex2f(200, 20);
    shader.setAttribute1f("level", 0.0f);
    glVertex2f(0, 20);
    glEnd();
    shader.end();
    // Over 200 pixels the level at column x is about x/200, so columns 10, 100 and 190 come to
    // roughly 13, 128 and 243. The limits leave room around these.
    const glintTest::Rgb left = glintTest::readPixel(10, 10);
    const glintTest::Rgb middle = glintTest::readPixel(100, 10);
    const glintTest::Rgb right = glintTest::readPixel(190, 10);
    EXPECT_LT(left.r, 40);
    EXPECT_NEAR(middle.r, 128, 20);
    EXPECT_GT(right.r, 200);
}

TEST_F(ShaderTest, ACompileErrorIsOneBlockWithTheDriversLinesNamingTheFile) {
    // Compiles to an error by an undeclared name and a stray word. The same text goes straight to
    // the driver and through load(), so the two logs can be compared line by line.
    const std::string broken = "#version 120\nvoid main() {\n  gl_FragColor = vec4(undeclared, 1.0);\n  oops\n}\n";
    const std::string driverLog = driverCompileLog(GL_FRAGMENT_SHADER, broken);
    const std::string dir = glintTest::makeTempDir();
    std::ofstream(dir + "/broken.frag") << broken;
    ofSetDataPathRoot(dir + "/");
    ofShader shader;
    // Starts as true, so that the false expected below can only have come from load().
    bool loaded = true;
    const std::string out = glintTest::capturedStdout([&] { loaded = shader.load("", "broken.frag"); });
    ofSetDataPathRoot("data/");
    glintTest::removeTree(dir);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(shader.isLoaded());
    EXPECT_EQ(shader.getProgram(), 0u);
    // One log entry: one level prefix, on the first line.
    EXPECT_EQ(out.rfind("OF_ERROR: ofShader - the fragment shader \"" + dir + "/broken.frag\" did not compile:\n", 0), 0u)
        << out;
    // The search starts at position 1 to skip the prefix that opens the message; another "OF_"
    // further on would mean a second log entry.
    EXPECT_EQ(out.find("OF_", 1), std::string::npos) << out;
    expectEveryLine(out, driverLog);

    // begin() on it is harmless and warns once.
    const std::string use = glintTest::capturedStdout([&] {
        // Two begin() calls, a uniform and an end() on a shader without a program add up to a
        // single line of output, and the rectangle is drawn white as if no shader were there.
        shader.begin();
        shader.begin();
        shader.setUniform1f("x", 1.0f);
        ofRect(0, 0, 10, 10);
        shader.end();
    });
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(std::count(use.begin(), use.end(), '\n'), 1) << use;
    EXPECT_PIXEL_NEAR(5, 5, 255, 255, 255, 0);
}

TEST_F(ShaderTest, ALinkErrorIsOneBlockWithTheLinkersLines) {
    ofShader shader;
    // The function is declared but has no body, which is legal for a single stage. The compile
    // therefore succeeds and the error appears only at linking.
    ASSERT_TRUE(shader.setupShaderFromSource(
        GL_FRAGMENT_SHADER, "#version 120\nvec4 shade();\nvoid main() { gl_FragColor = shade(); }\n"));
    bool linked = true;
    const std::string out = glintTest::capturedStdout([&] { linked = shader.linkProgram(); });
    EXPECT_FALSE(linked);
    EXPECT_FALSE(shader.isLoaded());
    // Searching backwards from position 0 can match only at the start, so the output has to begin
    // with this text; the four spaces at its end require an indented linker line next.
    EXPECT_EQ(out.rfind("OF_ERROR: ofShader - the program did not link:\n    ", 0), 0u) << out;
    EXPECT_EQ(out.find("OF_", 1), std::string::npos) << out;
    EXPECT_NE(out.find("shade"), std::string::npos) << "the linker names the missing function: " << out;
}

TEST_F(ShaderTest, RefusalsAreOneLine) {
    // One shader object goes through all the refusals in turn, so the last check also covers what
    // the failed calls leave behind in it.
    ofShader shader;
    const std::string missing = glintTest::capturedStdout([&] { EXPECT_FALSE(shader.load("nowhere.vert", "")); });
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;
    EXPECT_NE(missing.find("OF_ERROR: ofShader - can't read the vertex shader \""), std::string::npos) << missing;
    EXPECT_NE(missing.find("nowhere.vert\": there is no such file"), std::string::npos) << missing;
    const std::string folder = glintTest::capturedStdout([&] { EXPECT_FALSE(shader.load("", "/tmp")); });
    EXPECT_NE(folder.find("it is a folder"), std::string::npos) << folder;
    const std::string none = glintTest::capturedStdout([&] { EXPECT_FALSE(shader.load("", "")); });
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 1) << none;
    const std::string badType =
        glintTest::capturedStdout([&] { EXPECT_FALSE(shader.setupShaderFromSource(GL_TEXTURE_2D, "void main() {}")); });
    // The message gives the rejected value in hexadecimal; 0x0de1 is GL_TEXTURE_2D, a valid GL
    // constant but not a kind of shader.
    EXPECT_NE(badType.find("0x0de1 is not a shader type"), std::string::npos) << badType;
    // The failed stage keeps the next link from making a half program.
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }"));
    // The stage just added compiled, yet linking still has to return false and print something
    // about it, because an earlier stage was refused.
    EXPECT_FALSE(glintTest::capturedStdout([&] { EXPECT_FALSE(shader.linkProgram()); }).empty());
    EXPECT_FALSE(shader.isLoaded());
}

TEST_F(ShaderTest, EndBringsBackTheProgramInUseBefore) {
    ofShader red;
    ofShader green;
    fragmentOnly(red, "#version 120\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    fragmentOnly(green, "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    red.begin();
    EXPECT_EQ(currentProgram(), static_cast<GLint>(red.getProgram()));
    // Started while red is still in use, so the two pairs nest: ending green has to return to red,
    // and ending red to program 0.
    green.begin();
    ofRect(0, 0, 10, 10);
    // A uniform set on another program leaves the one in use alone.
    red.setUniform1f("nothing", 0.0f);
    EXPECT_EQ(currentProgram(), static_cast<GLint>(green.getProgram()));
    green.end();
    EXPECT_EQ(currentProgram(), static_cast<GLint>(red.getProgram()));
    ofRect(20, 0, 10, 10);
    red.end();
    EXPECT_EQ(currentProgram(), 0);
    ofRect(40, 0, 10, 10);
    // Each square shows which program was in use when it was drawn: green inside the inner pair,
    // red after it, and plain white once both have ended.
    EXPECT_PIXEL_NEAR(5, 5, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(25, 5, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(45, 5, 255, 255, 255, 0);
}

}  // namespace
