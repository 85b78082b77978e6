// 4x4 matrices on GLM's double-precision matrices: the GL-style constructors,
// inversion, decomposition and transforming points and directions.
#include "utils/ofMatrix4x4.h"

#include "utils/ofLog.h"
#include "utils/ofMathInternal.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>
#include <cstring>

namespace {

// Below this ratio of determinant to its largest possible value a float
// matrix is taken as singular: its columns agree to within float rounding.
constexpr double singularRatio = 1.1920928955078125e-07;

// Callers test this ahead of their own range checks, because an equality test such as left ==
// right is false for NaN and would let it through.
bool finite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

template <typename Matrix>
bool dependentColumns(const Matrix& g) {
    // The determinant is measured against the product of the column lengths, so overall scale does
    // not matter. A uniform scale of 0.001 in three dimensions has determinant 1e-9 and product
    // 1e-9, ratio 1, and is accepted; columns (1, 0) and (1, 1e-8) give a ratio near 1e-8 and
    // count as dependent.
    double columnLengthProduct = 1.0;
    for (glm::length_t c = 0; c < Matrix::length(); ++c) columnLengthProduct *= glm::length(g[c]);
    const double det = glm::determinant(g);
    // A zero column makes the product 0, and a NaN or infinite element spoils the determinant or
    // the product; both cases are reported as dependent before the ratio is looked at.
    if (!std::isfinite(det) || !std::isfinite(columnLengthProduct) || !(columnLengthProduct > 0.0)) return true;
    return std::fabs(det) <= singularRatio * columnLengthProduct;
}

// A matrix whose bottom row is (0, ..., 0, w) inverts as well as its linear
// part (the upper-left block) does: the last column, a translation however
// far, only has to be finite, and w not zero. Any other matrix is judged
// whole.
template <typename Matrix, typename Linear>
bool nearlySingularMatrix(const Matrix& g) {
    const glm::length_t last = Matrix::length() - 1;
    for (glm::length_t c = 0; c < last; ++c) {
        // One non-zero entry left of the corner is enough to judge the matrix whole, as a
        // projection matrix is.
        if (g[c][last] != 0.0) return dependentColumns(g);
    }
    for (glm::length_t r = 0; r <= last; ++r) {
        if (!std::isfinite(g[last][r])) return true;
    }
    // Leaving out the translation matters: the identity moved by 1e9 has determinant 1 but a
    // column product of about 1e9, and the ratio 1e-9 would wrongly count as singular. Its linear
    // part alone gives ratio 1.
    return g[last][last] == 0.0 || dependentColumns(Linear(g));
}

}  // namespace

namespace ofMathInternal {

glm::dmat4 toGlm(const ofMatrix4x4& mat) {
    glm::dmat4 g;
    const float* m = mat.getPtr();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) g[c][r] = m[c * 4 + r];
    }
    return g;
}

// This is where results computed in double are rounded to float, once per element.
ofMatrix4x4 fromGlm(const glm::dmat4& g) {
    float m[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) m[c * 4 + r] = static_cast<float>(g[c][r]);
    }
    return ofMatrix4x4(m);
}

// A 3x3 matrix with bottom row (0, 0, w) is judged on its 2x2 block, which suits 2D transforms
// whose last column is a translation.
bool nearlySingular(const glm::dmat3& mat) { return nearlySingularMatrix<glm::dmat3, glm::dmat2>(mat); }

bool nearlySingular(const glm::dmat4& mat) { return nearlySingularMatrix<glm::dmat4, glm::dmat3>(mat); }

}  // namespace ofMathInternal

// glOrder must point to at least 16 readable floats that do not overlap m, as memcpy requires.
void ofMatrix4x4::set(const float* glOrder) { std::memcpy(m, glOrder, sizeof(m)); }

void ofMatrix4x4::makeIdentityMatrix() {
    // The diagonal of a 4x4 array sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void ofMatrix4x4::makeTranslationMatrix(float x, float y, float z) {
    // Starting from the identity discards the previous contents: the make... methods replace the
    // matrix, they do not multiply onto it.
    makeIdentityMatrix();
    // Elements 12 to 14 are the top three rows of the last column, the ones that a w of 1 adds to
    // a point.
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void ofMatrix4x4::makeScaleMatrix(float x, float y, float z) {
    makeIdentityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void ofMatrix4x4::makeRotationMatrix(float angle, float ax, float ay, float az) {
    glm::dquat q;
    // rotationOf has already logged the warning when it returns false, so only the fallback is
    // left to do here.
    if (!ofMathInternal::rotationOf("ofMatrix4x4::makeRotationMatrix", angle, ofVec3f(ax, ay, az), q)) {
        makeIdentityMatrix();
        return;
    }
    *this = ofMathInternal::fromGlm(glm::mat4_cast(q));
}

// mat4_cast expects a unit quaternion; any other length would distort the result, so unitOf scales
// q first and supplies the identity for a zero one.
void ofMatrix4x4::makeRotationMatrix(const ofQuaternion& q) {
    *this = ofMathInternal::fromGlm(glm::mat4_cast(ofMathInternal::unitOf("ofMatrix4x4::makeRotationMatrix", q)));
}

void ofMatrix4x4::makeLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up) {
    const glm::dvec3 e = ofMathInternal::toGlm(eye);
    const glm::dvec3 forward = ofMathInternal::toGlm(center) - e;
    // The cross product is zero when up is parallel to the line of sight or is itself zero. With
    // eye (0, 0, 5), center at the origin and up (0, 0, 1), forward is (0, 0, -5), side is (0, 0,
    // 0) and the identity results.
    const glm::dvec3 side = glm::cross(forward, ofMathInternal::toGlm(up));
    const double lf = glm::length(forward);
    const double ls = glm::length(side);
    // lookAt normalises both vectors, so a zero length would fill the matrix with NaN.
    if (!(lf > 0.0) || !(ls > 0.0) || !std::isfinite(lf) || !std::isfinite(ls)) {
        ofLog(OF_WARNING,
              "ofMatrix4x4::makeLookAtMatrix - no view: the eye is on the centre or up is along the line of "
              "sight, using the identity");
        makeIdentityMatrix();
        return;
    }
    *this = ofMathInternal::fromGlm(glm::lookAt(e, ofMathInternal::toGlm(center), ofMathInternal::toGlm(up)));
}

void ofMatrix4x4::makePerspectiveMatrix(float fovy, float aspect, float zNear, float zFar) {
    // The projection divides by the tangent of half the angle, by aspect and by the distance
    // between the planes. The open interval keeps that tangent positive and bounded.
    if (!finite({fovy, aspect, zNear, zFar}) || !(fovy > 0.0f && fovy < 180.0f) || aspect == 0.0f ||
        zNear == zFar) {
        ofLog(OF_WARNING,
              "ofMatrix4x4::makePerspectiveMatrix - no view with fovy %g, aspect %g, near %g, far %g, using the "
              "identity",
              fovy, aspect, zNear, zFar);
        makeIdentityMatrix();
        return;
    }
    *this = ofMathInternal::fromGlm(glm::perspective(glm::radians(static_cast<double>(fovy)),
                                                     static_cast<double>(aspect), static_cast<double>(zNear),
                                                     static_cast<double>(zFar)));
}

void ofMatrix4x4::makeOrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Each axis is scaled by 2 over the difference of its bounds, so equal bounds would divide by
    // zero. Reversed bounds pass and flip the axis, for example bottom = 480 with top = 0 for y
    // running downwards.
    if (!finite({left, right, bottom, top, zNear, zFar}) || left == right || bottom == top || zNear == zFar) {
        ofLog(OF_WARNING,
              "ofMatrix4x4::makeOrthoMatrix - empty box (%g, %g, %g, %g, %g, %g), using the identity", left, right,
              bottom, top, zNear, zFar);
        makeIdentityMatrix();
        return;
    }
    *this = ofMathInternal::fromGlm(glm::ortho<double>(left, right, bottom, top, zNear, zFar));
}

// Like the other new... functions below, this delegates to the make... method of the same kind, so
// warnings and identity fallbacks are the same for both.
ofMatrix4x4 ofMatrix4x4::newTranslationMatrix(float x, float y, float z) {
    ofMatrix4x4 r;
    r.makeTranslationMatrix(x, y, z);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newScaleMatrix(float x, float y, float z) {
    ofMatrix4x4 r;
    r.makeScaleMatrix(x, y, z);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newRotationMatrix(float angle, float ax, float ay, float az) {
    ofMatrix4x4 r;
    r.makeRotationMatrix(angle, ax, ay, az);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newRotationMatrix(float angle, const ofVec3f& axis) {
    ofMatrix4x4 r;
    r.makeRotationMatrix(angle, axis);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up) {
    ofMatrix4x4 r;
    r.makeLookAtMatrix(eye, center, up);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newPerspectiveMatrix(float fovy, float aspect, float zNear, float zFar) {
    ofMatrix4x4 r;
    r.makePerspectiveMatrix(fovy, aspect, zNear, zFar);
    return r;
}

ofMatrix4x4 ofMatrix4x4::newOrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar) {
    ofMatrix4x4 r;
    r.makeOrthoMatrix(left, right, bottom, top, zNear, zFar);
    return r;
}

ofMatrix4x4 ofMatrix4x4::getInverse() const {
    const glm::dmat4 g = ofMathInternal::toGlm(*this);
    // Judged in double on the ratio test, not on determinant(), whose float result can be 0 for a
    // matrix that inverts well.
    if (ofMathInternal::nearlySingular(g)) {
        ofLog(OF_WARNING, "ofMatrix4x4::getInverse - the matrix is singular, using the identity");
        return ofMatrix4x4();
    }
    return ofMathInternal::fromGlm(glm::inverse(g));
}

ofMatrix4x4 ofMatrix4x4::getTransposed() const {
    ofMatrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    }
    return t;
}

// Rounding to float can lose a small value: a uniform scale of 1e-16 has determinant 1e-48, which
// becomes 0 although getInverse accepts that matrix.
float ofMatrix4x4::determinant() const {
    return static_cast<float>(glm::determinant(ofMathInternal::toGlm(*this)));
}

// Both operands are copied to double before the result is built, so a matrix may be multiplied by
// itself.
ofMatrix4x4 ofMatrix4x4::operator*(const ofMatrix4x4& b) const {
    return ofMathInternal::fromGlm(ofMathInternal::toGlm(*this) * ofMathInternal::toGlm(b));
}

// The resulting w is returned as it is; the division by it happens only in transformPoint.
ofVec4f ofMatrix4x4::operator*(const ofVec4f& v) const {
    const glm::dvec4 r = ofMathInternal::toGlm(*this) * glm::dvec4(v.x, v.y, v.z, v.w);
    return ofVec4f(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z),
                   static_cast<float>(r.w));
}

ofVec3f ofMatrix4x4::transformPoint(const ofVec3f& p) const {
    glm::dvec4 r = ofMathInternal::toGlm(*this) * glm::dvec4(ofMathInternal::toGlm(p), 1.0);
    // With a perspective matrix w becomes -z, so a point at z = -4 is divided by 4. A w of 0 has
    // no finite point, and x, y and z are then returned undivided.
    if (r.w != 0.0 && r.w != 1.0) r /= r.w;
    return ofMathInternal::fromGlm(glm::dvec3(r));
}

// The w of 0 cancels the last column, and nothing is divided afterwards. Surface normals under
// uneven scaling need ofMatrix3x3::getNormalMatrix instead.
ofVec3f ofMatrix4x4::transformDirection(const ofVec3f& d) const {
    return ofMathInternal::fromGlm(glm::dvec3(ofMathInternal::toGlm(*this) * glm::dvec4(ofMathInternal::toGlm(d), 0.0)));
}

// Elements are compared exactly, so a matrix times its inverse may differ from the identity by
// rounding.
bool ofMatrix4x4::operator==(const ofMatrix4x4& b) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != b.m[i]) return false;
    }
    return true;
}

ofVec3f ofMatrix4x4::getTranslation() const { return ofVec3f(m[12], m[13], m[14]); }

namespace {

// Scale and rotation of mat; false when it has no such decomposition.
bool decompose(const ofMatrix4x4& mat, glm::dvec3& scale, glm::dquat& rotation) {
    // glm::decompose fills these too, but only perspective is used, to turn down projective
    // matrices.
    glm::dvec3 translation, skew;
    glm::dvec4 perspective;
    if (!glm::decompose(ofMathInternal::toGlm(mat), scale, rotation, translation, skew, perspective)) return false;
    // The length is finite only if the four components are, which rejects a rotation spoilt by a
    // division by zero.
    return perspective == glm::dvec4(0.0, 0.0, 0.0, 1.0) && std::isfinite(glm::length(rotation));
}

}  // namespace

ofQuaternion ofMatrix4x4::getRotate() const {
    glm::dvec3 scale;
    glm::dquat rotation;
    if (!decompose(*this, scale, rotation)) return ofQuaternion();
    return ofMathInternal::fromGlm(glm::normalize(rotation));
}

// GLM negates the three scales together when the determinant is negative, so a matrix mirrored in
// x alone, scale (-1, 1, 1), reads back as (-1, -1, -1) with a half turn about x in getRotate. Use
// the two results as a pair.
ofVec3f ofMatrix4x4::getScale() const {
    glm::dvec3 scale;
    glm::dquat rotation;
    if (decompose(*this, scale, rotation)) return ofMathInternal::fromGlm(scale);
    // Lengths carry no sign, so a mirroring is not visible in this fallback. A column (3, 4, 0)
    // gives 5; the bottom row is left out.
    const glm::dmat4 g = ofMathInternal::toGlm(*this);
    return ofMathInternal::fromGlm(glm::dvec3(glm::length(glm::dvec3(g[0])), glm::length(glm::dvec3(g[1])),
                                              glm::length(glm::dvec3(g[2]))));
}
