// Random numbers from the process-wide sequence and the scalar helpers.
// The sequence is the C runtime's rand/srand pair, 15 bits a value.
#include "utils/ofMath.h"

#include "frame/ofAppRunner.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <cmath>
#include <cstdlib>

namespace {

// One value of the sequence, 0..32767 whatever the runtime's RAND_MAX.
int nextRandom() { return std::rand() & 0x7fff; }

}  // namespace

void ofSeedRandom() { std::srand(ofPlatformTickCount()); }

void ofSeedRandom(int val) { std::srand(static_cast<unsigned>(val)); }

float ofRandom(float x, float y) {
    if (x == y) return x;
    const float low = x < y ? x : y;
    const float high = x < y ? y : x;
    const float range = high - low;
    const float scaled = range * static_cast<float>(nextRandom());
    return static_cast<float>(scaled / 32768.0 + low);
}

float ofRandom(float max) { return ofRandom(0.0f, max); }

float ofRandomf() { return static_cast<float>(nextRandom() / 16384.0 - 1.0); }

float ofRandomuf() { return static_cast<float>(nextRandom() / 32768.0); }

float ofRandomWidth() { return ofRandom(0.0f, static_cast<float>(ofGetWidth())); }

float ofRandomHeight() { return ofRandom(0.0f, static_cast<float>(ofGetHeight())); }

int ofNextPow2(int n) {
    // Doubling past 2^30 would overflow; the largest int power of two ends it.
    int pow2 = 1;
    while (pow2 < n && pow2 < (1 << 30)) pow2 <<= 1;
    return pow2;
}

float ofClamp(float value, float min, float max) {
    if (min > value) return min;
    if (value > max) return max;
    return value;
}

float ofNormalize(float value, float min, float max) {
    const float t = (value - min) / (max - min);
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
}

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    // The range is too narrow to divide by when it is below the single-
    // precision epsilon relative to the size of its bounds (absolute from a
    // size of 1 up), or empty: a small range of small numbers is a range.
    const float width = std::fabs(inputMin - inputMax);
    const float size = std::fmin(1.0f, std::fmax(std::fabs(inputMin), std::fabs(inputMax)));
    if (width == 0.0f || width < 1.1920929e-7f * size) {
        ofLog(OF_WARNING, "ofMap: avoiding possible divide by zero, check inputMin and inputMax\n");
        return outputMin;
    }
    float result = ((value - inputMin) / (inputMax - inputMin)) * (outputMax - outputMin) + outputMin;
    if (clamp) {
        if (outputMax < outputMin) {
            if (result < outputMax) result = outputMax;
            else if (result > outputMin) result = outputMin;
        } else {
            if (result > outputMax) result = outputMax;
            else if (result < outputMin) result = outputMin;
        }
    }
    return result;
}

float ofDist(float x1, float y1, float x2, float y2) { return std::sqrt(ofDistSquared(x1, y1, x2, y2)); }

float ofDistSquared(float x1, float y1, float x2, float y2) {
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

int ofSign(float n) {
    if (n > 0.0f) return 1;
    if (n < 0.0f) return -1;
    return 0;
}

bool ofInRange(float t, float min, float max) { return min <= t && t <= max; }

float ofRadToDeg(float radians) { return static_cast<float>(radians * 57.29577951308232); }

float ofDegToRad(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }

float ofLerp(float start, float stop, float amt) { return start + (stop - start) * amt; }
