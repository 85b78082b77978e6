// Vector operations and colour conversions of the shared value types.
#include "utils/ofTypes.h"

#include <algorithm>
#include <cmath>

ofxVec2f& ofxVec2f::rotate(float angle) {
    const float t = static_cast<float>(angle * 0.017453292519943295);
    const float xr = x * std::cos(t) - y * std::sin(t);
    y = x * std::sin(t) + y * std::cos(t);
    x = xr;
    return *this;
}

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    const float s = std::clamp(saturation, 0.0f, 255.0f) / 255.0f;
    const float v = std::clamp(brightness, 0.0f, 255.0f);
    // Six sectors around the wheel, each 255/6 of hue wide.
    float sector = std::fmod(hue, 255.0f) / 255.0f * 6.0f;
    if (sector < 0.0f) sector += 6.0f;
    if (!(sector < 6.0f)) sector = 0.0f;  // NaN, or a wrap that rounded up to a full turn
    const int index = static_cast<int>(sector);
    const float f = sector - static_cast<float>(index);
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
    if (!(range > 0.0f)) return 0.0f;
    // Position within the sector of the largest component, in sixths of a turn.
    float sector;
    if (high == r) {
        sector = (g - b) / range;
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
    if (!(high > 0.0f)) return 0.0f;
    return (high - low) / high * 255.0f;
}

float ofColor::getBrightness() const { return std::max({r, g, b}); }
