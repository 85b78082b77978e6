// A perspective camera for 3D scenes: where it stands, which way it looks
// and how wide it sees, as the projection and view matrices GL draws with,
// and the conversion between world points and window pixels.
#pragma once

#include "utils/ofMatrix4x4.h"
#include "utils/ofQuaternion.h"
#include "utils/ofTypes.h"

// The camera's world is y-up and right-handed: with no rotation the camera
// looks down its -z axis, x to the right and y up on screen, as 3D tools
// expect (the 2D screen drawing has y down instead). Defaults: at the
// origin, looking down -z, a vertical field of view of 60 degrees, near clip
// 1 and far clip 10000 units.
//
// Between begin() and end() everything drawn goes through the camera: the
// projection fits the current viewport (or the one given to begin) and the
// view replaces the modelview. end() puts both matrices, the matrix mode
// and the viewport back as begin() found them.
class ofCamera {
public:
    ofCamera() = default;
    virtual ~ofCamera() = default;

    // Moves the camera; a position that is not finite is refused with a warning.
    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& position);
    ofVec3f getPosition() const { return position; }
    // Turns the camera: the rotation from the default view (down -z, y up).
    // Its length does not matter; a zero or non-finite quaternion is refused
    // with a warning.
    void setOrientation(const ofQuaternion& orientation);
    ofQuaternion getOrientation() const { return orientation; }
    // Turns the camera to look at target, with up as near to the top of the
    // screen as it can be. When up lies along the line of sight the camera's
    // own up is kept instead (and when that does too, as for a camera turned
    // straight down from level, its old line of sight becomes up, as in a
    // nod); a target on the camera's position is refused with a warning.
    void lookAt(const ofVec3f& target, const ofVec3f& up = ofVec3f(0, 1, 0));
    // The camera's unit axes in the world: where it looks, its up and its right.
    ofVec3f getLookAtDir() const;
    ofVec3f getUpDir() const;
    ofVec3f getSideDir() const;

    // Vertical field of view in degrees, between 0 and 180 exclusive;
    // anything else is refused with a warning.
    void setFov(float degrees);
    float getFov() const { return fov; }
    // Distances of the near and far clipping planes: above 0 and near below
    // far; anything else is refused with a warning.
    void setNearClip(float distance);
    void setFarClip(float distance);
    float getNearClip() const { return nearClip; }
    float getFarClip() const { return farClip; }

    // Draws through this camera until end(), in the current viewport. A
    // second begin() before end() is refused with a warning.
    virtual void begin();
    // The same in the viewport of x, y, width, height window pixels (origin
    // at the top-left corner, as the mouse), which end() takes back.
    virtual void begin(float x, float y, float width, float height);
    // Puts back the matrices, matrix mode and viewport that begin() found.
    virtual void end();
    bool isActive() const { return active; }

    // The perspective for the current viewport's proportions (the window's
    // without a GL context; square for an empty one).
    ofMatrix4x4 getProjectionMatrix() const;
    // The view: world coordinates to the camera's (the inverse of its placement).
    ofMatrix4x4 getModelViewMatrix() const;
    // Projection times view: world coordinates to clip coordinates.
    ofMatrix4x4 getModelViewProjectionMatrix() const;

    // Where world lands in the window: x and y in window pixels (origin at the
    // top-left corner, as the mouse; the pixel is their integer parts) for
    // the current viewport, z the depth from 0 at the near plane to 1 at the
    // far plane (what the depth buffer holds). A point in the camera's plane
    // has no image: the result is then (NaN, NaN, NaN).
    ofVec3f worldToScreen(const ofVec3f& world) const;
    // The world point at window pixel position (x, y) and depth z (0 near, 1
    // far): the inverse of worldToScreen.
    ofVec3f screenToWorld(const ofVec3f& screen) const;

protected:
    // The viewport drawing goes to (GL's order: left, bottom, width, height):
    // the one begin() set while active, else GL's current one, else the window.
    void currentViewport(int viewport[4]) const;

    ofVec3f position;          // in the world
    ofQuaternion orientation;  // unit rotation from the default view
    float fov = 60.0f;         // vertical, degrees
    float nearClip = 1.0f;
    float farClip = 10000.0f;

private:
    void beginInViewport(const int* viewport);

    bool active = false;              // between begin() and end()
    bool ownViewport = false;         // begin() set a viewport that end() takes back
    int activeViewport[4] = {};       // the viewport while active
    int savedViewport[4] = {};        // what begin() found
    int savedMatrixMode = 0;
    float savedProjection[16] = {};
    float savedModelview[16] = {};
};
