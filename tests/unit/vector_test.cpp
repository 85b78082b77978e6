// Arithmetic of the point and vector types: operators with vectors and
// scalars, lengths, normalising, dot and cross products, 3D rotation.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

namespace {

// Two 2D vectors stay 2D; mixed with a 3D point the result is 3D.
static_assert(std::is_same_v<decltype(ofxVec2f() + ofxVec2f()), ofxVec2f>);
// These checks run at compile time: a wrong result type stops the build and no test needs to run.
static_assert(std::is_same_v<decltype(ofxVec2f() * 2.0f), ofxVec2f>);
// A scalar on the left can't be served by a member of the vector, so this form is checked
// separately.
static_assert(std::is_same_v<decltype(2.0f * ofxVec2f()), ofxVec2f>);
static_assert(std::is_same_v<decltype(ofxVec2f() + ofPoint()), ofPoint>);
static_assert(std::is_same_v<decltype(ofxVec2f().normalized()), ofxVec2f>);
// Both names must be one type, since expectVec takes an ofPoint and is handed ofVec3f results.
static_assert(std::is_same_v<ofVec3f, ofPoint>);

// 2D vectors are passed here too and convert to a point with z 0, which is why their checks expect
// 0 as the third component.
void expectVec(const ofPoint& v, float x, float y, float z, const std::string& what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

TEST(VectorTest, OperatorsWorkComponentByComponent) {
    const ofVec3f a(1, 2, 3);
    const ofVec3f b(4, -6, 0.5f);
    // The compound forms work on a copy, because a is const, and compare what the operator
    // returns. The cross product is spelled out by its terms: 1 + 18 = 19, 12 - 0.5 = 11.5 and -6
    // - 8 = -14.
    const struct {
        const char* what;
        ofVec3f result;
        float x, y, z;
    } cases[] = {
        {"a + b", a + b, 5, -4, 3.5f},
        {"a - b", a - b, -3, 8, 2.5f},
        {"a * b", a * b, 4, -12, 1.5f},
        {"a / b", a / b, 0.25f, -1.0f / 3.0f, 6},
        {"a + 1", a + 1.0f, 2, 3, 4},
        {"a - 1", a - 1.0f, 0, 1, 2},
        {"a * 2", a * 2.0f, 2, 4, 6},
        {"2 * a", 2.0f * a, 2, 4, 6},
        {"a / 2", a / 2.0f, 0.5f, 1, 1.5f},
        {"-a", -a, -1, -2, -3},
        {"a += b", ofVec3f(a) += b, 5, -4, 3.5f},
        {"a -= b", ofVec3f(a) -= b, -3, 8, 2.5f},
        {"a *= 3", ofVec3f(a) *= 3.0f, 3, 6, 9},
        {"a /= 4", ofVec3f(a) /= 4.0f, 0.25f, 0.5f, 0.75f},
        {"a cross b", a.cross(b), 2 * 0.5f - 3 * -6, 3 * 4 - 1 * 0.5f, 1 * -6 - 2 * 4},
    };
    for (const auto& c : cases) expectVec(c.result, c.x, c.y, c.z, c.what);
    EXPECT_FLOAT_EQ(a.dot(b), 4 - 12 + 1.5f);
    // The earlier operators must have left their operand as it was.
    EXPECT_TRUE(a == ofVec3f(1, 2, 3));
    EXPECT_TRUE(a != b);

    ofxVec2f v(3, 4);
    v += ofxVec2f(1, 1);
    v *= 0.5f;
    // v is (4, 5) halved, so (2, 2.5). Taking off 0.5 gives (1.5, 2), halving gives (0.75, 1), and
    // adding 1 gives (1.75, 2).
    const ofxVec2f w = (v - ofxVec2f(0.5f, 0.5f)) / 2.0f + 1.0f;
    expectVec(v, 2, 2.5f, 0, "2D compound");
    expectVec(w, 1.75f, 2, 0, "2D chain");
    expectVec(-w, -1.75f, -2, 0, "2D negation");
    expectVec(ofxVec2f(1, 2) + ofPoint(0, 0, 7), 1, 2, 7, "2D + 3D");
}

TEST(VectorTest, LengthsAndNormalising) {
    // Chosen for whole results: 4 + 9 + 36 = 49, and the difference to (2, 1, 9) is (0, -4, -3),
    // of length 5.
    const ofVec3f v(2, -3, 6);
    EXPECT_FLOAT_EQ(v.length(), 7);
    EXPECT_FLOAT_EQ(v.lengthSquared(), 49);
    EXPECT_FLOAT_EQ(v.distance(ofVec3f(2, 1, 9)), 5);
    EXPECT_FLOAT_EQ(v.distanceSquared(ofVec3f(2, 1, 9)), 25);
    expectVec(v.normalized(), 2.0f / 7, -3.0f / 7, 6.0f / 7, "normalized");
    ofVec3f n(v);
    // normalize() changes the vector in place and returns the vector itself, while normalized()
    // above left v alone.
    EXPECT_EQ(&n.normalize(), &n);
    EXPECT_FLOAT_EQ(n.length(), 1);
    EXPECT_FLOAT_EQ(ofxVec2f(3, 4).length(), 5);
    expectVec(ofxVec2f(3, 4).normalized(), 0.6f, 0.8f, 0, "2D normalized");
    // Components far beyond the float square root still give a length.
    EXPECT_FLOAT_EQ(ofVec3f(3e30f, 4e30f, 0).length(), 5e30f);
    expectVec(ofVec3f(3e30f, 4e30f, 0).normalized(), 0.6f, 0.8f, 0, "huge normalized");

    // The zero vector has no direction: it stays zero, quietly.
    const std::string out = glintTest::capturedStdout([] {
        expectVec(ofVec3f().normalized(), 0, 0, 0, "zero normalized");
        expectVec(ofxVec2f().normalize(), 0, 0, 0, "2D zero normalized");
        const ofVec4f z = ofVec4f().normalized();
        EXPECT_EQ(z, ofVec4f());
    });
    EXPECT_EQ(out, "");
}

TEST(VectorTest, RotateTurnsLikeGlRotate) {
    // Angles are in degrees, and a positive quarter turn about z takes x to y. The axis need not
    // have unit length: (0, 0, 2) turns exactly as far as (0, 0, 1).
    const struct {
        float angle;
        ofVec3f axis, v, expected;
    } cases[] = {
        {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {120, {5, 5, 5}, {1, 0, 0}, {0, 1, 0}},  // a third of a turn about the diagonal, any axis length
        {-90, {0, 0, 2}, {0, 3, 0}, {3, 0, 0}},
    };
    for (const auto& c : cases) {
        ofVec3f v = c.v;
        v.rotate(c.angle, c.axis);
        // An absolute tolerance, because the cosine of 90 degrees doesn't come out as exactly 0
        // and a relative comparison with 0 would fail.
        EXPECT_NEAR(v.x, c.expected.x, 1e-6) << c.angle;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6) << c.angle;
        EXPECT_NEAR(v.z, c.expected.z, 1e-6) << c.angle;
    }

    ofVec3f v(1, 2, 3);
    const std::string out = glintTest::capturedStdout([&] {
        // A zero axis and an angle that isn't a number both leave the vector as it was. Had NAN
        // been applied, its components would be NAN from then on.
        v.rotate(45, 0, 0, 0);
        v.rotate(NAN, 0, 0, 1);
    });
    expectVec(v, 1, 2, 3, "degenerate rotations");
    EXPECT_EQ(out,
              "OF_WARNING: ofVec3f::rotate - zero rotation axis (0, 0, 0), no rotation\n"
              "OF_WARNING: ofVec3f::rotate - the angle nan is not a finite number, no rotation\n");
}

TEST(VectorTest, Vec4fArithmetic) {
    const ofVec4f a(1, 2, 3, 4);
    const ofVec4f b(ofVec3f(1, 1, 1), 2);
    // Exact comparison works here because the operands and results are small values that a float
    // holds without rounding.
    EXPECT_EQ(a + b, ofVec4f(2, 3, 4, 6));
    EXPECT_EQ(a - b, ofVec4f(0, 1, 2, 2));
    EXPECT_EQ(a * b, ofVec4f(1, 2, 3, 8));
    EXPECT_EQ(a / b, ofVec4f(1, 2, 3, 2));
    EXPECT_EQ(a * 2.0f, ofVec4f(2, 4, 6, 8));
    EXPECT_EQ(0.5f * a, ofVec4f(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(-a, ofVec4f(-1, -2, -3, -4));
    EXPECT_FLOAT_EQ(a.dot(b), 1 + 2 + 3 + 8);
    EXPECT_FLOAT_EQ(ofVec4f(1, 1, 1, 1).length(), 2);
    // The fourth component counts like the others, in the length as well as here; there is no
    // division by w.
    EXPECT_EQ(ofVec4f(0, 0, 0, 3).normalized(), ofVec4f(0, 0, 0, 1));
    expectVec(a.xyz(), 1, 2, 3, "xyz");
}

}  // namespace
