// A camera the mouse moves: it orbits a target like a trackball, zooms and
// pans, listening to the frame's own mouse events.
#pragma once

#include "3d/ofCamera.h"
#include "frame/ofEvents.h"

#include <cstdint>

// An ofCamera that looks at a target from a distance and follows the mouse
// inside the viewport it last drew in (the whole window before that):
//   - drag with the left button: the scene turns like a trackball under the
//     pointer (the camera orbits the target the other way);
//   - scroll, or drag up and down with the right button: zoom in and out
//     (the distance to the target shrinks or grows; zooming in stops at
//     the near clip, zooming out at the far clip);
//   - drag with the middle button, or with the left one while Shift is
//     held: pan (camera and target move along the view, the point under the
//     pointer stays under it);
//   - double-click with the left button: back to where the sketch last put
//     the camera (reset()).
// It listens through ofEvents, after the sketch's hooks, which see every
// report as well. It starts on its target (0, 0, 0) looking down -z; while
// it sits on its target, begin() backs it away along its line of sight to
// the distance at which, as in the 2D screen, one unit at the target is one
// pixel (for the viewport's height and the field of view).
class ofEasyCam : public ofCamera {
public:
    ofEasyCam();
    // A copy listens to the mouse if the original does.
    ofEasyCam(const ofEasyCam& other);
    ofEasyCam& operator=(const ofEasyCam& other);
    ~ofEasyCam() override;

    // The point the camera orbits and looks at: the camera stays where it is
    // and turns to look at it (keeping its up as near as it can). A point
    // that is not finite is refused with a warning.
    void setTarget(const ofVec3f& target);
    ofVec3f getTarget() const { return target; }
    // Puts the camera at distance from the target, backward along its line of
    // sight; a distance that is not finite and above 0 is refused with a warning.
    void setDistance(float distance);
    float getDistance() const;

    // Back to where the sketch last put the camera (target, position and
    // orientation), undoing what the mouse did since.
    void reset();

    void enableMouseInput();
    void disableMouseInput();
    bool getMouseInputEnabled() const { return mouseInput; }

    void begin() override;
    void begin(float x, float y, float width, float height) override;

private:
    void onMousePressed(const void* sender, ofMouseEventArgs& args);
    void onMouseDragged(const void* sender, ofMouseEventArgs& args);
    void onMouseReleased(const void* sender, ofMouseEventArgs& args);

    enum class Drag { Still, Orbit, Zoom, Pan };  // (X11 headers define None)

    struct Placement {
        ofVec3f target;
        ofVec3f position;
        ofQuaternion orientation;
        bool operator==(const Placement& o) const {
            return target == o.target && position == o.position && orientation == o.orientation;
        }
    };
    Placement placement() const { return {target, position, orientation}; }
    void place(const Placement& p);
    void backAwayFromTarget(int viewportHeight);
    bool insideViewport(int x, int y) const;
    ofVec3f trackballPoint(int x, int y) const;
    void zoomBy(float factor);

    ofVec3f target;
    bool mouseInput = false;         // listening to ofEvents
    int viewport[4] = {0, 0, 0, 0};  // GL's viewport of the last begin(); empty: the window

    Placement home;                  // where reset() goes
    bool homeSet = false;
    Placement afterMouse;            // the placement the mouse last left; anything else is the sketch's
    Drag drag = Drag::Still;
    int dragButton = -1;
    int lastX = 0;                   // pointer at the previous report of the drag
    int lastY = 0;
    ofVec3f lastBallPoint;           // trackball point under it
    std::uint64_t lastClickMicros = 0;  // time and place of the last left press, for double-clicks
    int lastClickX = 0;
    int lastClickY = 0;
    bool clickPending = false;
};
