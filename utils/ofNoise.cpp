// Simplex noise in one to four dimensions: the input is skewed onto a lattice
// of simplices, and each corner of the simplex holding the point adds a
// radially fading ramp along a pseudo-random gradient picked by hashing the
// corner's lattice coordinates through a fixed permutation.
#include "utils/ofMath.h"

#include <cmath>
#include <cstdint>

namespace {

// The hash: a permutation of 0..255, stored twice in a row so that sums of a
// lattice coordinate (0..255) and a looked-up value (0..255) plus one never
// need wrapping.
constexpr std::uint8_t perm[512] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

// Skew and unskew factors: (sqrt(n + 1) - 1) / n and (1 - 1 / sqrt(n + 1)) / n.
constexpr float F2 = 0.36602540378443865f;  // (sqrt(3) - 1) / 2
constexpr float G2 = 0.21132486540518713f;  // (3 - sqrt(3)) / 6
constexpr float F3 = 1.0f / 3.0f;
constexpr float G3 = 1.0f / 6.0f;
constexpr float F4 = 0.30901699437494745f;  // (sqrt(5) - 1) / 4
constexpr float G4 = 0.13819660112501053f;  // (5 - sqrt(5)) / 20

// The hash index (0..255) of a lattice cell given as a whole float. Working
// on the float keeps every input defined, however far from the origin; NaN
// and infinities, which have no cell, get index 0.
int wrap(float cell) {
    if (!std::isfinite(cell)) return 0;
    return static_cast<int>(cell - 256.0f * std::floor(cell / 256.0f));
}

// Near the float limit the skew overflows to infinity and the offsets from
// the cell's corner become NaN. Such a point lies far beyond the float's
// resolution of the lattice and gets the value of a lattice corner, 0; so
// does an infinite input. A NaN input gives NaN.
template <typename... Inputs>
float cornerWhereUndefined(float value, Inputs... inputs) {
    return std::isnan(value) && !(std::isnan(inputs) || ...) ? 0.0f : value;
}

// Gradients: 1D a slope of +-1..8; 2D eight directions (+-1, +-2) and
// (+-2, +-1); 3D the twelve cube edge midpoints (four of them twice, to fill
// 16 slots); 4D the 32 edge midpoints of the 4D hypercube.
float grad(int hash, float x) {
    const int h = hash & 15;
    const float g = 1.0f + static_cast<float>(h & 7);
    return (h & 8) ? -g * x : g * x;
}

float grad(int hash, float x, float y) {
    const int h = hash & 7;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

float grad(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14) ? x : z;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

float grad(int hash, float x, float y, float z, float w) {
    const int h = hash & 31;
    const float u = h < 24 ? x : y;
    const float v = h < 16 ? y : z;
    const float s = h < 8 ? z : w;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v) + ((h & 4) ? -s : s);
}

// A corner's contribution: (r2 - d^2)^4 times the gradient ramp, 0 outside
// the radius.
float falloff(float r2, float d2, float ramp) {
    float t = r2 - d2;
    if (t < 0.0f) return 0.0f;
    t *= t;
    return t * t * ramp;
}

}  // namespace

float ofSignedNoise(float x) {
    const float i0 = std::floor(x);
    const float x0 = x - i0;
    const float x1 = x0 - 1.0f;
    const int ii = wrap(i0);

    // In 1D the radius is the full cell, so both ends of the cell always count.
    float t0 = 1.0f - x0 * x0;
    t0 *= t0;
    const float n0 = t0 * t0 * grad(perm[ii], x0);
    float t1 = 1.0f - x1 * x1;
    t1 *= t1;
    const float n1 = t1 * t1 * grad(perm[ii + 1], x1);
    return cornerWhereUndefined(0.25f * (n0 + n1), x);
}

float ofSignedNoise(float x, float y) {
    // Skew onto the lattice of squares split into two triangles.
    const float s = (x + y) * F2;
    const float i = std::floor(x + s);
    const float j = std::floor(y + s);
    const float t = (i + j) * G2;
    const float x0 = x - (i - t);
    const float y0 = y - (j - t);

    // The triangle holding the point: lower (x first) or upper (y first).
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = 1 - i1;

    const float x1 = x0 - static_cast<float>(i1) + G2;
    const float y1 = y0 - static_cast<float>(j1) + G2;
    const float x2 = x0 - 1.0f + 2.0f * G2;
    const float y2 = y0 - 1.0f + 2.0f * G2;

    const int ii = wrap(i);
    const int jj = wrap(j);
    const float n0 = falloff(0.5f, x0 * x0 + y0 * y0, grad(perm[ii + perm[jj]], x0, y0));
    const float n1 = falloff(0.5f, x1 * x1 + y1 * y1, grad(perm[ii + i1 + perm[jj + j1]], x1, y1));
    const float n2 = falloff(0.5f, x2 * x2 + y2 * y2, grad(perm[ii + 1 + perm[jj + 1]], x2, y2));
    return cornerWhereUndefined(40.0f * (n0 + n1 + n2), x, y);
}

float ofSignedNoise(float x, float y, float z) {
    const float s = (x + y + z) * F3;
    const float i = std::floor(x + s);
    const float j = std::floor(y + s);
    const float k = std::floor(z + s);
    const float t = (i + j + k) * G3;
    const float x0 = x - (i - t);
    const float y0 = y - (j - t);
    const float z0 = z - (k - t);

    // The tetrahedron holding the point follows the order of the offsets:
    // the second corner steps along the largest, the third along the two
    // largest.
    int i1, j1, k1, i2, j2, k2;
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 1; k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 0; k2 = 1;
        } else {
            i1 = 0; j1 = 0; k1 = 1; i2 = 1; j2 = 0; k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0; j1 = 0; k1 = 1; i2 = 0; j2 = 1; k2 = 1;
        } else if (x0 < z0) {
            i1 = 0; j1 = 1; k1 = 0; i2 = 0; j2 = 1; k2 = 1;
        } else {
            i1 = 0; j1 = 1; k1 = 0; i2 = 1; j2 = 1; k2 = 0;
        }
    }

    const float x1 = x0 - static_cast<float>(i1) + G3;
    const float y1 = y0 - static_cast<float>(j1) + G3;
    const float z1 = z0 - static_cast<float>(k1) + G3;
    const float x2 = x0 - static_cast<float>(i2) + 2.0f * G3;
    const float y2 = y0 - static_cast<float>(j2) + 2.0f * G3;
    const float z2 = z0 - static_cast<float>(k2) + 2.0f * G3;
    const float x3 = x0 - 1.0f + 3.0f * G3;
    const float y3 = y0 - 1.0f + 3.0f * G3;
    const float z3 = z0 - 1.0f + 3.0f * G3;

    const int ii = wrap(i);
    const int jj = wrap(j);
    const int kk = wrap(k);
    const float n0 = falloff(0.6f, x0 * x0 + y0 * y0 + z0 * z0, grad(perm[ii + perm[jj + perm[kk]]], x0, y0, z0));
    const float n1 = falloff(0.6f, x1 * x1 + y1 * y1 + z1 * z1,
                             grad(perm[ii + i1 + perm[jj + j1 + perm[kk + k1]]], x1, y1, z1));
    const float n2 = falloff(0.6f, x2 * x2 + y2 * y2 + z2 * z2,
                             grad(perm[ii + i2 + perm[jj + j2 + perm[kk + k2]]], x2, y2, z2));
    const float n3 = falloff(0.6f, x3 * x3 + y3 * y3 + z3 * z3,
                             grad(perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]], x3, y3, z3));
    return cornerWhereUndefined(32.0f * (n0 + n1 + n2 + n3), x, y, z);
}

float ofSignedNoise(float x, float y, float z, float w) {
    const float s = (x + y + z + w) * F4;
    const float i = std::floor(x + s);
    const float j = std::floor(y + s);
    const float k = std::floor(z + s);
    const float l = std::floor(w + s);
    const float t = (i + j + k + l) * G4;
    const float x0 = x - (i - t);
    const float y0 = y - (j - t);
    const float z0 = z - (k - t);
    const float w0 = w - (l - t);

    // Rank the four offsets: the simplex's corners step first along the
    // largest offset, then the next, and so on.
    int rankx = 0, ranky = 0, rankz = 0, rankw = 0;
    (x0 > y0 ? rankx : ranky)++;
    (x0 > z0 ? rankx : rankz)++;
    (x0 > w0 ? rankx : rankw)++;
    (y0 > z0 ? ranky : rankz)++;
    (y0 > w0 ? ranky : rankw)++;
    (z0 > w0 ? rankz : rankw)++;

    const int i1 = rankx >= 3, j1 = ranky >= 3, k1 = rankz >= 3, l1 = rankw >= 3;
    const int i2 = rankx >= 2, j2 = ranky >= 2, k2 = rankz >= 2, l2 = rankw >= 2;
    const int i3 = rankx >= 1, j3 = ranky >= 1, k3 = rankz >= 1, l3 = rankw >= 1;

    const float x1 = x0 - static_cast<float>(i1) + G4;
    const float y1 = y0 - static_cast<float>(j1) + G4;
    const float z1 = z0 - static_cast<float>(k1) + G4;
    const float w1 = w0 - static_cast<float>(l1) + G4;
    const float x2 = x0 - static_cast<float>(i2) + 2.0f * G4;
    const float y2 = y0 - static_cast<float>(j2) + 2.0f * G4;
    const float z2 = z0 - static_cast<float>(k2) + 2.0f * G4;
    const float w2 = w0 - static_cast<float>(l2) + 2.0f * G4;
    const float x3 = x0 - static_cast<float>(i3) + 3.0f * G4;
    const float y3 = y0 - static_cast<float>(j3) + 3.0f * G4;
    const float z3 = z0 - static_cast<float>(k3) + 3.0f * G4;
    const float w3 = w0 - static_cast<float>(l3) + 3.0f * G4;
    const float x4 = x0 - 1.0f + 4.0f * G4;
    const float y4 = y0 - 1.0f + 4.0f * G4;
    const float z4 = z0 - 1.0f + 4.0f * G4;
    const float w4 = w0 - 1.0f + 4.0f * G4;

    const int ii = wrap(i);
    const int jj = wrap(j);
    const int kk = wrap(k);
    const int ll = wrap(l);
    const float n0 = falloff(0.6f, x0 * x0 + y0 * y0 + z0 * z0 + w0 * w0,
                             grad(perm[ii + perm[jj + perm[kk + perm[ll]]]], x0, y0, z0, w0));
    const float n1 = falloff(0.6f, x1 * x1 + y1 * y1 + z1 * z1 + w1 * w1,
                             grad(perm[ii + i1 + perm[jj + j1 + perm[kk + k1 + perm[ll + l1]]]], x1, y1, z1, w1));
    const float n2 = falloff(0.6f, x2 * x2 + y2 * y2 + z2 * z2 + w2 * w2,
                             grad(perm[ii + i2 + perm[jj + j2 + perm[kk + k2 + perm[ll + l2]]]], x2, y2, z2, w2));
    const float n3 = falloff(0.6f, x3 * x3 + y3 * y3 + z3 * z3 + w3 * w3,
                             grad(perm[ii + i3 + perm[jj + j3 + perm[kk + k3 + perm[ll + l3]]]], x3, y3, z3, w3));
    const float n4 = falloff(0.6f, x4 * x4 + y4 * y4 + z4 * z4 + w4 * w4,
                             grad(perm[ii + 1 + perm[jj + 1 + perm[kk + 1 + perm[ll + 1]]]], x4, y4, z4, w4));
    return cornerWhereUndefined(27.0f * (n0 + n1 + n2 + n3 + n4), x, y, z, w);
}

float ofNoise(float x) { return ofSignedNoise(x) * 0.5f + 0.5f; }

float ofNoise(float x, float y) { return ofSignedNoise(x, y) * 0.5f + 0.5f; }

float ofNoise(float x, float y, float z) { return ofSignedNoise(x, y, z) * 0.5f + 0.5f; }

float ofNoise(float x, float y, float z, float w) { return ofSignedNoise(x, y, z, w) * 0.5f + 0.5f; }
