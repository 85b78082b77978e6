// Input routing: each GLUT report reaches the application's hook first and
// the matching global event second. Mouse reports wait for the first frame.
#include "frame/ofAppGlutWindowState.h"
#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "utils/ofLog.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {

// One argument record per callback; fields a callback doesn't fill keep their values.
ofKeyEventArgs keyPressedArgs;
ofKeyEventArgs keyReleasedArgs;
ofKeyEventArgs specialPressedArgs;
ofKeyEventArgs specialReleasedArgs;
// The button field is not filled for plain movement, so it stays 0 unless a listener changes it.
ofMouseEventArgs mouseMovedArgs;
ofMouseEventArgs mouseDraggedArgs;
ofMouseEventArgs mouseButtonArgs;
ofResizeEventArgs resizeArgs;

// Listeners get the caller's record by reference, so a change one of them makes to the key is seen
// by those after it. The hook has already run by then with its own copy.
void notifyKeyPressed(ofKeyEventArgs& args, int key) {
    if (ofGlutState.currentApp) ofGlutState.currentApp->keyPressed(key);
    args.key = key;
    ofEvents.keyPressed.notify(nullptr, args);
}

void notifyKeyReleased(ofKeyEventArgs& args, int key) {
    if (ofGlutState.currentApp) ofGlutState.currentApp->keyReleased(key);
    args.key = key;
    ofEvents.keyReleased.notify(nullptr, args);
}

}  // namespace

void ofGlutKeyboard(unsigned char key, int, int) {
    const int k = key;
    notifyKeyPressed(keyPressedArgs, k);
    // Tested after the hook and the event, so the application still sees the Esc press. std::exit
    // then runs ofExitCallback and doesn't return to GLUT.
    if (k == OF_KEY_ESC) {
        ofLog(OF_VERBOSE, "GLUT OF app is being terminated!");
        std::exit(0);
    }
}

void ofGlutKeyboardUp(unsigned char key, int, int) { notifyKeyReleased(keyReleasedArgs, key); }

// GLUT numbers special keys separately from characters, and the two overlap: the left arrow is
// 100, the same as 'd'. The modifier marks the special ones, and the release must add it too so
// that both reports carry the same key.
void ofGlutSpecial(int key, int, int) { notifyKeyPressed(specialPressedArgs, key | OF_KEY_MODIFIER); }

void ofGlutSpecialUp(int key, int, int) { notifyKeyReleased(specialReleasedArgs, key | OF_KEY_MODIFIER); }

void ofGlutPassiveMotion(int x, int y) {
    // frameCount goes up at the end of a display pass, so reports are dropped until the first
    // frame has been drawn completely.
    if (ofGlutState.frameCount <= 0) return;
    if (ofBaseApp* app = ofGlutState.currentApp) {
        app->mouseX = x;
        app->mouseY = y;
        app->mouseMoved(x, y);
    }
    mouseMovedArgs.x = x;
    mouseMovedArgs.y = y;
    ofEvents.mouseMoved.notify(nullptr, mouseMovedArgs);
}

void ofGlutMotion(int x, int y) {
    if (ofGlutState.frameCount <= 0) return;
    if (ofBaseApp* app = ofGlutState.currentApp) {
        app->mouseX = x;
        app->mouseY = y;
        // GLUT's motion report names no button, so the one from the latest press or release is
        // used: after pressing 0 and then 2, a drag reports 2.
        app->mouseDragged(x, y, ofGlutState.buttonInUse);
    }
    mouseDraggedArgs.x = x;
    mouseDraggedArgs.y = y;
    mouseDraggedArgs.button = ofGlutState.buttonInUse;
    ofEvents.mouseDragged.notify(nullptr, mouseDraggedArgs);
}

void ofGlutMouseButton(int button, int state, int x, int y) {
    if (ofGlutState.frameCount <= 0) return;
    ofBaseApp* app = ofGlutState.currentApp;
    if (app) {
        app->mouseX = x;
        app->mouseY = y;
    }
    mouseButtonArgs.x = x;
    mouseButtonArgs.y = y;
    mouseButtonArgs.button = button;
    if (state == GLUT_DOWN) {
        if (app) app->mousePressed(x, y, button);
        ofEvents.mousePressed.notify(nullptr, mouseButtonArgs);
    } else if (state == GLUT_UP) {
        if (app) {
            // Both overloads are called, the detailed one first; an application that overrides
            // both gets two calls for each release.
            app->mouseReleased(x, y, button);
            app->mouseReleased();
        }
        ofEvents.mouseReleased.notify(nullptr, mouseButtonArgs);
    }
    // Stored last, so during the hooks and listeners above it still holds the button of the
    // previous report.
    ofGlutState.buttonInUse = button;
}

void ofGlutReshape(int w, int h) {
    ofGlutState.windowWidth = w;
    ofGlutState.windowHeight = h;
    if (ofGlutState.currentApp) ofGlutState.currentApp->windowResized(w, h);
    resizeArgs.width = w;
    resizeArgs.height = h;
    ofEvents.windowResized.notify(nullptr, resizeArgs);
    // With auto-clear off, ofGlutDisplay ends the next three passes (counts 0, 1 and 2) by
    // clearing to the background; drawing accumulates again after that.
    ofGlutState.framesSinceResize = 0;
}
