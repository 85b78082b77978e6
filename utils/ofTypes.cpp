// Vector operations of the shared value types: lengths, normalising and
// rotation.
#include "utils/ofTypes.h"

#include "utils/ofMathInternal.h"

#include <cmath>

ofxVec2f& ofxVec2f::rotate(float angle) {
    const float t = static_cast<float>(angle * 0.017453292519943295);
    const float xr = x * std::cos(t) - y * std::sin(t);
    y = x * std::sin(t) + y * std::cos(t);
    x = xr;
    return *this;
}

ofxVec2f& ofxVec2f::normalize() {
    ofPoint::normalize();
    return *this;
}

ofxVec2f ofxVec2f::normalized() const {
    ofxVec2f v(*this);
    return v.normalize();
}

namespace {

// Lengths are summed in double so that large components do not overflow.
double length3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double length4(double x, double y, double z, double w) { return std::sqrt(x * x + y * y + z * z + w * w); }

}  // namespace

float ofPoint::length() const { return static_cast<float>(length3(x, y, z)); }

float ofPoint::distance(const ofPoint& p) const {
    return static_cast<float>(length3(double(x) - p.x, double(y) - p.y, double(z) - p.z));
}

ofPoint& ofPoint::normalize() {
    const double len = length3(x, y, z);
    if (len > 0.0) {
        x = static_cast<float>(x / len);
        y = static_cast<float>(y / len);
        z = static_cast<float>(z / len);
    }
    return *this;
}

ofPoint ofPoint::normalized() const {
    ofPoint v(*this);
    return v.normalize();
}

ofPoint& ofPoint::rotate(float angle, const ofPoint& axis) {
    glm::dquat q;
    if (!ofMathInternal::rotationOf("ofVec3f::rotate", angle, axis, q)) return *this;
    *this = ofMathInternal::fromGlm(q * ofMathInternal::toGlm(*this));
    return *this;
}

float ofVec4f::length() const { return static_cast<float>(length4(x, y, z, w)); }

float ofVec4f::distance(const ofVec4f& p) const {
    return static_cast<float>(length4(double(x) - p.x, double(y) - p.y, double(z) - p.z, double(w) - p.w));
}

ofVec4f& ofVec4f::normalize() {
    const double len = length4(x, y, z, w);
    if (len > 0.0) {
        x = static_cast<float>(x / len);
        y = static_cast<float>(y / len);
        z = static_cast<float>(z / len);
        w = static_cast<float>(w / len);
    }
    return *this;
}

ofVec4f ofVec4f::normalized() const {
    ofVec4f v(*this);
    return v.normalize();
}
