// 3x3 matrices: for normals (the upper-left block of a 4x4 transform) and for
// 2D work in homogeneous coordinates; determinant, inverse and transpose.
#pragma once

#include "utils/ofTypes.h"

class ofMatrix4x4;

// A 3x3 matrix acting on column vectors, the identity by default; like
// ofMatrix4x4 its floats are stored column after column (GL's order) and
// a * b applies b first.
class ofMatrix3x3 {
public:
    ofMatrix3x3() : ofMatrix3x3(1, 0, 0, 0, 1, 0, 0, 0, 1) {}
    // From nine values read row by row, as the matrix is written on paper.
    ofMatrix3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i);
    // The upper-left 3x3 block (rotation and scale) of a 4x4 matrix.
    explicit ofMatrix3x3(const ofMatrix4x4& mat);

    float& operator()(int row, int col) { return m[col * 3 + row]; }
    float operator()(int row, int col) const { return m[col * 3 + row]; }
    float* getPtr() { return m; }
    const float* getPtr() const { return m; }

    float determinant() const;
    // The inverse; a singular matrix gives the identity, with a warning.
    ofMatrix3x3 getInverse() const;
    ofMatrix3x3 getTransposed() const;
    void invert() { *this = getInverse(); }
    void transpose() { *this = getTransposed(); }
    // The matrix that turns normals the way this matrix turns surfaces:
    // the transposed inverse.
    ofMatrix3x3 getNormalMatrix() const { return getInverse().getTransposed(); }

    ofMatrix3x3 operator*(const ofMatrix3x3& b) const;
    ofMatrix3x3& operator*=(const ofMatrix3x3& b) { return *this = *this * b; }
    ofVec3f operator*(const ofVec3f& v) const;
    ofMatrix3x3 operator*(float s) const;
    ofMatrix3x3 operator+(const ofMatrix3x3& b) const;
    ofMatrix3x3 operator-(const ofMatrix3x3& b) const;
    bool operator==(const ofMatrix3x3& b) const;
    bool operator!=(const ofMatrix3x3& b) const { return !(*this == b); }

private:
    float m[9];
};
