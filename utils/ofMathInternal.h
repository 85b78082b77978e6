// Inside the library only: conversions between the public math types and
// GLM's double-precision ones, which do the numerics, and the checks every
// rotation from a quaternion or from an angle and an axis makes.
#pragma once

#include "utils/ofMatrix4x4.h"
#include "utils/ofQuaternion.h"
#include "utils/ofTypes.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ofMathInternal {

inline glm::dvec3 toGlm(const ofVec3f& v) { return glm::dvec3(v.x, v.y, v.z); }

inline ofVec3f fromGlm(const glm::dvec3& v) {
    return ofVec3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

inline glm::dquat toGlm(const ofQuaternion& q) { return glm::dquat(q.w, q.x, q.y, q.z); }

inline ofQuaternion fromGlm(const glm::dquat& q) {
    return ofQuaternion(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                        static_cast<float>(q.w));
}

// Both keep GL's order: GLM indexes a matrix [column][row] as GL stores it.
glm::dmat4 toGlm(const ofMatrix4x4& mat);
ofMatrix4x4 fromGlm(const glm::dmat4& mat);

// q scaled to length 1; the zero (or not finite) quaternion gives the
// identity, with a warning that names who asked.
glm::dquat unitOf(const char* who, const ofQuaternion& q);

// The unit quaternion of angle degrees about axis in q. A zero (or not
// finite) axis or an angle that is not finite: false, and a warning that
// names who asked.
bool rotationOf(const char* who, float angle, const ofVec3f& axis, glm::dquat& q);

// True when the matrix cannot be inverted in single precision: its
// determinant is zero, not finite, or tiny beside the product of its column
// lengths (its largest possible value), which says that the columns are all
// but dependent. A matrix with a bottom row of zeros but the last entry is
// judged on its linear part, so a far translation is no reason.
bool nearlySingular(const glm::dmat3& mat);
bool nearlySingular(const glm::dmat4& mat);

}  // namespace ofMathInternal
