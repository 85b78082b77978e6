// 3x3 matrices on GLM's double-precision matrices: determinant, inverse,
// transpose and products.
#include "utils/ofMatrix3x3.h"

#include "utils/ofLog.h"
#include "utils/ofMathInternal.h"
#include "utils/ofMatrix4x4.h"

namespace {

// GLM indexes [column][row] while ofMatrix3x3 takes (row, column), so the two indices swap places
// here and in fromGlm. Changing just one of the pair would transpose each result that passes
// through both.
glm::dmat3 toGlm(const ofMatrix3x3& mat) {
    glm::dmat3 g;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) g[c][r] = mat(r, c);
    }
    return g;
}

ofMatrix3x3 fromGlm(const glm::dmat3& g) {
    ofMatrix3x3 mat;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) mat(r, c) = static_cast<float>(g[c][r]);
    }
    return mat;
}

}  // namespace

// The arguments come row by row but m is filled column after column, so b, the second value of the
// first row, lands in m[3], which is row 0 of column 1.
ofMatrix3x3::ofMatrix3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
    : m{a, d, g, b, e, h, c, f, i} {}

// The fourth row and column of mat are dropped, so a translation has no effect on the result.
ofMatrix3x3::ofMatrix3x3(const ofMatrix4x4& mat) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) (*this)(r, c) = mat(r, c);
    }
}

float ofMatrix3x3::determinant() const { return static_cast<float>(glm::determinant(toGlm(*this))); }

ofMatrix3x3 ofMatrix3x3::getInverse() const {
    const glm::dmat3 g = toGlm(*this);
    // The test must come first because glm::inverse divides by the determinant.
    if (ofMathInternal::nearlySingular(g)) {
        ofLog(OF_WARNING, "ofMatrix3x3::getInverse - the matrix is singular, using the identity");
        return ofMatrix3x3();
    }
    return fromGlm(glm::inverse(g));
}

ofMatrix3x3 ofMatrix3x3::getTransposed() const {
    // Filling a separate matrix keeps transpose() correct: writing in place would overwrite
    // elements that are still to be read.
    ofMatrix3x3 t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) t(r, c) = (*this)(c, r);
    }
    return t;
}

ofMatrix3x3 ofMatrix3x3::operator*(const ofMatrix3x3& b) const { return fromGlm(toGlm(*this) * toGlm(b)); }

ofVec3f ofMatrix3x3::operator*(const ofVec3f& v) const {
    return ofMathInternal::fromGlm(toGlm(*this) * ofMathInternal::toGlm(v));
}

ofMatrix3x3 ofMatrix3x3::operator*(float s) const {
    ofMatrix3x3 r(*this);
    for (float& v : r.m) v *= s;
    return r;
}

ofMatrix3x3 ofMatrix3x3::operator+(const ofMatrix3x3& b) const {
    ofMatrix3x3 r(*this);
    for (int i = 0; i < 9; ++i) r.m[i] += b.m[i];
    return r;
}

ofMatrix3x3 ofMatrix3x3::operator-(const ofMatrix3x3& b) const {
    ofMatrix3x3 r(*this);
    for (int i = 0; i < 9; ++i) r.m[i] -= b.m[i];
    return r;
}

// Exact comparison without tolerance: results that differ only by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool ofMatrix3x3::operator==(const ofMatrix3x3& b) const {
    for (int i = 0; i < 9; ++i) {
        if (m[i] != b.m[i]) return false;
    }
    return true;
}
