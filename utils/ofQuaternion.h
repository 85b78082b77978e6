// Quaternions for rotations in 3D: from an angle and an axis, between two
// directions or from Euler angles; composition, inversion, interpolation and
// turning vectors.
#pragma once

#include "utils/ofTypes.h"

// A quaternion x i + y j + z k + w; the identity (no rotation) by default.
// Angles are in degrees. Composition: a * b turns by b first, then by a,
// the same order as the matrices (ofMatrix4x4(a * b) == ofMatrix4x4(a) * ofMatrix4x4(b))
// and as ofRotate(a) followed by ofRotate(b).
class ofQuaternion {
public:
    ofQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    ofQuaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // The rotation by angle degrees about axis (see makeRotate).
    ofQuaternion(float angle, const ofVec3f& axis);
    explicit ofQuaternion(const ofVec4f& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

    // The rotation by angle degrees about axis, counter-clockwise when the
    // axis points at the viewer (as glRotatef turns). A zero axis or an angle
    // that is not a finite number gives the identity, with a warning.
    void makeRotate(float angle, const ofVec3f& axis);
    void makeRotate(float angle, float ax, float ay, float az) { makeRotate(angle, ofVec3f(ax, ay, az)); }
    // The shortest rotation that turns the direction from into the direction
    // to (the lengths do not matter). Opposite directions turn half a circle
    // about an axis perpendicular to both; a zero vector gives the identity,
    // with a warning.
    void makeRotate(const ofVec3f& from, const ofVec3f& to);
    // The angle in degrees (0 to 360) and the unit axis of this rotation; the
    // identity gives 0 about (0, 0, 1).
    void getRotate(float& angle, ofVec3f& axis) const;
    void getRotate(float& angle, float& ax, float& ay, float& az) const;

    // Turns about x, then y, then z by the components of degrees (each about
    // the fixed axes).
    void setEuler(const ofVec3f& degrees);
    // The angles that setEuler takes; x and z in -180..180, y in -90..90.
    ofVec3f getEuler() const;

    // This quaternion interpolated from `from` (t = 0) to `to` (t = 1) along
    // the shorter arc at constant speed; t outside 0..1 goes on along the arc.
    void slerp(float t, const ofQuaternion& from, const ofQuaternion& to);

    // The conjugate (-x, -y, -z, w): the opposite rotation of a unit quaternion.
    ofQuaternion conj() const { return ofQuaternion(-x, -y, -z, w); }
    // The multiplicative inverse; the zero quaternion gives the identity,
    // with a warning.
    ofQuaternion inverse() const;
    float length() const;
    float length2() const { return x * x + y * y + z * z + w * w; }
    // Scales to length 1; the zero quaternion becomes the identity, with a warning.
    ofQuaternion& normalize();
    ofQuaternion normalized() const;
    // True when this is the identity rotation (w = ±1, the rest 0).
    bool zeroRotation() const { return x == 0.0f && y == 0.0f && z == 0.0f && w != 0.0f; }
    ofVec4f asVec4() const { return ofVec4f(x, y, z, w); }

    ofQuaternion operator*(const ofQuaternion& q) const;
    ofQuaternion& operator*=(const ofQuaternion& q) { return *this = *this * q; }
    // v turned by this rotation (the quaternion's length does not matter;
    // the zero quaternion leaves v as it is).
    ofVec3f operator*(const ofVec3f& v) const;
    bool operator==(const ofQuaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const ofQuaternion& q) const { return !(*this == q); }

    float x;
    float y;
    float z;
    float w;
};
