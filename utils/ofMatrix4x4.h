// 4x4 matrices for 3D transforms: translation, scale, rotation, camera and
// projection matrices in GL's conventions, inversion, decomposition and
// transforming points and directions.
#pragma once

#include "utils/ofQuaternion.h"
#include "utils/ofTypes.h"

// A 4x4 matrix acting on column vectors, the identity by default. Its 16
// floats are stored column after column, GL's order, so that getPtr() can go
// straight to glMultMatrixf or glLoadMatrixf; (*this)(row, col) reads one.
//
// Multiplication order: a * b applies b first, then a, to whatever it
// transforms; ofMultMatrix(a) followed by ofMultMatrix(b) leaves the same
// matrix on GL's stack as ofMultMatrix(a * b). Each make... matrix is the one
// the same-named GL call multiplies onto the stack (glTranslatef, glScalef,
// glRotatef, gluLookAt, gluPerspective, glOrtho).
class ofMatrix4x4 {
public:
    ofMatrix4x4() { makeIdentityMatrix(); }
    // From 16 floats in GL's order (column after column).
    explicit ofMatrix4x4(const float* glOrder) { set(glOrder); }
    // The rotation of q (see makeRotationMatrix).
    explicit ofMatrix4x4(const ofQuaternion& q) { makeRotationMatrix(q); }

    void set(const float* glOrder);
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float* getPtr() { return m; }
    const float* getPtr() const { return m; }

    void makeIdentityMatrix();
    void makeTranslationMatrix(float x, float y, float z);
    void makeTranslationMatrix(const ofVec3f& t) { makeTranslationMatrix(t.x, t.y, t.z); }
    void makeScaleMatrix(float x, float y, float z);
    void makeScaleMatrix(const ofVec3f& s) { makeScaleMatrix(s.x, s.y, s.z); }
    // Rotation by angle degrees about the axis, as glRotatef. A zero axis or
    // an angle that is not a finite number gives the identity, with a warning.
    void makeRotationMatrix(float angle, float ax, float ay, float az);
    void makeRotationMatrix(float angle, const ofVec3f& axis) { makeRotationMatrix(angle, axis.x, axis.y, axis.z); }
    // The rotation of q (its length does not matter); the zero quaternion
    // gives the identity, with a warning.
    void makeRotationMatrix(const ofQuaternion& q);
    // The view from eye toward center with up pointing up, as gluLookAt. Eye
    // on center, or up along the line of sight, gives the identity, with a warning.
    void makeLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up);
    // As gluPerspective (vertical field of view in degrees). A field of view
    // outside (0, 180), a zero aspect or near = far gives the identity, with a warning.
    void makePerspectiveMatrix(float fovy, float aspect, float zNear, float zFar);
    // As glOrtho. An empty box (left = right, bottom = top or near = far)
    // gives the identity, with a warning.
    void makeOrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar);
    // This matrix becomes the inverse of mat (see getInverse).
    void makeInvertOf(const ofMatrix4x4& mat) { *this = mat.getInverse(); }

    static ofMatrix4x4 newIdentityMatrix() { return ofMatrix4x4(); }
    static ofMatrix4x4 newTranslationMatrix(float x, float y, float z);
    static ofMatrix4x4 newTranslationMatrix(const ofVec3f& t) { return newTranslationMatrix(t.x, t.y, t.z); }
    static ofMatrix4x4 newScaleMatrix(float x, float y, float z);
    static ofMatrix4x4 newScaleMatrix(const ofVec3f& s) { return newScaleMatrix(s.x, s.y, s.z); }
    static ofMatrix4x4 newRotationMatrix(float angle, float ax, float ay, float az);
    static ofMatrix4x4 newRotationMatrix(float angle, const ofVec3f& axis);
    static ofMatrix4x4 newRotationMatrix(const ofQuaternion& q) { return ofMatrix4x4(q); }
    static ofMatrix4x4 newLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up);
    static ofMatrix4x4 newPerspectiveMatrix(float fovy, float aspect, float zNear, float zFar);
    static ofMatrix4x4 newOrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar);

    // The inverse; a singular matrix (or one too close to singular to invert
    // in single precision) gives the identity, with a warning.
    ofMatrix4x4 getInverse() const;
    static ofMatrix4x4 getInverseOf(const ofMatrix4x4& mat) { return mat.getInverse(); }
    ofMatrix4x4 getTransposed() const;
    static ofMatrix4x4 getTransposedOf(const ofMatrix4x4& mat) { return mat.getTransposed(); }
    float determinant() const;

    ofMatrix4x4 operator*(const ofMatrix4x4& b) const;
    // this = this * b: b is applied first.
    ofMatrix4x4& operator*=(const ofMatrix4x4& b) { return *this = *this * b; }
    // The homogeneous product with a column vector.
    ofVec4f operator*(const ofVec4f& v) const;
    // The same as transformPoint.
    ofVec3f operator*(const ofVec3f& p) const { return transformPoint(p); }
    // p as a point (w = 1): rotated, scaled and translated, then divided by
    // the resulting w unless that is 0.
    ofVec3f transformPoint(const ofVec3f& p) const;
    // d as a direction (w = 0): rotated and scaled, never translated.
    ofVec3f transformDirection(const ofVec3f& d) const;
    bool operator==(const ofMatrix4x4& b) const;
    bool operator!=(const ofMatrix4x4& b) const { return !(*this == b); }

    // The translation (the last column).
    ofVec3f getTranslation() const;
    // The rotation and the scale along the matrix's own axes of a matrix made
    // from translation, rotation and scale. A mirroring matrix gives negative
    // scales; a matrix without such a decomposition (singular, or with
    // perspective) gives the identity rotation and the lengths of its
    // columns as the scale.
    ofQuaternion getRotate() const;
    ofVec3f getScale() const;

private:
    float m[16];
};
