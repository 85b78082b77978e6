// Vector operations of the shared value types.
#include "utils/ofTypes.h"

#include <cmath>

ofxVec2f& ofxVec2f::rotate(float angle) {
    const float t = static_cast<float>(angle * 0.017453292519943295);
    const float xr = x * std::cos(t) - y * std::sin(t);
    y = x * std::sin(t) + y * std::cos(t);
    x = xr;
    return *this;
}
