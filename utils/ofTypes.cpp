// Vector operations and colour conversions of the shared value types.
#include "utils/ofTypes.h"

#include "utils/ofMathInternal.h"

#include <algorithm>
#include <cmath>

// The factor is pi / 180, applied in double before narrowing to float.
ofxVec2f& ofxVec2f::rotate(float angle) {
    const float t = static_cast<float>(angle * 0.017453292519943295);
    // The new x is held in xr because the line for y still needs the old x. Turning (1, 0) by 90
    // degrees gives about (0, 1).
    const float xr = x * std::cos(t) - y * std::sin(t);
    y = x * std::sin(t) + y * std::cos(t);
    x = xr;
    return *this;
}

// Hides the base version so that chained calls keep the 2D type. The base also counts z in the
// length.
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
    // Widening before the subtraction keeps the difference of two huge floats of opposite sign
    // from overflowing.
    return static_cast<float>(length3(double(x) - p.x, double(y) - p.y, double(z) - p.z));
}

ofPoint& ofPoint::normalize() {
    const double len = length3(x, y, z);
    // A zero or NaN length fails this test and leaves the components as they are. For (3, 0, 4)
    // the length is 5 and the result is (0.6, 0, 0.8).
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
    // On false, q has not been set by rotationOf, so the return must come before q is used.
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

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    const float s = std::clamp(saturation, 0.0f, 255.0f) / 255.0f;
    const float v = std::clamp(brightness, 0.0f, 255.0f);
    // Six sectors around the wheel, each 255/6 of hue wide.
    float sector = std::fmod(hue, 255.0f) / 255.0f * 6.0f;
    // fmod keeps the sign of hue. A hue of -85 gives sector -2, which becomes 4, the same blue as
    // hue 170.
    if (sector < 0.0f) sector += 6.0f;
    if (!(sector < 6.0f)) sector = 0.0f;  // NaN, or a wrap that rounded up to a full turn
    // The sector is now in 0 up to but not including 6, so index is 0 to 5 and the default case
    // below stands for 5.
    const int index = static_cast<int>(sector);
    const float f = sector - static_cast<float>(index);
    // p is the level of the weakest component, q falls from v towards p across a sector, and t
    // rises from p towards v. Hue 85 at full saturation gives sector 2 with f = 0, so t equals p,
    // and case 2 returns pure green.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (index) {
        case 0: return ofColor(v, t, p, alpha);
        case 1: return ofColor(q, v, p, alpha);
        case 2: return ofColor(p, v, t, alpha);
        case 3: return ofColor(p, q, v, alpha);
        case 4: return ofColor(t, p, v, alpha);
        default: return ofColor(v, p, q, alpha);
    }
}

float ofColor::getHue() const {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float range = high - low;
    // Greys have no hue, and this also keeps the divisions by range below from dividing by zero.
    if (!(range > 0.0f)) return 0.0f;
    // Position within the sector of the largest component, in sixths of a turn.
    float sector;
    // Exact comparison works because high is a copy of one of the components. On a tie red is
    // tested first: (255, 255, 0) gives sector 1 and hue 42.5.
    if (high == r) {
        sector = (g - b) / range;
        // Colours between magenta and red come out negative here. (255, 0, 255) gives -1, which
        // becomes 5, so hue 212.5.
        if (sector < 0.0f) sector += 6.0f;
    } else if (high == g) {
        sector = 2.0f + (b - r) / range;
    } else {
        sector = 4.0f + (r - g) / range;
    }
    return sector / 6.0f * 255.0f;
}

float ofColor::getSaturation() const {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    // Black would otherwise divide zero by zero.
    if (!(high > 0.0f)) return 0.0f;
    return (high - low) / high * 255.0f;
}

float ofColor::getBrightness() const { return std::max({r, g, b}); }
