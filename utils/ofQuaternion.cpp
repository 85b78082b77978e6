// Quaternion rotations, built on GLM's double-precision quaternions: angle
// and axis, the rotation between two directions, Euler angles, slerp.
#include "utils/ofQuaternion.h"

#include "utils/ofLog.h"
#include "utils/ofMathInternal.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace ofMathInternal {

// Brings q to length 1 in double precision for getEuler, slerp and normalize. The caller passes
// its own name as who, so the warning points to the public method.
glm::dquat unitOf(const char* who, const ofQuaternion& q) {
    const glm::dquat g = toGlm(q);
    const double len = glm::length(g);
    // Written as a negated test because NaN fails every comparison, so a NaN length also ends up
    // with the identity.
    if (!(len > 0.0) || !std::isfinite(len)) {
        ofLog(OF_WARNING, "%s - zero quaternion, using the identity", who);
        return glm::dquat(1.0, 0.0, 0.0, 0.0);
    }
    return g / len;
}

// Writes q only on success. A caller must either preset q, as makeRotate does, or stop on false,
// as ofPoint::rotate does.
bool rotationOf(const char* who, float angle, const ofVec3f& axis, glm::dquat& q) {
    const glm::dvec3 a = toGlm(axis);
    const double len = glm::length(a);
    if (!(len > 0.0) || !std::isfinite(len)) {
        ofLog(OF_WARNING, "%s - zero rotation axis (%g, %g, %g), no rotation", who, axis.x, axis.y, axis.z);
        return false;
    }
    if (!std::isfinite(angle)) {
        ofLog(OF_WARNING, "%s - the angle %g is not a finite number, no rotation", who, angle);
        return false;
    }
    // glm::angleAxis expects radians and a unit axis. For 90 degrees about (0, 0, 2), the axis
    // becomes (0, 0, 1), and q gets z and w of about 0.7071.
    q = glm::angleAxis(glm::radians(static_cast<double>(angle)), a / len);
    return true;
}

}  // namespace ofMathInternal

ofQuaternion::ofQuaternion(float angle, const ofVec3f& axis) { makeRotate(angle, axis); }

void ofQuaternion::makeRotate(float angle, const ofVec3f& axis) {
    // This identity is what remains when rotationOf refuses the input, which is why its result can
    // be ignored here.
    glm::dquat q(1.0, 0.0, 0.0, 0.0);
    ofMathInternal::rotationOf("ofQuaternion::makeRotate", angle, axis, q);
    *this = ofMathInternal::fromGlm(q);
}

void ofQuaternion::makeRotate(const ofVec3f& from, const ofVec3f& to) {
    const glm::dvec3 f = ofMathInternal::toGlm(from);
    const glm::dvec3 t = ofMathInternal::toGlm(to);
    const double lf = glm::length(f);
    const double lt = glm::length(t);
    // glm::rotation needs unit vectors, so both lengths must be positive and finite before the
    // divisions below.
    if (!(lf > 0.0) || !(lt > 0.0) || !std::isfinite(lf) || !std::isfinite(lt)) {
        ofLog(OF_WARNING, "ofQuaternion::makeRotate - zero direction, no rotation");
        *this = ofQuaternion();
        return;
    }
    *this = ofMathInternal::fromGlm(glm::rotation(f / lf, t / lt));
}

// The quaternion need not be of unit length, because atan2 depends only on the ratio of s to w.
// For (0, 0, 1, 1), s is 1 and w is 1, so atan2 gives 45 degrees and the angle is 90.
void ofQuaternion::getRotate(float& angle, ofVec3f& axis) const {
    const glm::dquat q = ofMathInternal::toGlm(*this);
    const glm::dvec3 v(q.x, q.y, q.z);
    const double s = glm::length(v);
    // Without a vector part there is no axis, and v / s would divide by zero. A w of -1 also lands
    // here and reports 0 rather than 360.
    if (!(s > 0.0)) {
        angle = 0.0f;
        axis = ofVec3f(0.0f, 0.0f, 1.0f);
        return;
    }
    // atan2 keeps full precision near 0 and 180 degrees, where acos of w would not.
    angle = static_cast<float>(glm::degrees(2.0 * std::atan2(s, q.w)));
    axis = ofMathInternal::fromGlm(v / s);
}

void ofQuaternion::getRotate(float& angle, float& ax, float& ay, float& az) const {
    ofVec3f axis;
    getRotate(angle, axis);
    ax = axis.x;
    ay = axis.y;
    az = axis.z;
}

void ofQuaternion::setEuler(const ofVec3f& degrees) {
    // GLM's Euler constructor is the product qz * qy * qx: x is applied first.
    *this = ofMathInternal::fromGlm(glm::dquat(glm::radians(ofMathInternal::toGlm(degrees))));
}

ofVec3f ofQuaternion::getEuler() const {
    // The Euler formulas assume unit length. A zero quaternion turns into the identity and so
    // gives three zero angles.
    const glm::dquat unit = ofMathInternal::unitOf("ofQuaternion::getEuler", *this);
    return ofMathInternal::fromGlm(glm::degrees(glm::eulerAngles(unit)));
}

void ofQuaternion::slerp(float t, const ofQuaternion& from, const ofQuaternion& to) {
    // Both ends are copied and normalized before *this is written, so from or to may be this same
    // object.
    const glm::dquat a = ofMathInternal::unitOf("ofQuaternion::slerp", from);
    const glm::dquat b = ofMathInternal::unitOf("ofQuaternion::slerp", to);
    *this = ofMathInternal::fromGlm(glm::slerp(a, b, static_cast<double>(t)));
}

ofQuaternion ofQuaternion::inverse() const {
    const glm::dquat q = ofMathInternal::toGlm(*this);
    const double len2 = glm::dot(q, q);
    if (!(len2 > 0.0) || !std::isfinite(len2)) {
        ofLog(OF_WARNING, "ofQuaternion::inverse - zero quaternion, using the identity");
        return ofQuaternion();
    }
    // Dividing by the squared length makes this hold for any nonzero length: with w = 2 and the
    // rest 0, len2 is 4 and the result has w = 0.5.
    return ofMathInternal::fromGlm(glm::conjugate(q) / len2);
}

float ofQuaternion::length() const { return static_cast<float>(glm::length(ofMathInternal::toGlm(*this))); }

ofQuaternion& ofQuaternion::normalize() {
    *this = ofMathInternal::fromGlm(ofMathInternal::unitOf("ofQuaternion::normalize", *this));
    return *this;
}

ofQuaternion ofQuaternion::normalized() const {
    ofQuaternion q(*this);
    return q.normalize();
}

// The product is not normalized. Lengths multiply, so rounding can build up over long chains
// unless normalize is called.
ofQuaternion ofQuaternion::operator*(const ofQuaternion& q) const {
    return ofMathInternal::fromGlm(ofMathInternal::toGlm(*this) * ofMathInternal::toGlm(q));
}

ofVec3f ofQuaternion::operator*(const ofVec3f& v) const {
    const glm::dquat q = ofMathInternal::toGlm(*this);
    const double len = glm::length(q);
    // Unlike unitOf, this fallback logs nothing.
    if (!(len > 0.0) || !std::isfinite(len)) return v;
    return ofMathInternal::fromGlm((q / len) * ofMathInternal::toGlm(v));
}
