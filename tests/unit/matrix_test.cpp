// Matrices and quaternions without GL: inverses, transposes, decomposition,
// points and directions, slerp, composition order, Euler angles, and the
// defined results (with warnings) of degenerate input.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Compares element by element with an absolute tolerance, so the caller must choose one that fits
// the size of the values. A tolerance of 0 demands equal floats, and a NaN in either matrix fails.
// EXPECT lets the loop go on, so one run reports each element that differs.
void expectMatrixNear(const ofMatrix4x4& a, const ofMatrix4x4& b, float tolerance, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tolerance) << what << " at (" << r << ", " << c << ")";
    }
}

void expectVecNear(const ofVec3f& a, const ofVec3f& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// q and -q are the same rotation.
void expectSameRotation(const ofQuaternion& a, const ofQuaternion& b, float tolerance, const std::string& what) {
    // A negative 4D dot product means the two are stored with opposite signs, so b is flipped
    // before the comparison. For (0, 0, 0, 1) and (0, 0, 0, -1) the dot is -1, the sign becomes -1
    // and w compares 1 with 1. Lengths are not evened out: a quaternion twice as long still fails.
    const float sign = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance) << what;
    EXPECT_NEAR(a.y, sign * b.y, tolerance) << what;
    EXPECT_NEAR(a.z, sign * b.z, tolerance) << what;
    EXPECT_NEAR(a.w, sign * b.w, tolerance) << what;
}

bool allFinite(const ofMatrix4x4& m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m.getPtr()[i])) return false;
    }
    return true;
}

// A few invertible transforms of the kinds sketches build.
std::vector<std::pair<std::string, ofMatrix4x4>> invertibleMatrices() {
    // The rightmost factor acts first: a point is scaled along the plain axes, then turned, then
    // moved.
    const ofMatrix4x4 trs = ofMatrix4x4::newTranslationMatrix(3, -2, 7) * ofMatrix4x4::newRotationMatrix(33, 1, 2, 3) *
                            ofMatrix4x4::newScaleMatrix(2, 0.5f, 4);
    // The floats go column after column, so 2.5 at index 4 is row 0, column 1 (x gains 2.5 y) and
    // -1 at index 9 is row 1, column 2 (y loses z).
    float shear[16] = {1, 0, 0, 0, 2.5f, 1, 0, 0, 0, -1, 1, 0, 0, 0, 0, 1};
    // The tiny scale has the determinant 1e-4 cubed, or 1e-12, yet it inverts well. A getInverse
    // that called a matrix singular below some fixed small determinant would return the identity
    // here and fail the product checks.
    return {
        {"translate rotate scale", trs},
        {"tiny uniform scale", ofMatrix4x4::newScaleMatrix(1e-4f, 1e-4f, 1e-4f)},
        {"shear", ofMatrix4x4(shear)},
        {"look-at", ofMatrix4x4::newLookAtMatrix({4, 3, 10}, {0, 1, 0}, {0, 1, 0})},
        {"perspective", ofMatrix4x4::newPerspectiveMatrix(60, 4.0f / 3, 0.1f, 100)},
        {"ortho", ofMatrix4x4::newOrthoMatrix(0, 1024, 768, 0, -1, 1)},
        {"perspective view", ofMatrix4x4::newPerspectiveMatrix(45, 1.5f, 1, 50) *
                                 ofMatrix4x4::newLookAtMatrix({0, 0, 5}, {0, 0, 0}, {0, 1, 0}) * trs},
    };
}

TEST(MatrixTest, InverseTimesMatrixIsTheIdentity) {
    for (const auto& [name, m] : invertibleMatrices()) {
        const ofMatrix4x4 inv = m.getInverse();
        // Both orders are checked, since a wrong result may pass on one side within the tolerance
        // and miss on the other.
        expectMatrixNear(inv * m, ofMatrix4x4(), 1e-5f, name + ": inverse * m");
        expectMatrixNear(m * inv, ofMatrix4x4(), 1e-5f, name + ": m * inverse");
        // Tolerance 0: the static form must give the very same floats as the member.
        expectMatrixNear(ofMatrix4x4::getInverseOf(m), inv, 0, name + ": getInverseOf");
    }
}

TEST(MatrixTest, SingularMatricesInvertToTheIdentityWithAWarning) {
    float zeros[16] = {};
    float dependent[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // second column twice the first
    // The NaN sits at index 5, the second diagonal element, so it gets into the determinant. A NaN
    // compares false with everything, so a plain test for a determinant equal to zero would let it
    // through.
    float notFinite[16] = {1, 0, 0, 0, 0, NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<std::pair<std::string, ofMatrix4x4>> cases = {
        {"zero scale", ofMatrix4x4::newScaleMatrix(2, 0, 1)},
        {"all zeros", ofMatrix4x4(zeros)},
        {"dependent columns", ofMatrix4x4(dependent)},
        {"not a number", ofMatrix4x4(notFinite)},
    };
    for (const auto& [name, m] : cases) {
        ofMatrix4x4 inv;
        const std::string out = glintTest::capturedStdout([&] { inv = m.getInverse(); });
        EXPECT_EQ(inv, ofMatrix4x4()) << name;
        // The whole output is compared, so a missing warning, a second one or a changed wording
        // fails.
        EXPECT_EQ(out, "OF_WARNING: ofMatrix4x4::getInverse - the matrix is singular, using the identity\n") << name;
    }
}

TEST(MatrixTest, FarTranslationsInvertWithoutAWarning) {
    // The eye's distance ends up in the translation column of the view matrix. Above 2^24 =
    // 16777216 a float can only step by 2, so 2e7 is a place where single units are already lost.
    const ofMatrix4x4 farCamera = ofMatrix4x4::newLookAtMatrix({0, 0, 2e7f}, {0, 0, 0}, {0, 1, 0});
    const struct {
        const char* name;
        ofMatrix4x4 m;
        ofVec3f point;  // a point the inverse must bring back
    } cases[] = {
        {"translate 1e7", ofMatrix4x4::newTranslationMatrix(1e7f, 0, 0), {3, 4, 5}},
        {"turned and moved far", ofMatrix4x4::newTranslationMatrix(5e6f, -8e6f, 1e7f) * ofMatrix4x4::newRotationMatrix(30, 0, 0, 1), {3, 4, 5}},
        {"camera at 2e7", farCamera, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ofMatrix4x4 inv;
        const std::string out = glintTest::capturedStdout([&] { inv = c.m.getInverse(); });
        EXPECT_EQ(out, "") << c.name;
        // Within the float spacing at the translation's size.
        const float spacing = (std::fabs(c.m(0, 3)) + std::fabs(c.m(1, 3)) + std::fabs(c.m(2, 3))) * 1.2e-7f;
        expectVecNear(inv.transformPoint(c.m.transformPoint(c.point)), c.point, spacing + 1e-5f, c.name);
    }
    // The 2D homogeneous case of a 3x3 matrix.
    const ofMatrix3x3 shifted(1, 0, 1e7f, 0, 2, 0, 0, 0, 1);
    ofMatrix3x3 inv;
    const std::string out = glintTest::capturedStdout([&] { inv = shifted.getInverse(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(inv(0, 2), -1e7f);
    EXPECT_EQ(inv(1, 1), 0.5f);
    // A far translation does not hide a singular linear part.
    const ofMatrix4x4 squashed = ofMatrix4x4::newScaleMatrix(1, 0, 1) * ofMatrix4x4::newTranslationMatrix(1e7f, 0, 0);
    EXPECT_NE(glintTest::capturedStdout([&] { squashed.getInverse(); }), "");
}

TEST(MatrixTest, TheCurrentMatrixBeforeAnyWindowIsTheIdentity) {
    // Unit tests run without a GL context.
    for (int which : {OF_MATRIX_MODELVIEW, OF_MATRIX_PROJECTION}) {
        // Starts as something other than the identity, so that the comparison below shows the
        // call's result and not a leftover.
        ofMatrix4x4 m(ofMatrix4x4::newScaleMatrix(3, 3, 3));
        const std::string out = glintTest::capturedStdout([&] { m = ofGetCurrentMatrix(which); });
        EXPECT_EQ(m, ofMatrix4x4()) << which;
        EXPECT_EQ(out, "OF_WARNING: ofGetCurrentMatrix - no window yet, using the identity\n") << which;
    }
}

TEST(MatrixTest, LayoutTransposeAndProductOrder) {
    const ofMatrix4x4 t = ofMatrix4x4::newTranslationMatrix(5, 6, 7);
    // GL's order: the translation sits in floats 12..14.
    EXPECT_EQ(t.getPtr()[12], 5);
    EXPECT_EQ(t.getPtr()[13], 6);
    EXPECT_EQ(t.getPtr()[14], 7);
    EXPECT_EQ(t(0, 3), 5);
    // Transposing moves the translation from the last column to the bottom row: 5 goes from (0, 3)
    // to (3, 0). No arithmetic is involved, so transposing twice must restore equal floats.
    const ofMatrix4x4 tt = ofMatrix4x4::getTransposedOf(t);
    EXPECT_EQ(tt(3, 0), 5);
    EXPECT_EQ(tt(0, 3), 0);
    EXPECT_EQ(tt.getTransposed(), t);

    // a * b applies b first: scale, then translate.
    const ofMatrix4x4 s = ofMatrix4x4::newScaleMatrix(2, 2, 2);
    // Scaling first takes (1, 1, 1) to (2, 2, 2), and the move then gives (7, 8, 9). In the other
    // order the point moves to (6, 7, 8) and doubles to (12, 14, 16). Small whole numbers allow
    // tolerance 0.
    expectVecNear((t * s).transformPoint({1, 1, 1}), {7, 8, 9}, 0, "translate * scale");
    expectVecNear((s * t).transformPoint({1, 1, 1}), {12, 14, 16}, 0, "scale * translate");
    ofMatrix4x4 acc = t;
    // The compound form multiplies on the right, so s acts before what acc already held.
    acc *= s;
    EXPECT_EQ(acc, t * s);
}

TEST(MatrixTest, PointsDirectionsAndHomogeneousVectors) {
    // The quarter turn about z acts first: (1, 0, 0) becomes (0, 1, 0), and the move makes it (10,
    // 1, 0). A direction skips the move and stays (0, 1, 0).
    const ofMatrix4x4 m = ofMatrix4x4::newTranslationMatrix(10, 0, 0) * ofMatrix4x4::newRotationMatrix(90, 0, 0, 1);
    expectVecNear(m.transformPoint({1, 0, 0}), {10, 1, 0}, 1e-6f, "point");
    expectVecNear(m * ofVec3f(1, 0, 0), {10, 1, 0}, 1e-6f, "m * point");
    expectVecNear(m.transformDirection({1, 0, 0}), {0, 1, 0}, 1e-6f, "direction");
    // The translation is weighted by w: with w = 2 the x is 0 + 2 * 10 = 20. The product with a 4D
    // vector keeps w and does not divide by it, unlike transformPoint.
    const ofVec4f h = m * ofVec4f(1, 0, 0, 2);
    EXPECT_NEAR(h.x, 20, 1e-5);
    EXPECT_NEAR(h.y, 1, 1e-5);
    EXPECT_EQ(h.w, 2);
    // A perspective projection divides by w: the near plane's centre goes to depth -1.
    const ofMatrix4x4 p = ofMatrix4x4::newPerspectiveMatrix(90, 1, 1, 10);
    expectVecNear(p.transformPoint({0, 0, -1}), {0, 0, -1}, 1e-6f, "near plane");
    // With a 90-degree view the half height at distance 10 is 10 * tan(45) = 10, so this point is
    // the corner of the far plane and lands on (1, 1, 1).
    expectVecNear(p.transformPoint({10, 10, -10}), {1, 1, 1}, 1e-5f, "far corner");
}

TEST(MatrixTest, DecompositionFindsTranslationRotationAndScale) {
    // The scales are all positive because signs are ambiguous: scaling by (-1, 1, -1) is the same
    // matrix as half a turn about y, so a negative pair could not be read back as it was given.
    const struct {
        const char* name;
        ofVec3f translation;
        float angle;
        ofVec3f axis;
        ofVec3f scale;
    } cases[] = {
        {"plain", {1, 2, 3}, 40, {0, 0, 1}, {1, 1, 1}},
        {"scaled", {-4, 0, 9}, 75, {1, 1, 0}, {2, 3, 0.5f}},
        {"half turn", {0, 0, 0}, 180, {0, 1, 0}, {1, 2, 1}},  // trace -1: the other branch of the extraction
        {"almost half turn", {5, 5, 5}, 179, {1, -2, 3}, {4, 4, 4}},
        {"tiny", {0, 0, 0}, 10, {1, 0, 0}, {0.01f, 0.01f, 0.01f}},
    };
    for (const auto& c : cases) {
        const ofQuaternion q(c.angle, c.axis);
        // With the scale acting first, each column is a rotated unit axis times its scale.
        // Rotation keeps lengths, so the scale can be read from the columns, and dividing it out
        // leaves the pure rotation.
        const ofMatrix4x4 m = ofMatrix4x4::newTranslationMatrix(c.translation) * ofMatrix4x4::newRotationMatrix(q) *
                              ofMatrix4x4::newScaleMatrix(c.scale);
        expectVecNear(m.getTranslation(), c.translation, 1e-6f, c.name);
        expectVecNear(m.getScale(), c.scale, 1e-5f, c.name);
        expectSameRotation(m.getRotate(), q, 1e-5f, c.name);
    }
    // A matrix with perspective has no such decomposition: no rotation,
    // the column lengths as the scale.
    const ofMatrix4x4 p = ofMatrix4x4::newPerspectiveMatrix(90, 2, 1, 3);
    EXPECT_EQ(p.getRotate(), ofQuaternion());
    // The focal factor is 1 / tan(45) = 1, so x is 1 / aspect = 0.5 and y is 1. The depth term is
    // (3 + 1) / (1 - 3) = -2, of length 2. The -1 in the bottom row stays out of the length, which
    // would otherwise be the root of 5.
    expectVecNear(p.getScale(), {0.5f, 1, 2}, 1e-6f, "perspective");
}

TEST(MatrixTest, DegenerateConstructorsGiveTheIdentityWithAWarning) {
    // The matrices are made through functions so that each warning is printed inside the capture
    // and not while the table is built. The warning text leaves out the prefix and the newline,
    // which the comparison adds. Each row asks for something with no usable answer: an axis
    // without direction, a line of sight parallel to up, or a division by zero, as with near and
    // far both 5.
    const struct {
        const char* name;
        std::function<ofMatrix4x4()> make;
        const char* warning;
    } cases[] = {
        {"zero axis", [] { return ofMatrix4x4::newRotationMatrix(30, 0, 0, 0); },
         "ofMatrix4x4::makeRotationMatrix - zero rotation axis (0, 0, 0), no rotation"},
        {"axis not a number", [] { return ofMatrix4x4::newRotationMatrix(30, NAN, 0, 1); },
         "ofMatrix4x4::makeRotationMatrix - zero rotation axis (nan, 0, 1), no rotation"},
        {"angle not a number", [] { return ofMatrix4x4::newRotationMatrix(NAN, 0, 0, 1); },
         "ofMatrix4x4::makeRotationMatrix - the angle nan is not a finite number, no rotation"},
        {"infinite angle", [] { return ofMatrix4x4::newRotationMatrix(INFINITY, 0, 0, 1); },
         "ofMatrix4x4::makeRotationMatrix - the angle inf is not a finite number, no rotation"},
        {"zero quaternion", [] { return ofMatrix4x4::newRotationMatrix(ofQuaternion(0, 0, 0, 0)); },
         "ofMatrix4x4::makeRotationMatrix - zero quaternion, using the identity"},
        {"eye on centre", [] { return ofMatrix4x4::newLookAtMatrix({1, 2, 3}, {1, 2, 3}, {0, 1, 0}); },
         "ofMatrix4x4::makeLookAtMatrix - no view: the eye is on the centre or up is along the line of sight, "
         "using the identity"},
        {"up along the view", [] { return ofMatrix4x4::newLookAtMatrix({0, 5, 0}, {0, 0, 0}, {0, 1, 0}); },
         "ofMatrix4x4::makeLookAtMatrix - no view: the eye is on the centre or up is along the line of sight, "
         "using the identity"},
        {"zero aspect", [] { return ofMatrix4x4::newPerspectiveMatrix(60, 0, 1, 10); },
         "ofMatrix4x4::makePerspectiveMatrix - no view with fovy 60, aspect 0, near 1, far 10, using the identity"},
        {"flat field of view", [] { return ofMatrix4x4::newPerspectiveMatrix(180, 1, 1, 10); },
         "ofMatrix4x4::makePerspectiveMatrix - no view with fovy 180, aspect 1, near 1, far 10, using the identity"},
        {"near on far", [] { return ofMatrix4x4::newPerspectiveMatrix(60, 1, 5, 5); },
         "ofMatrix4x4::makePerspectiveMatrix - no view with fovy 60, aspect 1, near 5, far 5, using the identity"},
        {"empty box", [] { return ofMatrix4x4::newOrthoMatrix(0, 0, 0, 10, -1, 1); },
         "ofMatrix4x4::makeOrthoMatrix - empty box (0, 0, 0, 10, -1, 1), using the identity"},
    };
    for (const auto& c : cases) {
        // A scale of 3 is put in first, so the identity found afterwards must come from the call.
        ofMatrix4x4 m = ofMatrix4x4::newScaleMatrix(3, 3, 3);
        const std::string out = glintTest::capturedStdout([&] { m = c.make(); });
        EXPECT_EQ(m, ofMatrix4x4()) << c.name;
        EXPECT_TRUE(allFinite(m)) << c.name;
        EXPECT_EQ(out, std::string("OF_WARNING: ") + c.warning + "\n") << c.name;
    }
}

TEST(Matrix3x3Test, DeterminantInverseTransposeAndNormals) {
    const ofMatrix3x3 a(2, 0, 1, 1, 3, 0, 0, 1, 4);  // row by row
    EXPECT_EQ(a(0, 2), 1);
    EXPECT_EQ(a(1, 0), 1);
    EXPECT_EQ(a.getPtr()[1], 1);  // column after column
    // Expanded along the first row: 2 * (3 * 4 - 0 * 1) - 0 + 1 * (1 * 1 - 3 * 0) = 25.
    EXPECT_FLOAT_EQ(a.determinant(), 2 * 12 - 0 + 1 * 1);
    const ofMatrix3x3 prod = a.getInverse() * a;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(prod(r, c), r == c ? 1 : 0, 1e-6) << r << ", " << c;
    }
    EXPECT_EQ(a.getTransposed()(0, 2), 0);
    EXPECT_EQ(a.getTransposed()(2, 0), 1);
    // Multiplying by (1, 1, 1) adds up each row, giving 3, 4 and 5. Reading the rows as columns
    // would give 3, 4 and 5 in another pairing only by accident, so the element checks above
    // settle the layout.
    expectVecNear(a * ofVec3f(1, 1, 1), {3, 4, 5}, 0, "3x3 * v");

    std::string out = glintTest::capturedStdout([] {
        // The second row is twice the first, so the determinant is 0.
        EXPECT_EQ(ofMatrix3x3(1, 2, 3, 2, 4, 6, 0, 0, 1).getInverse(), ofMatrix3x3());
    });
    EXPECT_EQ(out, "OF_WARNING: ofMatrix3x3::getInverse - the matrix is singular, using the identity\n");

    // Squashed along x, a 45-degree surface's normal must turn so that it
    // stays perpendicular to the surface.
    const ofMatrix4x4 squash = ofMatrix4x4::newScaleMatrix(0.25f, 1, 1);
    const ofVec3f tangent = squash.transformDirection({1, -1, 0});
    // The tangent becomes (0.25, -1, 0). The inverse transpose of the squash turns the normal into
    // (4, 1, 0), and the dot product is 1 - 1 = 0. The plain matrix would give (0.25, 1, 0) and a
    // dot product of -0.9375.
    const ofVec3f normal = ofMatrix3x3(squash).getNormalMatrix() * ofVec3f(1, 1, 0);
    EXPECT_NEAR(tangent.dot(normal), 0, 1e-6);
}

TEST(QuaternionTest, AngleAxisRoundTripsThroughTheMatrix) {
    const struct {
        float angle;
        ofVec3f axis;
    } cases[] = {{0, {0, 0, 1}}, {30, {0, 0, 1}}, {90, {1, 0, 0}}, {135, {1, 2, 3}},
                 {180, {0, 1, 0}}, {270, {0, 0, 1}}, {-45, {1, 1, 0}}};
    for (const auto& c : cases) {
        const ofQuaternion q(c.angle, c.axis);
        EXPECT_NEAR(q.length(), 1, 1e-6) << c.angle;
        // Quaternion to matrix to quaternion.
        expectSameRotation(ofMatrix4x4(q).getRotate(), q, 1e-6f, "matrix round trip");
        // The same matrix as the angle and axis give.
        expectMatrixNear(ofMatrix4x4(q), ofMatrix4x4::newRotationMatrix(c.angle, c.axis), 1e-6f, "angle-axis matrix");
        float angle;
        ofVec3f axis;
        q.getRotate(angle, axis);
        const ofQuaternion back(angle, axis);
        expectSameRotation(back, q, 1e-6f, "getRotate");
        // Only here does the pair come back as it was given. At 0 the axis is arbitrary, -45 about
        // an axis equals 45 about its opposite, and 270 equals 90 the other way round, so those
        // cases are checked as rotations only.
        if (c.angle > 0 && c.angle <= 180) {
            EXPECT_NEAR(angle, c.angle, 1e-4) << c.angle;
            expectVecNear(axis, c.axis.normalized(), 1e-6f, "axis");
        }
    }
    // The -1 shows that getRotate really writes the angle. The identity has no axis of its own,
    // and the z axis is the one promised for it.
    float angle = -1;
    ofVec3f axis;
    ofQuaternion().getRotate(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, ofVec3f(0, 0, 1));
}

TEST(QuaternionTest, CompositionOrderMatchesTheMatrices) {
    const ofQuaternion a(90, ofVec3f(0, 0, 1));
    const ofQuaternion b(90, ofVec3f(1, 0, 0));
    // a * b turns by b first: y goes to z under b, and z stays under a.
    expectVecNear((a * b) * ofVec3f(0, 1, 0), {0, 0, 1}, 1e-6f, "b then a");
    // Here a acts first and takes y to -x, which the turn about x then leaves alone.
    expectVecNear((b * a) * ofVec3f(0, 1, 0), {-1, 0, 0}, 1e-6f, "a then b");
    expectVecNear((a * b) * ofVec3f(2, 3, 4), a * (b * ofVec3f(2, 3, 4)), 1e-6f, "associates with vectors");
    expectMatrixNear(ofMatrix4x4(a * b), ofMatrix4x4(a) * ofMatrix4x4(b), 1e-6f, "matrix of the product");
    ofQuaternion c = a;
    c *= b;
    EXPECT_EQ(c, a * b);

    // Inverse and conjugate undo the rotation; the inverse also undoes the length.
    const ofQuaternion q(0.2f, -0.4f, 1.0f, 2.0f);
    const ofQuaternion one = q * q.inverse();
    expectSameRotation(one, ofQuaternion(), 1e-6f, "q * inverse");
    expectSameRotation(a * a.conj(), ofQuaternion(), 1e-6f, "unit q * conj");
    EXPECT_NEAR(q.normalized().length(), 1, 1e-6);
    // Rotating with a quaternion of any length turns without stretching.
    expectVecNear(q * ofVec3f(1, 2, 3), q.normalized() * ofVec3f(1, 2, 3), 1e-6f, "length does not matter");
}

TEST(QuaternionTest, SlerpEndsAndMidpoint) {
    const ofQuaternion from(10, ofVec3f(0, 0, 1));
    const ofQuaternion to(90, ofVec3f(0, 0, 1));
    ofQuaternion q;
    q.slerp(0, from, to);
    expectSameRotation(q, from, 1e-6f, "start");
    q.slerp(1, from, to);
    expectSameRotation(q, to, 1e-6f, "end");
    q.slerp(0.5f, from, to);
    expectSameRotation(q, ofQuaternion(50, ofVec3f(0, 0, 1)), 1e-6f, "midpoint");
    // A quarter of the 80 degrees from 10 to 90 is 20, hence 30.
    q.slerp(0.25f, from, to);
    expectSameRotation(q, ofQuaternion(30, ofVec3f(0, 0, 1)), 1e-6f, "quarter: constant speed");
    // The shorter way round, whichever sign the end quaternion has.
    const ofQuaternion negated(-to.x, -to.y, -to.z, -to.w);
    // Slerp has to flip one end when their dot product is negative. Without that it would go 280
    // degrees the long way and have its midpoint at -130 instead of 50.
    q.slerp(0.5f, from, negated);
    expectSameRotation(q, ofQuaternion(50, ofVec3f(0, 0, 1)), 1e-6f, "negated end");
    // Between two different axes the midpoint is halfway in angle from both.
    const ofQuaternion x90(90, ofVec3f(1, 0, 0));
    const ofQuaternion y90(90, ofVec3f(0, 1, 0));
    q.slerp(0.5f, x90, y90);
    // q * x90.conj() is the turn that, applied after x90, gives q; y90 * q.conj() likewise leads
    // from q to y90. Equal angles for the two put q halfway.
    float angleToX, angleToY;
    ofVec3f axis;
    (q * x90.conj()).getRotate(angleToX, axis);
    (y90 * q.conj()).getRotate(angleToY, axis);
    EXPECT_NEAR(angleToX, angleToY, 1e-4);
    EXPECT_NEAR(q.length(), 1, 1e-6);
}

TEST(QuaternionTest, RotationBetweenDirections) {
    // The directions need not be unit length, so both sides are normalized in the check. For
    // opposite directions the cross product is zero and gives no axis; for equal or nearly equal
    // ones it is zero or tiny, and the result must still have length 1.
    const struct {
        ofVec3f from, to;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 3}, {1, 1, 0}}, {{1, 2, 3}, {1, 2, 3.0001f}},
        {{0, 0, 1}, {0, 0, -1}},  // opposite: half a turn about a perpendicular axis
        {{2, 0, 0}, {-5, 0, 0}},  {{1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        ofQuaternion q;
        q.makeRotate(c.from, c.to);
        expectVecNear(q * c.from.normalized(), c.to.normalized(), 1e-5f, "from onto to");
        EXPECT_NEAR(q.length(), 1, 1e-6);
    }
    // Starts away from the identity, so that the check proves makeRotate resets the quaternion
    // rather than leaving it as it was.
    ofQuaternion q(0.1f, 0.2f, 0.3f, 0.4f);
    const std::string out = glintTest::capturedStdout([&] { q.makeRotate(ofVec3f(), ofVec3f(1, 0, 0)); });
    EXPECT_EQ(q, ofQuaternion());
    EXPECT_EQ(out, "OF_WARNING: ofQuaternion::makeRotate - zero direction, no rotation\n");
}

TEST(QuaternionTest, EulerAnglesInDegrees) {
    // The y angles stay within 90 degrees so that getEuler can return the same triple. Beyond that
    // two triples describe one rotation: (0, 100, 0) equals (180, 80, 180).
    const ofVec3f angles[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, -60}, {10, 20, 30}, {-170, 80, 95}};
    for (const ofVec3f& e : angles) {
        ofQuaternion q;
        q.setEuler(e);
        // About x first, then y, then z.
        const ofQuaternion composed =
            ofQuaternion(e.z, ofVec3f(0, 0, 1)) * ofQuaternion(e.y, ofVec3f(0, 1, 0)) * ofQuaternion(e.x, ofVec3f(1, 0, 0));
        expectSameRotation(q, composed, 1e-6f, "setEuler");
        expectVecNear(q.getEuler(), e, 1e-3f, "getEuler");
    }
}

TEST(QuaternionTest, DegenerateInputGivesTheIdentityWithAWarning) {
    ofQuaternion q(1, 2, 3, 4);
    std::string out = glintTest::capturedStdout([&] { q.makeRotate(45, 0, 0, 0); });
    EXPECT_EQ(q, ofQuaternion());
    EXPECT_EQ(out, "OF_WARNING: ofQuaternion::makeRotate - zero rotation axis (0, 0, 0), no rotation\n");

    // The constructor reports under makeRotate's name, and the earlier value of q is replaced by
    // the identity.
    out = glintTest::capturedStdout([&] { q = ofQuaternion(NAN, ofVec3f(0, 1, 0)); });
    EXPECT_EQ(q, ofQuaternion());
    EXPECT_EQ(out, "OF_WARNING: ofQuaternion::makeRotate - the angle nan is not a finite number, no rotation\n");

    const ofQuaternion zero(0, 0, 0, 0);
    // Three calls but two warnings: turning a vector by the zero quaternion returns it unchanged
    // and prints nothing. The expected text also fixes the order, and normalized() reports as
    // normalize.
    out = glintTest::capturedStdout([&] {
        EXPECT_EQ(zero.inverse(), ofQuaternion());
        EXPECT_EQ(zero.normalized(), ofQuaternion());
        expectVecNear(zero * ofVec3f(1, 2, 3), {1, 2, 3}, 0, "zero quaternion turns nothing");
    });
    EXPECT_EQ(out,
              "OF_WARNING: ofQuaternion::inverse - zero quaternion, using the identity\n"
              "OF_WARNING: ofQuaternion::normalize - zero quaternion, using the identity\n");
}

}  // namespace
