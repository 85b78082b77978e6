// The bridge between the matrix types and GL's matrix stack: every matrix
// constructor against the GL call it stands for, read back with
// glGetFloatv; the multiplication order against matrices applied one after
// another; and a point drawn through the matrices where transformPoint says.
#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// GL writes the sixteen floats column by column, and the array goes to ofMatrix4x4 in that same
// order. The constructor has to read it that way, or a translation would turn up in the bottom row
// instead of the last column.
ofMatrix4x4 glMatrix(GLenum query) {
    float m[16];
    glGetFloatv(query, m);
    return ofMatrix4x4(m);
}

// The tolerance is absolute and applies to each element. EXPECT rather than ASSERT lets one run
// report every element that is off, which helps tell a transpose from a sign error.
void expectMatrixNear(const ofMatrix4x4& ours, const ofMatrix4x4& gl, float tolerance, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(ours(r, c), gl(r, c), tolerance) << what << " at row " << r << ", column " << c;
        }
    }
}

// Leaves both GL matrices as it found them.
class MatrixBridge : public ::testing::Test {
protected:
    // Tests start in modelview mode with copies of the caller's matrices on top, so they may
    // overwrite both freely.
    void SetUp() override {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    // glPopMatrix works on whichever stack is current, and a test may end in projection mode, so
    // each pop names its mode first.
    void TearDown() override {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        // GL holds an error until it is asked for, so this one check catches a bad call anywhere
        // in the test, the pops included.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(MatrixBridge, EveryConstructorMatchesTheGlCallItStandsFor) {
    struct Case {
        const char* name;
        int which;                  // the GL matrix the call goes to
        // Stored rather than run while the table is built, because it multiplies onto the current
        // matrix and needs the mode and identity set up by the loop.
        std::function<void()> gl;   // GL's own call
        ofMatrix4x4 ours;
    };
    // Several axes and one up vector are deliberately not of unit length: GL normalises them, so
    // the constructors must too. In the window-pixel ortho, bottom 768 and top 0 make the y scale
    // 2 / (0 - 768) and the y offset 1, so y = 0 maps to +1, the top edge.
    const std::vector<Case> cases = {
        {"translate", OF_MATRIX_MODELVIEW, [] { glTranslatef(3, -4.5f, 7); },
         ofMatrix4x4::newTranslationMatrix(3, -4.5f, 7)},
        {"scale", OF_MATRIX_MODELVIEW, [] { glScalef(2, -0.5f, 3); }, ofMatrix4x4::newScaleMatrix(2, -0.5f, 3)},
        {"rotate about z", OF_MATRIX_MODELVIEW, [] { glRotatef(30, 0, 0, 1); },
         ofMatrix4x4::newRotationMatrix(30, 0, 0, 1)},
        {"rotate about a slanted axis", OF_MATRIX_MODELVIEW, [] { glRotatef(77.5f, 1, 2, 3); },
         ofMatrix4x4::newRotationMatrix(77.5f, 1, 2, 3)},
        {"rotate backwards about a long axis", OF_MATRIX_MODELVIEW, [] { glRotatef(-200, 0, -4, 2); },
         ofMatrix4x4::newRotationMatrix(-200, ofVec3f(0, -4, 2))},
        {"rotate from a quaternion", OF_MATRIX_MODELVIEW, [] { glRotatef(123, -1, 0.5f, 2); },
         ofMatrix4x4::newRotationMatrix(ofQuaternion(123, ofVec3f(-1, 0.5f, 2)))},
        {"look at", OF_MATRIX_MODELVIEW, [] { gluLookAt(4, 3, 10, 0, 1, 0, 0, 1, 0); },
         ofMatrix4x4::newLookAtMatrix({4, 3, 10}, {0, 1, 0}, {0, 1, 0})},
        {"look at, tilted up", OF_MATRIX_MODELVIEW, [] { gluLookAt(-2, 5, -1, 1, 0, 2, 0.3, 0.2, 1); },
         ofMatrix4x4::newLookAtMatrix({-2, 5, -1}, {1, 0, 2}, {0.3f, 0.2f, 1})},
        {"perspective", OF_MATRIX_PROJECTION, [] { gluPerspective(60, 4.0 / 3.0, 0.1, 100); },
         ofMatrix4x4::newPerspectiveMatrix(60, 4.0f / 3.0f, 0.1f, 100)},
        {"narrow perspective", OF_MATRIX_PROJECTION, [] { gluPerspective(30, 1, 1, 1000); },
         ofMatrix4x4::newPerspectiveMatrix(30, 1, 1, 1000)},
        {"ortho, window pixels", OF_MATRIX_PROJECTION, [] { glOrtho(0, 1024, 768, 0, -1, 1); },
         ofMatrix4x4::newOrthoMatrix(0, 1024, 768, 0, -1, 1)},
        {"ortho box", OF_MATRIX_PROJECTION, [] { glOrtho(-2, 3, -1, 4, 0.5, 20); },
         ofMatrix4x4::newOrthoMatrix(-2, 3, -1, 4, 0.5f, 20)},
    };
    for (const Case& c : cases) {
        // The GL calls act on the current mode while the query names its matrix, so the two must
        // agree or the read-back shows an untouched matrix.
        glMatrixMode(c.which == OF_MATRIX_PROJECTION ? GL_PROJECTION : GL_MODELVIEW);
        const GLenum query = c.which == OF_MATRIX_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX;
        glLoadIdentity();
        c.gl();
        // Floats between 8 and 16 lie about 9.5e-7 apart, so with a tolerance of 1e-6 the first
        // look-at's z offset, about -11.1, may differ by a single step.
        const ofMatrix4x4 fromGl = glMatrix(query);
        // The matrix on its own, and multiplied onto the stack through the bridge.
        expectMatrixNear(c.ours, fromGl, 1e-6f, c.name);
        glLoadIdentity();
        ofMultMatrix(c.ours);
        expectMatrixNear(ofGetCurrentMatrix(c.which), fromGl, 1e-6f, std::string(c.name) + " through ofMultMatrix");
        // The stack already holds roughly c.ours here. Loading a different matrix first means a
        // load that did nothing, or one that multiplied, would fail the comparison.
        ofLoadMatrix(ofMatrix4x4::newScaleMatrix(9, 9, 9));
        ofLoadMatrix(c.ours);
        EXPECT_EQ(ofGetCurrentMatrix(c.which), c.ours) << c.name << " through ofLoadMatrix";
    }
}

TEST_F(MatrixBridge, ProductInTheDocumentedOrderEqualsApplyingOneAfterAnother) {
    const ofMatrix4x4 base = ofMatrix4x4::newLookAtMatrix({1, 2, 8}, {0, 0, 0}, {0, 1, 0});
    const ofMatrix4x4 t = ofMatrix4x4::newTranslationMatrix(5, -1, 2);
    const ofMatrix4x4 r = ofMatrix4x4::newRotationMatrix(40, 1, 1, 0);
    const ofMatrix4x4 s = ofMatrix4x4::newScaleMatrix(1, 2, 0.5f);
    glMatrixMode(GL_MODELVIEW);

    // With the bridge, matrix by matrix.
    ofLoadMatrix(base);
    // Each call multiplies on the right, so the last one, s, reaches a vertex first. Order
    // matters: t * s keeps the offset (5, -1, 2), while s * t would make it (5, -2, 1).
    ofMultMatrix(t);
    ofMultMatrix(r);
    ofMultMatrix(s);
    const ofMatrix4x4 oneAfterAnother = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
    // With GL's own calls.
    ofLoadMatrix(base);
    glTranslatef(5, -1, 2);
    glRotatef(40, 1, 1, 0);
    glScalef(1, 2, 0.5f);
    const ofMatrix4x4 glCalls = glMatrix(GL_MODELVIEW_MATRIX);
    // One product.
    ofLoadMatrix(base * t * r * s);
    const ofMatrix4x4 product = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);

    // Rounding builds up over three multiplications, hence a wider tolerance than for a single
    // matrix.
    expectMatrixNear(product, oneAfterAnother, 1e-5f, "product vs one after another");
    expectMatrixNear(product, glCalls, 1e-5f, "product vs GL calls");

    // Quaternions: ofRotate(a) then ofRotate(b) is ofRotate(a * b), and each is glRotatef.
    const ofQuaternion a(50, ofVec3f(0, 1, 0));
    const ofQuaternion b(-20, ofVec3f(1, 0, 1));
    glLoadIdentity();
    ofRotate(a);
    ofRotate(b);
    const ofMatrix4x4 twoTurns = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
    glLoadIdentity();
    // As with matrices, the right-hand factor b turns a point first.
    ofRotate(a * b);
    expectMatrixNear(ofGetCurrentMatrix(OF_MATRIX_MODELVIEW), twoTurns, 1e-6f, "ofRotate(a * b)");
    glLoadIdentity();
    glRotatef(50, 0, 1, 0);
    glRotatef(-20, 1, 0, 1);
    expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), twoTurns, 1e-6f, "glRotatef twice");
}

TEST_F(MatrixBridge, PointsLandWhereTransformPointSays) {
    const ofMatrix4x4 projection = ofMatrix4x4::newPerspectiveMatrix(50, 1024.0f / 768.0f, 0.5f, 50);
    const ofMatrix4x4 view = ofMatrix4x4::newLookAtMatrix({2, 3, 9}, {0, 0, 0}, {0, 1, 0});
    // Points are moved first and then turned, so the offset itself swings around the origin.
    const ofMatrix4x4 model = ofMatrix4x4::newRotationMatrix(ofQuaternion(35, ofVec3f(1, 2, 0))) *
                              ofMatrix4x4::newTranslationMatrix(1, -0.5f, 0.25f);
    const ofMatrix4x4 all = projection * view * model;
    const ofVec3f points[] = {{0, 0, 0}, {1.5f, 1, -1}, {-2, 0.5f, 1}, {0.5f, -2, 2}};
    glintTest::clearWindow(0, 0, 0);
    glViewport(0, 0, 1024, 768);
    // Projection goes on its own stack and view * model on the other; GL applies modelview and
    // then projection, which matches the single product in all.
    glMatrixMode(GL_PROJECTION);
    ofLoadMatrix(projection);
    glMatrixMode(GL_MODELVIEW);
    ofLoadMatrix(view);
    ofMultMatrix(model);
    glPointSize(5);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (const ofVec3f& p : points) glVertex3f(p.x, p.y, p.z);
    glEnd();
    // TearDown restores only the matrices, so the point size is put back here.
    glPointSize(1);
    for (const ofVec3f& p : points) {
        const ofVec3f ndc = all.transformPoint(p);
        // Keeps the probes inside the window: x = 0.9 gives column 972, and y = 0.9 gives row 38,
        // leaving room for the pixels 5 to the right and 5 above.
        ASSERT_LT(std::fabs(ndc.x), 0.9f);
        ASSERT_LT(std::fabs(ndc.y), 0.9f);
        // Window pixels, origin top-left.
        const int x = static_cast<int>((ndc.x + 1) * 0.5f * 1024);
        // Normalised y points up while rows count down, hence 1 - y: 0.5 gives row 192.
        const int y = static_cast<int>((1 - ndc.y) * 0.5f * 768);
        EXPECT_PIXEL_NEAR(x, y, 255, 255, 255, 0);
        // A 5-pixel point reaches about 2 pixels from its centre, so 5 away must still be
        // background. This pins the position, and new points must not land on each other's probes.
        EXPECT_PIXEL_NEAR(x + 5, y, 0, 0, 0, 0);
        EXPECT_PIXEL_NEAR(x, y - 5, 0, 0, 0, 0);
    }
}

TEST_F(MatrixBridge, UnknownMatrixGivesTheIdentityWithAWarning) {
    glMatrixMode(GL_MODELVIEW);
    ofLoadMatrix(ofMatrix4x4::newTranslationMatrix(1, 2, 3));
    // Starts as something other than the identity, so the check below passes only if the call
    // really returned one.
    ofMatrix4x4 m = ofMatrix4x4::newScaleMatrix(2, 2, 2);
    const std::string out = glintTest::capturedStdout([&] { m = ofGetCurrentMatrix(7); });
    EXPECT_EQ(m, ofMatrix4x4());
    EXPECT_EQ(out, "OF_WARNING: ofGetCurrentMatrix - unknown matrix 7, using the identity\n");
    // A zero quaternion turns nothing.
    const std::string zero = glintTest::capturedStdout([] { ofRotate(ofQuaternion(0, 0, 0, 0)); });
    // The translation loaded at the start must survive, showing that the zero quaternion
    // multiplied by the identity and did not reset the stack.
    EXPECT_EQ(ofGetCurrentMatrix(OF_MATRIX_MODELVIEW), ofMatrix4x4::newTranslationMatrix(1, 2, 3));
    EXPECT_EQ(zero, "OF_WARNING: ofMatrix4x4::makeRotationMatrix - zero quaternion, using the identity\n");
}

}  // namespace
