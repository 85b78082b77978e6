// The camera's and the lights' arithmetic without a window: where lookAt
// turns the camera, the view and projection against the matrix makers, the
// easy camera's target and distance and its mouse handling by hand-made
// events, and every refused value with its warning.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using glintTest::capturedStdout;

// Every ordered comparison with NaN is false, so a check that only rejects values below or above a
// bound would let it through. Infinity passes a lower bound in the same way.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares each component on its own, so the tolerance is not a bound on the distance between the
// two points.
void expectVecNear(const ofVec3f& expected, const ofVec3f& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A tolerance of 0 demands equal elements, which the model-view-projection check below makes use
// of.
void expectMatrixNear(const ofMatrix4x4& expected, const ofMatrix4x4& actual, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected(r, c), actual(r, c), tolerance) << "(" << r << ", " << c << ")";
    }
}

// Checks the camera, which goes through a stored position and orientation, against the matrix
// built directly from eye, target and up. Both routes must give the same view.
TEST(Camera, LookAtGivesTheViewOfTheMatrixMaker) {
    struct Case {
        ofVec3f eye, target, up;
    };
    // The cases go from the unrotated view through oblique ones with a tilted up that is not of
    // unit length, to a pure roll and a half turn.
    const Case cases[] = {
        {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}},
        {{4, 3, 10}, {0.5f, -1, 2}, {0, 1, 0}},
        {{-6, -2, -9}, {0, 0, 0}, {0.3f, 1, 0.2f}},
        {{1, 2, 3}, {1, 2, 2}, {1, 0, 0}},  // looking down -z with x up: rolled a quarter turn
        {{0, 0, 0}, {0, 0, 5}, {0, 1, 0}},  // looking back along +z
    };
    for (const Case& c : cases) {
        ofCamera camera;
        camera.setPosition(c.eye);
        camera.lookAt(c.target, c.up);
        expectMatrixNear(ofMatrix4x4::newLookAtMatrix(c.eye, c.target, c.up), camera.getModelViewMatrix(), 1e-5f);
        expectVecNear((c.target - c.eye).normalized(), camera.getLookAtDir(), 1e-5f);
        // The orientation must stay a unit quaternion, or the view built from it would not be a
        // pure rotation.
        EXPECT_NEAR(camera.getOrientation().length(), 1.0f, 1e-6f);
    }
}

// When up is parallel to the line of sight their cross product is zero and gives no side
// direction, so the camera has to fall back on the up it already has.
TEST(Camera, LookingAlongItsUpKeepsTheCamerasOwnUp) {
    ofCamera camera;
    camera.setPosition(0, 10, 0);
    camera.lookAt(ofVec3f(0, 0, 0));  // straight down, the wished up along the line of sight
    expectVecNear(ofVec3f(0, -1, 0), camera.getLookAtDir(), 1e-6f);
    expectVecNear(ofVec3f(0, 0, -1), camera.getUpDir(), 1e-6f);  // it was looking down -z: a nod, up points there
    // Side is the look direction crossed with up: (0, -1, 0) x (0, 0, -1) = (1, 0, 0).
    expectVecNear(ofVec3f(1, 0, 0), camera.getSideDir(), 1e-6f);
    // This call depends on the state the first one left: up is -z now, and that is what has to
    // survive. The wished up, (0, -5, 0), is again parallel to the view, this time pointing the
    // opposite way.
    camera.lookAt(ofVec3f(0, 20, 0), ofVec3f(0, -5, 0));  // straight up: its own up (-z) stays
    expectVecNear(ofVec3f(0, 1, 0), camera.getLookAtDir(), 1e-6f);
    expectVecNear(ofVec3f(0, 0, -1), camera.getUpDir(), 1e-6f);
    // Up is unchanged but the look direction is reversed, so the side flips: (0, 1, 0) x (0, 0,
    // -1) = (-1, 0, 0).
    expectVecNear(ofVec3f(-1, 0, 0), camera.getSideDir(), 1e-6f);
}

// The aspect ratio has no window to come from here, so the expected matrix is made with an aspect
// of 1.
TEST(Camera, ProjectionWithoutAWindowIsSquare) {
    ofCamera camera;
    camera.setFov(72);
    camera.setNearClip(0.25f);
    camera.setFarClip(400);
    expectMatrixNear(ofMatrix4x4::newPerspectiveMatrix(72, 1, 0.25f, 400), camera.getProjectionMatrix(), 1e-6f);
    camera.setPosition(1, 2, 3);
    // The projection stands on the left of the product. The tolerance is 0, so the combined matrix
    // must equal this very multiplication.
    expectMatrixNear(camera.getProjectionMatrix() * camera.getModelViewMatrix(), camera.getModelViewProjectionMatrix(), 0);
}

TEST(Camera, RefusedValuesLeaveTheCameraAsItWasWithAWarning) {
    ofCamera camera;
    camera.setPosition(1, 2, 3);
    const ofQuaternion orientation(30, ofVec3f(1, 1, 0));
    camera.setOrientation(orientation);
    // The warnings are compared as one string, so the order of these calls is the order of the
    // expected lines: adding, removing or moving a call means the same change below.
    const std::string log = capturedStdout([&] {
        camera.setFov(0);
        camera.setFov(180);
        camera.setFov(kNaN);
        camera.setNearClip(0);
        camera.setNearClip(-1);
        // Equal to the far clip, which is refused as well: the bounds are exclusive. The same
        // holds for the far clip of 1 below, equal to the near clip.
        camera.setNearClip(10000);
        camera.setFarClip(1);
        camera.setFarClip(kInf);
        camera.setPosition(kNaN, 0, 0);
        // A zero quaternion has no length to divide by, so it cannot be normalized into a
        // rotation.
        camera.setOrientation(ofQuaternion(0, 0, 0, 0));
        camera.setOrientation(ofQuaternion(kNaN, 0, 0, 1));
        // This is the position set at the top, so there is no direction to look in.
        camera.lookAt(ofVec3f(1, 2, 3));
        camera.lookAt(ofVec3f(kInf, 0, 0));
        // Refused without a GL context, which leaves the camera inactive. That is why the end()
        // after it warns too.
        camera.begin();
        camera.end();
    });
    // A bad viewport does not end begin(): it warns, goes on with the current viewport and only
    // then meets the missing context, hence two warnings from one call.
    const std::string viewportLog = capturedStdout([&] { camera.begin(0, 0, kNaN, 1e30f); });
    EXPECT_EQ(viewportLog,
              "OF_WARNING: ofCamera::begin: the viewport 0, 0, nan x 1e+30 is not a rectangle; drawing in the current one\n"
              "OF_WARNING: ofCamera::begin: there is no GL context yet: draw through the camera once the window is open\n");
    const char* expected =
        "OF_WARNING: ofCamera::setFov: 0 degrees is not between 0 and 180; the field of view stays 60\n"
        "OF_WARNING: ofCamera::setFov: 180 degrees is not between 0 and 180; the field of view stays 60\n"
        "OF_WARNING: ofCamera::setFov: nan degrees is not between 0 and 180; the field of view stays 60\n"
        "OF_WARNING: ofCamera::setNearClip: 0 is not above 0 and below the far clip 10000; the near clip stays 1\n"
        "OF_WARNING: ofCamera::setNearClip: -1 is not above 0 and below the far clip 10000; the near clip stays 1\n"
        "OF_WARNING: ofCamera::setNearClip: 10000 is not above 0 and below the far clip 10000; the near clip stays 1\n"
        "OF_WARNING: ofCamera::setFarClip: 1 is not finite and beyond the near clip 1; the far clip stays 10000\n"
        "OF_WARNING: ofCamera::setFarClip: inf is not finite and beyond the near clip 1; the far clip stays 10000\n"
        "OF_WARNING: ofCamera::setPosition: the position is not a finite point; the camera stays where it is\n"
        "OF_WARNING: ofCamera::setOrientation: not a rotation (zero or not finite); the camera keeps its orientation\n"
        "OF_WARNING: ofCamera::setOrientation: not a rotation (zero or not finite); the camera keeps its orientation\n"
        "OF_WARNING: ofCamera::lookAt: the target is the camera's position or not a finite point; the camera keeps its orientation\n"
        "OF_WARNING: ofCamera::lookAt: the target is the camera's position or not a finite point; the camera keeps its orientation\n"
        "OF_WARNING: ofCamera::begin: there is no GL context yet: draw through the camera once the window is open\n"
        "OF_WARNING: ofCamera::end: the camera is not drawing; call begin() first\n";
    EXPECT_EQ(log, expected);
    // The clips and the field of view were never set successfully, so these are the starting
    // values.
    EXPECT_EQ(camera.getFov(), 60);
    EXPECT_EQ(camera.getNearClip(), 1);
    EXPECT_EQ(camera.getFarClip(), 10000);
    EXPECT_EQ(camera.getPosition(), ofVec3f(1, 2, 3));
    // The setter keeps the normalized form of what it is given, so the comparison is with that and
    // not with the quaternion passed in.
    EXPECT_EQ(camera.getOrientation(), orientation.normalized());
    EXPECT_FALSE(camera.isActive());
}

TEST(EasyCam, TargetAndDistance) {
    ofEasyCam camera;
    EXPECT_EQ(camera.getTarget(), ofVec3f(0, 0, 0));
    // The camera starts at its target, so there is no line between them to move along. The first
    // setDistance() backs it off along +z, against its view down -z.
    EXPECT_EQ(camera.getDistance(), 0);
    camera.setDistance(50);
    expectVecNear(ofVec3f(0, 0, 50), camera.getPosition(), 1e-5f);
    // The camera stays and turns to the new target.
    camera.setTarget(ofVec3f(30, 0, 10));
    expectVecNear(ofVec3f(0, 0, 50), camera.getPosition(), 1e-5f);
    // From (0, 0, 50) to (30, 0, 10) is (30, 0, -40), whose length is 50: the distance comes out
    // the same as before although the target has moved.
    expectVecNear(ofVec3f(30, 0, -40).normalized(), camera.getLookAtDir(), 1e-5f);
    EXPECT_NEAR(camera.getDistance(), 50, 1e-4f);
    camera.setDistance(10);
    // The camera slides along its line of sight while the target stays: (30, 0, 10) - (0.6, 0,
    // -0.8) * 10 = (24, 0, 18).
    expectVecNear(ofVec3f(30, 0, 10) - ofVec3f(30, 0, -40).normalized() * 10, camera.getPosition(), 1e-4f);
    const std::string log = capturedStdout([&] {
        camera.setDistance(0);
        camera.setDistance(kInf);
        camera.setTarget(ofVec3f(kNaN, 1, 1));
    });
    EXPECT_EQ(log,
              "OF_WARNING: ofEasyCam::setDistance: 0 is not a finite distance above 0; the distance stays 10\n"
              "OF_WARNING: ofEasyCam::setDistance: inf is not a finite distance above 0; the distance stays 10\n"
              "OF_WARNING: ofEasyCam::setTarget: the target is not a finite point; the target stays\n");
    EXPECT_EQ(camera.getTarget(), ofVec3f(30, 0, 10));
}

// Mouse reports as the frame notifies them.
void press(int x, int y, int button) {
    // Goes through the global event, so every camera listening at that moment reacts, and no
    // window is needed.
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.button = button;
    ofNotifyEvent(ofEvents.mousePressed, args);
}

void release(int x, int y, int button) {
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.button = button;
    ofNotifyEvent(ofEvents.mouseReleased, args);
}

// One camera goes through the whole test, so each distance below starts from the one before it.
TEST(EasyCam, WheelZoomsWithinTheClipsAndDoubleClickResets) {
    ofEasyCam camera;
    camera.setDistance(100);
    press(5, 5, 3);  // wheel up: nearer
    release(5, 5, 3);
    // A step nearer multiplies the distance by 0.9 and a step back divides by it: 100 to 90 and to
    // 100 again.
    EXPECT_NEAR(camera.getDistance(), 90, 1e-3f);
    press(5, 5, 4);  // wheel down: back
    release(5, 5, 4);
    EXPECT_NEAR(camera.getDistance(), 100, 1e-3f);
    // The wheel acts on the press alone, so no releases are needed. Without a limit, 100 steps
    // would bring the distance to 100 * 0.9^100, about 0.003.
    for (int i = 0; i < 100; ++i) press(5, 5, 3);
    EXPECT_NEAR(camera.getDistance(), camera.getNearClip(), 1e-4f);  // stops at the near clip
    for (int i = 0; i < 200; ++i) press(5, 5, 4);
    // The tolerance is wider because a float near 10000 has a spacing of about 0.001.
    EXPECT_NEAR(camera.getDistance(), camera.getFarClip(), 1e-1f);  // and at the far clip

    // A double-click goes back to where the sketch put it.
    press(10, 10, 0);
    release(10, 10, 0);
    // One pixel away from the first press, which still counts as the same place for a
    // double-click.
    press(11, 10, 0);
    release(11, 10, 0);
    // 100 is what setDistance() was given. The wheel's changes do not move the place a reset
    // returns to.
    EXPECT_NEAR(camera.getDistance(), 100, 1e-3f);
    expectVecNear(ofVec3f(0, 0, 100), camera.getPosition(), 1e-3f);

    // The sketch moves it; the mouse zooms; reset() comes back to the sketch's place.
    camera.setDistance(40);
    press(5, 5, 4);
    // Stepping back divides by 0.9, so 40 becomes about 44.4.
    EXPECT_NEAR(camera.getDistance(), 40 / 0.9f, 1e-3f);
    camera.reset();
    // The later setDistance(40) has replaced 100 as the place to come back to.
    EXPECT_NEAR(camera.getDistance(), 40, 1e-4f);

    // Without mouse input nothing moves.
    camera.disableMouseInput();
    press(5, 5, 3);
    EXPECT_NEAR(camera.getDistance(), 40, 1e-4f);
    camera.enableMouseInput();
    press(5, 5, 3);
    // One step from 40 gives 36. Had the press made while input was off been kept, this would be
    // 32.4.
    EXPECT_NEAR(camera.getDistance(), 36, 1e-4f);
    // A copy listens too, on its own.
    ofEasyCam copy = camera;
    // The copy starts at 36 and this one press reaches both cameras: 36 / 0.9 = 40 each. A copy
    // whose listener still acted on the original would leave itself at 36 and step the original
    // twice.
    press(5, 5, 4);
    EXPECT_NEAR(copy.getDistance(), 40, 1e-4f);
    EXPECT_NEAR(camera.getDistance(), 40, 1e-4f);
}

TEST(LightAndMaterial, RefusedValuesAndNoWindow) {
    ofLight light;
    ofMaterial material;
    // As with the camera, the expected text follows the order of these calls.
    const std::string log = capturedStdout([&] {
        light.setSpotlightCutOff(91);
        light.setSpotConcentration(-1);
        // Light is divided by constant + linear * d + quadratic * d * d, so three zeros would mean
        // dividing by zero.
        light.setAttenuation(0, 0, 0);
        light.setAttenuation(1, kNaN, 0);
        light.setPosition(ofVec3f(kInf, 0, 0));
        light.setOrientation(ofQuaternion(0, 0, 0, 0));
        // The position refused above left the light at the origin, so this target is the light's
        // own position.
        light.lookAt(ofVec3f(0, 0, 0));
        light.enable();
        material.setShininess(129);
        material.begin();
        // begin() was refused for want of a context, so there is nothing for end() to close.
        material.end();
    });
    EXPECT_EQ(log,
              "OF_WARNING: ofLight::setSpotlightCutOff: 91 degrees is not between 0 and 90; the cutoff stays 45\n"
              "OF_WARNING: ofLight::setSpotConcentration: -1 is not between 0 and 128; the concentration stays 0\n"
              "OF_WARNING: ofLight::setAttenuation: 0, 0, 0 are not finite factors of 0 or more, not all 0; the attenuation stays\n"
              "OF_WARNING: ofLight::setAttenuation: 1, nan, 0 are not finite factors of 0 or more, not all 0; the attenuation stays\n"
              "OF_WARNING: ofLight::setPosition: the position is not a finite point; the light stays where it is\n"
              "OF_WARNING: ofLight::setOrientation: not a rotation (zero or not finite); the light keeps its orientation\n"
              "OF_WARNING: ofLight::lookAt: the target is the light's position or not a finite point; the light keeps its orientation\n"
              "OF_WARNING: ofLight::enable: there is no GL context yet: enable lights once the window is open\n"
              "OF_WARNING: ofMaterial::setShininess: 129 is not between 0 and 128; the shininess stays 0\n"
              "OF_WARNING: ofMaterial::begin: there is no GL context yet: use materials once the window is open\n"
              "OF_WARNING: ofMaterial::end: the material is not in use; call begin() first\n");
    EXPECT_FALSE(light.getIsEnabled());
    EXPECT_EQ(light.getSpotlightCutOff(), 45);
    EXPECT_EQ(light.getAttenuationConstant(), 1);
    light.setSpotlight(20, 5);
    light.setPosition(0, 0, 5);
    // A light looks down -z until it is turned, so a target further along +z needs the full half
    // turn.
    light.lookAt(ofVec3f(0, 0, 10));  // turned half a circle
    expectVecNear(ofVec3f(0, 0, 1), light.getLookAtDir(), 1e-6f);
    EXPECT_TRUE(light.getIsSpotlight());
    EXPECT_EQ(light.getSpotConcentration(), 5);
}

}  // namespace
