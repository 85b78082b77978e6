// The camera: its placement and lens, the matrices made from them, begin()
// and end() around drawing, and the world-to-window conversions.
#include "3d/ofCamera.h"

#include "3d/ofLightInternal.h"
#include "frame/ofAppRunner.h"
#include "platform/ofPlatform.h"
#include "utils/ofConstants.h"
#include "utils/ofLog.h"

#include <cmath>

namespace {

// One NaN or infinite component is enough to make the whole vector fail.
bool finite(const ofVec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Window pixel positions (origin top-left) are GL's window coordinates
// (origin bottom-left) turned upside down within the window's height.
float windowHeight() { return static_cast<float>(ofGetHeight()); }

}  // namespace

// Forwards to the vector overload so that the finiteness check stands in one place.
void ofCamera::setPosition(float x, float y, float z) { setPosition(ofVec3f(x, y, z)); }

void ofCamera::setPosition(const ofVec3f& p) {
    if (!finite(p)) {
        ofLog(OF_WARNING, "ofCamera::setPosition: the position is not a finite point; the camera stays where it is");
        return;
    }
    position = p;
}

// The stored quaternion is kept at unit length, because getModelViewMatrix() uses its conjugate as
// its inverse, which holds only for unit quaternions.
void ofCamera::setOrientation(const ofQuaternion& q) {
    const float length2 = q.length2();
    // A NaN or infinite component, or a square that overflows, shows up in the squared length, so
    // this one test covers them along with zero, which has no direction to normalize.
    if (!std::isfinite(length2) || length2 == 0.0f) {
        ofLog(OF_WARNING, "ofCamera::setOrientation: not a rotation (zero or not finite); the camera keeps its orientation");
        return;
    }
    orientation = q.normalized();
}

void ofCamera::lookAt(const ofVec3f& target, const ofVec3f& up) {
    const ofVec3f dir = target - position;
    if (!finite(target) || !finite(up) || dir.lengthSquared() == 0.0f) {
        ofLog(OF_WARNING, "ofCamera::lookAt: the target is the camera's position or not a finite point; the camera keeps its orientation");
        return;
    }
    const ofVec3f forward = dir.normalized();
    // The first of the wished up, the camera's own up and its old line of
    // sight (as a nod turns it) that stands off the new line of sight: the
    // latter two are perpendicular, so one of them always does.
    ofVec3f side;
    // The cross product's length is the candidate's length times the sine of its angle to forward,
    // so the test is relative to the candidate's size, and a zero up fails it too. For an
    // unrotated camera at the origin looking at (0, -5, 0), up and the camera's own up are both
    // parallel to forward; the old line of sight (0, 0, -1) then gives side (1, 0, 0) and true up
    // (0, 0, -1).
    for (const ofVec3f& candidate : {up, getUpDir(), getLookAtDir()}) {
        side = forward.cross(candidate);
        if (side.length() > 1e-6f * candidate.length()) break;
    }
    side.normalize();
    // Both factors are perpendicular unit vectors by now, so the result is a unit vector and needs
    // no normalizing.
    const ofVec3f trueUp = side.cross(forward);
    // The rotation whose columns are the camera's axes in the world: x side,
    // y up, z backward.
    ofMatrix4x4 axes;
    axes(0, 0) = side.x;
    axes(1, 0) = side.y;
    axes(2, 0) = side.z;
    axes(0, 1) = trueUp.x;
    axes(1, 1) = trueUp.y;
    axes(2, 1) = trueUp.z;
    // Forward is negated because the unrotated camera looks down -z, so its +z axis points
    // backward.
    axes(0, 2) = -forward.x;
    axes(1, 2) = -forward.y;
    axes(2, 2) = -forward.z;
    orientation = axes.getRotate().normalized();
}

ofVec3f ofCamera::getLookAtDir() const { return orientation * ofVec3f(0, 0, -1); }

ofVec3f ofCamera::getUpDir() const { return orientation * ofVec3f(0, 1, 0); }

ofVec3f ofCamera::getSideDir() const { return orientation * ofVec3f(1, 0, 0); }

void ofCamera::setFov(float degrees) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        ofLog(OF_WARNING, "ofCamera::setFov: %g degrees is not between 0 and 180; the field of view stays %g", degrees, fov);
        return;
    }
    fov = degrees;
}

void ofCamera::setNearClip(float distance) {
    // The limit is the far clip as it stands now, so the order of calls matters: with the defaults
    // of 1 and 10000, a near clip of 20000 is accepted only after the far clip has been raised
    // beyond it.
    if (!(distance > 0.0f && distance < farClip)) {
        ofLog(OF_WARNING, "ofCamera::setNearClip: %g is not above 0 and below the far clip %g; the near clip stays %g",
              distance, farClip, nearClip);
        return;
    }
    nearClip = distance;
}

void ofCamera::setFarClip(float distance) {
    if (!(distance > nearClip && std::isfinite(distance))) {
        ofLog(OF_WARNING, "ofCamera::setFarClip: %g is not finite and beyond the near clip %g; the far clip stays %g",
              distance, nearClip, farClip);
        return;
    }
    farClip = distance;
}

// While active this answers from the copy begin() took, so the matrices and conversions keep to
// that viewport even if GL's is changed in between.
void ofCamera::currentViewport(int viewport[4]) const {
    if (active) {
        for (int i = 0; i < 4; ++i) viewport[i] = activeViewport[i];
        return;
    }
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = ofGetWidth();
    viewport[3] = ofGetHeight();
    if (ofPlatformHasGLContext()) glGetIntegerv(GL_VIEWPORT, viewport);
}

void ofCamera::begin() { beginInViewport(nullptr); }

void ofCamera::begin(float x, float y, float width, float height) {
    // Beyond any screen (or not numbers at all) is no viewport GL could take.
    const float limit = 1e7f;
    // The bounds also keep the rounded values below within the range of int; a zero width or
    // height passes.
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit && width >= 0.0f && height >= 0.0f && width <= limit &&
          height <= limit)) {
        ofLog(OF_WARNING, "ofCamera::begin: the viewport %g, %g, %g x %g is not a rectangle; drawing in the current one",
              x, y, width, height);
        beginInViewport(nullptr);
        return;
    }
    // Window pixels from the top-left corner to GL's from the bottom-left.
    const int viewport[4] = {static_cast<int>(std::lround(x)),
                             static_cast<int>(std::lround(windowHeight() - y - height)),
                             static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    beginInViewport(viewport);
}

void ofCamera::beginInViewport(const int* viewport) {
    // There is a single set of saved state, so a nested begin() would overwrite what end() has to
    // restore.
    if (active) {
        ofLog(OF_WARNING, "ofCamera::begin: the camera is already drawing; call end() first");
        return;
    }
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_WARNING, "ofCamera::begin: there is no GL context yet: draw through the camera once the window is open");
        return;
    }
    glGetIntegerv(GL_MATRIX_MODE, &savedMatrixMode);
    glGetFloatv(GL_PROJECTION_MATRIX, savedProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    ownViewport = viewport != nullptr;
    if (ownViewport) {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        for (int i = 0; i < 4; ++i) activeViewport[i] = viewport[i];
    } else {
        for (int i = 0; i < 4; ++i) activeViewport[i] = savedViewport[i];
    }
    // Set before the matrices are made, since getProjectionMatrix() takes its proportions from
    // activeViewport only while active.
    active = true;

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(getProjectionMatrix().getPtr());
    // Loaded after the projection so that modelview stays the current matrix mode for the drawing
    // that follows, and before the lights, because GL transforms a light's position by the
    // modelview in force when it is set.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(getModelViewMatrix().getPtr());
    // Lights are placed in the world: seen from this camera now.
    ofLightInternal::placeEnabledLights();
}

void ofCamera::end() {
    if (!active) {
        ofLog(OF_WARNING, "ofCamera::end: the camera is not drawing; call begin() first");
        return;
    }
    // Cleared even when the GL context has gone, so that a later begin() is not refused.
    active = false;
    if (!ofPlatformHasGLContext()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(savedProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(savedModelview);
    // The matrix mode comes back last, as both loads above have to change it.
    glMatrixMode(static_cast<GLenum>(savedMatrixMode));
    if (ownViewport) glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

ofMatrix4x4 ofCamera::getProjectionMatrix() const {
    int viewport[4];
    currentViewport(viewport);
    // The cast comes before the division to avoid integer division: 800 x 600 gives 1.33, not 1.
    const float aspect = viewport[2] > 0 && viewport[3] > 0 ? static_cast<float>(viewport[2]) / viewport[3] : 1.0f;
    return ofMatrix4x4::newPerspectiveMatrix(fov, aspect, nearClip, farClip);
}

ofMatrix4x4 ofCamera::getModelViewMatrix() const {
    // The right-hand factor applies first: the world shifts to put the camera at the origin, then
    // turns by the inverse rotation. For an unrotated camera at (0, 0, 10), the world origin lands
    // at (0, 0, -10), in front of it.
    return ofMatrix4x4(orientation.conj()) * ofMatrix4x4::newTranslationMatrix(-position);
}

ofMatrix4x4 ofCamera::getModelViewProjectionMatrix() const { return getProjectionMatrix() * getModelViewMatrix(); }

ofVec3f ofCamera::worldToScreen(const ofVec3f& world) const {
    int viewport[4];
    currentViewport(viewport);
    const ofVec4f clip = getModelViewProjectionMatrix() * ofVec4f(world, 1.0f);
    if (clip.w == 0.0f) return ofVec3f(0.0f, 0.0f, -1.0f);
    const ofVec3f ndc(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w);
    // Maps -1..1 onto the viewport: with left 0 and width 800, an ndc.x of 0.5 lands at 600.
    const float glX = viewport[0] + (ndc.x + 1.0f) * 0.5f * viewport[2];
    const float glY = viewport[1] + (ndc.y + 1.0f) * 0.5f * viewport[3];
    return ofVec3f(glX, windowHeight() - glY, (ndc.z + 1.0f) * 0.5f);
}

ofVec3f ofCamera::screenToWorld(const ofVec3f& screen) const {
    int viewport[4];
    currentViewport(viewport);
    // An empty viewport counts as one pixel, which keeps the divisions below from dividing by
    // zero.
    const float w = viewport[2] > 0 ? static_cast<float>(viewport[2]) : 1.0f;
    const float h = viewport[3] > 0 ? static_cast<float>(viewport[3]) : 1.0f;
    // Undoes the steps of worldToScreen in reverse: in a full viewport 768 high, y 192 is 576 from
    // the bottom, and 576 / 768 * 2 - 1 = 0.5.
    const ofVec3f ndc((screen.x - viewport[0]) / w * 2.0f - 1.0f, (windowHeight() - screen.y - viewport[1]) / h * 2.0f - 1.0f,
                      screen.z * 2.0f - 1.0f);
    return getModelViewProjectionMatrix().getInverse().transformPoint(ndc);
}
