// The shared value types: defaults, copies and the 2D vector's rotation.
#include "glint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TypesTest, DefaultsAndCopies) {
    const ofPoint p;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    const ofColor c;
    EXPECT_EQ(c.r, 255.0f);
    EXPECT_EQ(c.g, 255.0f);
    EXPECT_EQ(c.b, 255.0f);
    EXPECT_EQ(c.a, 255.0f);
    ofxVec2f v(3.0f, -4.0f);
    const ofxVec2f copy = v;
    v.x = 9.0f;
    EXPECT_EQ(copy.x, 3.0f);
    EXPECT_EQ(copy.y, -4.0f);
    EXPECT_EQ(copy.z, 0.0f);
}

TEST(TypesTest, RotateTurnsClockwiseOnScreenForPositiveAngles) {
    const struct {
        float x, y, angle, expectedX, expectedY;
    } cases[] = {
        // Right turns to down (y grows downward): clockwise on screen.
        {1, 0, 90, 0, 1},
        {1, 0, -90, 0, -1},
        {0, 1, 90, -1, 0},
        {3, 4, 180, -3, -4},
        {2, 0, 45, std::sqrt(2.0f), std::sqrt(2.0f)},
        {5, 7, 360, 5, 7},
        {5, 7, 0, 5, 7},
    };
    for (const auto& c : cases) {
        ofxVec2f v(c.x, c.y);
        v.rotate(c.angle);
        EXPECT_NEAR(v.x, c.expectedX, 1e-5f) << "(" << c.x << ", " << c.y << ") by " << c.angle;
        EXPECT_NEAR(v.y, c.expectedY, 1e-5f) << "(" << c.x << ", " << c.y << ") by " << c.angle;
        EXPECT_EQ(v.z, 0.0f);
    }
}

TEST(TypesTest, RotateRoundsTheAngleToSingleBeforeTheCosine) {
    // 90 degrees in single precision is 1.57079637..., a little past pi/2,
    // whose cosine is -4.371139e-8; an angle kept in double would leave
    // only about 6e-17.
    ofxVec2f v(1.0f, 0.0f);
    v.rotate(90.0f);
    EXPECT_NEAR(v.x, -4.371139e-8f, 1e-13f);
    EXPECT_EQ(v.y, 1.0f);
}

TEST(TypesTest, RotateReturnsTheVectorForChaining) {
    ofxVec2f v(1.0f, 0.0f);
    ofxVec2f& same = v.rotate(30.0f).rotate(60.0f);
    EXPECT_EQ(&same, &v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

}  // namespace
