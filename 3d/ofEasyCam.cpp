// The mouse-driven camera: a trackball orbit about the target, zoom and pan
// from the frame's mouse events, double-click back to the sketch's placement.
#include "3d/ofEasyCam.h"

#include "frame/ofAppRunner.h"
#include "frame/ofTime.h"
#include "utils/ofConstants.h"
#include "utils/ofLog.h"
#include "utils/ofMath.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kLeft = 0;                          // GLUT's mouse buttons
constexpr int kMiddle = 1;
constexpr int kRight = 2;
constexpr int kWheelUp = 3;                       // freeglut reports the wheel as buttons 3 and 4
constexpr int kWheelDown = 4;
constexpr float kWheelZoom = 0.9f;                // distance factor of one wheel step toward the target
constexpr float kDragZoomPerHeight = 2.0f;        // a drag over the viewport's height zooms by e^2
constexpr std::uint64_t kDoubleClickMicros = 400000;
constexpr int kDoubleClickSlop = 4;               // pixels the second click may be off the first

bool finite(const ofVec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether Shift is down with the mouse report being handled. GLUT knows only
// inside its input callbacks, which is where the frame notifies mouse
// events; without GLUT (events notified by hand) it is not.
bool shiftHeld() { return glutGet(GLUT_INIT_STATE) && (glutGetModifiers() & GLUT_ACTIVE_SHIFT); }

}  // namespace

ofEasyCam::ofEasyCam() { enableMouseInput(); }

ofEasyCam::ofEasyCam(const ofEasyCam& other) : ofCamera(other), target(other.target) {
    std::copy(other.viewport, other.viewport + 4, viewport);
    home = other.home;
    homeSet = other.homeSet;
    afterMouse = other.afterMouse;
    if (other.mouseInput) enableMouseInput();
}

ofEasyCam& ofEasyCam::operator=(const ofEasyCam& other) {
    if (this == &other) return *this;
    ofCamera::operator=(other);
    target = other.target;
    std::copy(other.viewport, other.viewport + 4, viewport);
    home = other.home;
    homeSet = other.homeSet;
    afterMouse = other.afterMouse;
    drag = Drag::Still;
    if (other.mouseInput) enableMouseInput();
    else disableMouseInput();
    return *this;
}

ofEasyCam::~ofEasyCam() { disableMouseInput(); }

void ofEasyCam::setTarget(const ofVec3f& t) {
    if (!finite(t)) {
        ofLog(OF_WARNING, "ofEasyCam::setTarget: the target is not a finite point; the target stays");
        return;
    }
    target = t;
    if (position != target) lookAt(target, getUpDir());
}

void ofEasyCam::setDistance(float distance) {
    if (!(distance > 0.0f && std::isfinite(distance))) {
        ofLog(OF_WARNING, "ofEasyCam::setDistance: %g is not a finite distance above 0; the distance stays %g", distance,
              getDistance());
        return;
    }
    setPosition(target - getLookAtDir() * distance);
}

float ofEasyCam::getDistance() const { return (position - target).length(); }

void ofEasyCam::reset() {
    // Moved by the sketch since the mouse last moved it: it is where the sketch put it.
    if (!homeSet || !(placement() == afterMouse)) return;
    place(home);
    afterMouse = placement();
}

void ofEasyCam::enableMouseInput() {
    if (mouseInput) return;
    mouseInput = true;
    ofAddListener(ofEvents.mousePressed, this, &ofEasyCam::onMousePressed);
    ofAddListener(ofEvents.mouseDragged, this, &ofEasyCam::onMouseDragged);
    ofAddListener(ofEvents.mouseReleased, this, &ofEasyCam::onMouseReleased);
}

void ofEasyCam::disableMouseInput() {
    if (!mouseInput) return;
    mouseInput = false;
    drag = Drag::Still;
    ofRemoveListener(ofEvents.mousePressed, this, &ofEasyCam::onMousePressed);
    ofRemoveListener(ofEvents.mouseDragged, this, &ofEasyCam::onMouseDragged);
    ofRemoveListener(ofEvents.mouseReleased, this, &ofEasyCam::onMouseReleased);
}

void ofEasyCam::begin() {
    int current[4];
    currentViewport(current);
    backAwayFromTarget(current[3]);
    ofCamera::begin();
    if (isActive()) currentViewport(viewport);
}

void ofEasyCam::begin(float x, float y, float width, float height) {
    backAwayFromTarget(height > 0.0f && height <= 1e7f ? static_cast<int>(std::lround(height)) : 0);
    ofCamera::begin(x, y, width, height);
    if (isActive()) currentViewport(viewport);
}

void ofEasyCam::place(const Placement& p) {
    target = p.target;
    position = p.position;
    orientation = p.orientation;
}

void ofEasyCam::backAwayFromTarget(int viewportHeight) {
    if (position != target || viewportHeight <= 0) return;
    const float distance = viewportHeight * 0.5f / std::tan(fov * 0.5f * static_cast<float>(DEG_TO_RAD));
    setPosition(target - getLookAtDir() * distance);
}

bool ofEasyCam::insideViewport(int x, int y) const {
    if (viewport[2] <= 0 || viewport[3] <= 0) return true;
    const int top = ofGetHeight() - (viewport[1] + viewport[3]);
    return x >= viewport[0] && x < viewport[0] + viewport[2] && y >= top && y < top + viewport[3];
}

// The point of a sphere filling the smaller side of the viewport, seen from
// the front, under window pixel (x, y), in the camera's coordinates; off the
// sphere the point slides to its rim.
ofVec3f ofEasyCam::trackballPoint(int x, int y) const {
    float left = 0.0f, top = 0.0f;
    float width = static_cast<float>(ofGetWidth()), height = static_cast<float>(ofGetHeight());
    if (viewport[2] > 0 && viewport[3] > 0) {
        left = static_cast<float>(viewport[0]);
        top = static_cast<float>(ofGetHeight() - (viewport[1] + viewport[3]));
        width = static_cast<float>(viewport[2]);
        height = static_cast<float>(viewport[3]);
    }
    const float radius = std::max(1.0f, std::min(width, height) * 0.5f);
    ofVec3f p((x - left - width * 0.5f) / radius, (top + height * 0.5f - y) / radius, 0.0f);
    const float d2 = p.x * p.x + p.y * p.y;
    if (d2 < 1.0f) p.z = std::sqrt(1.0f - d2);
    else p.normalize();
    return p;
}

void ofEasyCam::zoomBy(float factor) {
    const ofVec3f offset = position - target;
    const float distance = offset.length();
    if (distance == 0.0f) return;
    // Zooming in stops at the near clip, zooming out at the far clip.
    float wanted = distance * factor;
    if (factor < 1.0f) wanted = std::max(wanted, std::min(distance, nearClip));
    else wanted = std::min(wanted, std::max(distance, farClip));
    position = target + offset * (wanted / distance);
}

void ofEasyCam::onMousePressed(const void*, ofMouseEventArgs& args) {
    if (!insideViewport(args.x, args.y)) return;
    // A placement the mouse did not leave is the sketch's: reset() comes back to it.
    if (!homeSet || !(placement() == afterMouse)) {
        home = placement();
        homeSet = true;
    }
    if (args.button == kWheelUp || args.button == kWheelDown) {
        zoomBy(args.button == kWheelUp ? kWheelZoom : 1.0f / kWheelZoom);
        afterMouse = placement();
        return;
    }
    if (args.button == kLeft) {
        const std::uint64_t now = ofGetElapsedTimeMicros();
        if (clickPending && now - lastClickMicros < kDoubleClickMicros &&
            std::abs(args.x - lastClickX) <= kDoubleClickSlop && std::abs(args.y - lastClickY) <= kDoubleClickSlop) {
            clickPending = false;
            drag = Drag::Still;
            reset();
            return;
        }
        clickPending = true;
        lastClickMicros = now;
        lastClickX = args.x;
        lastClickY = args.y;
    }
    if (args.button == kLeft) drag = shiftHeld() ? Drag::Pan : Drag::Orbit;
    else if (args.button == kMiddle) drag = Drag::Pan;
    else if (args.button == kRight) drag = Drag::Zoom;
    else return;
    dragButton = args.button;
    lastX = args.x;
    lastY = args.y;
    lastBallPoint = trackballPoint(args.x, args.y);
    afterMouse = placement();
}

void ofEasyCam::onMouseDragged(const void*, ofMouseEventArgs& args) {
    if (drag == Drag::Still) return;
    const int dx = args.x - lastX;
    const int dy = args.y - lastY;
    const float height = static_cast<float>(viewport[3] > 0 ? viewport[3] : std::max(1, ofGetHeight()));
    if (drag == Drag::Orbit) {
        const ofVec3f ball = trackballPoint(args.x, args.y);
        if (!(ball == lastBallPoint)) {
            // The scene turns by view-space turn under the pointer; the camera
            // turns the other way about the target: in the world, by
            // orientation * turn^-1 * orientation^-1.
            ofQuaternion turn;
            turn.makeRotate(lastBallPoint, ball);
            const ofQuaternion inverseTurn = turn.conj();
            const ofQuaternion worldTurn = orientation * inverseTurn * orientation.conj();
            position = target + worldTurn * (position - target);
            orientation = (orientation * inverseTurn).normalized();
            lastBallPoint = ball;
        }
    } else if (drag == Drag::Zoom) {
        // Up zooms in, down out.
        zoomBy(std::exp(dy * kDragZoomPerHeight / height));
    } else if (drag == Drag::Pan) {
        // World units per pixel at the target's distance, so the point under
        // the pointer stays under it.
        const float perPixel = 2.0f * getDistance() * std::tan(fov * 0.5f * static_cast<float>(DEG_TO_RAD)) / height;
        const ofVec3f shift = getSideDir() * (-dx * perPixel) + getUpDir() * (dy * perPixel);
        position += shift;
        target += shift;
    }
    lastX = args.x;
    lastY = args.y;
    afterMouse = placement();
}

void ofEasyCam::onMouseReleased(const void*, ofMouseEventArgs& args) {
    if (args.button == dragButton) drag = Drag::Still;
}
