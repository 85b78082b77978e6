// Random numbers from the one process-wide sequence, scalar helpers and
// simplex noise.
#pragma once

// Angles: a half turn, a whole turn, a quarter turn, and the factors from
// degrees to radians and back.
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
constexpr double HALF_PI = 0.5 * PI;
constexpr double DEG_TO_RAD = PI / 180.0;
constexpr double RAD_TO_DEG = 180.0 / PI;

// Seeds the sequence from the system's millisecond tick count.
void ofSeedRandom();
// Seeds the sequence with val: the same seed gives the same sequence.
void ofSeedRandom(int val);
// Uniform in [min(x, y), max(x, y)); x == y returns x without drawing.
float ofRandom(float x, float y);
// Uniform in [0, max), or in [max, 0) for a negative max: ofRandom(0, max).
float ofRandom(float max);
// Uniform in [-1, 1).
float ofRandomf();
// Uniform in [0, 1).
float ofRandomuf();
// Uniform in [0, window width); 0 without drawing while the width is 0.
float ofRandomWidth();
// Uniform in [0, window height); 0 without drawing while the height is 0.
float ofRandomHeight();

// Smallest power of two not below n (1 for n up to 1); n above 2^30 has
// none in an int and gives 2^30.
int ofNextPow2(int n);
float ofClamp(float value, float min, float max);
float ofNormalize(float value, float min, float max);
// Maps value from the input to the output range; a degenerate input range
// logs a warning and returns outputMin.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp = false);
float ofDist(float x1, float y1, float x2, float y2);
float ofDistSquared(float x1, float y1, float x2, float y2);
int ofSign(float n);
bool ofInRange(float t, float min, float max);
float ofRadToDeg(float radians);
float ofDegToRad(float degrees);
float ofLerp(float start, float stop, float amt);

// Simplex noise in [0, 1].
float ofNoise(float x);
float ofNoise(float x, float y);
float ofNoise(float x, float y, float z);
float ofNoise(float x, float y, float z, float w);
// Simplex noise in [-1, 1].
float ofSignedNoise(float x);
float ofSignedNoise(float x, float y);
float ofSignedNoise(float x, float y, float z);
float ofSignedNoise(float x, float y, float z, float w);
