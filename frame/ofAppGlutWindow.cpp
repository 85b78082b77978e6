// The GLUT window: opening it, its queries and commands, and screen-mode
// switching. The frame loop and input routing live beside it.
#include "frame/ofAppGlutWindow.h"

#include "frame/ofAppGlutWindowState.h"
#include "frame/ofAppRunner.h"
#include "frame/ofEvents.h"
#include "frame/ofScreen.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

ofAppGlutWindowState ofGlutState;  // the one window's state; see the header for each field

namespace {

// glutInit keeps the argument vector; the program name, which GLUT puts
// before its messages, is all it gets.
char* programArgv[] = {nullptr, nullptr};
int programArgc = 1;

// Opens an ordinary window of w x h and applies the graphics defaults. A
// size beyond what GL can draw (X would wrap it to 16 bits, and the
// renderer's swap can overrun its buffers) opens the largest one instead.
void openWindow(int w, int h) {
    glutInitWindowSize(w, h);
    const int window = glutCreateWindow("");
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (largest[0] > 0 && largest[1] > 0 && (w > largest[0] || h > largest[1])) {
        const int fitW = std::min(w, static_cast<int>(largest[0]));
        const int fitH = std::min(h, static_cast<int>(largest[1]));
        ofLog(OF_WARNING, "ofSetupOpenGL: %d x %d is beyond the largest window, opening %d x %d instead", w, h, fitW,
              fitH);
        glutDestroyWindow(window);
        glutInitWindowSize(fitW, fitH);
        glutCreateWindow("");
    }
    ofSetupGraphicDefaults();
    ofGlutState.requestedWidth = glutGet(GLUT_WINDOW_WIDTH);
    ofGlutState.requestedHeight = glutGet(GLUT_WINDOW_HEIGHT);
}

}  // namespace

ofAppGlutWindow::ofAppGlutWindow() {
    // The size, the application and the native window survive a new window object.
    const ofAppGlutWindowState kept = ofGlutState;
    ofGlutState = ofAppGlutWindowState();
    ofGlutState.windowWidth = kept.windowWidth;
    ofGlutState.windowHeight = kept.windowHeight;
    ofGlutState.currentApp = kept.currentApp;
}

void ofAppGlutWindow::setGlutDisplayString(std::string str) { displayString = str; }

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    // Without a display there is nothing to run on: one line says so.
    if (!ofPlatformCheckDisplay()) std::exit(1);
    programArgv[0] = const_cast<char*>(ofPlatformProgramName());
    glutInit(&programArgc, programArgv);
    ofPlatformExitOnDisplayLoss();
    ofPlatformKeepFreedMemory();
    if (!displayString.empty()) {
        glutInitDisplayString(displayString.c_str());
    } else {
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    }
    ofGlutState.windowMode = screenMode;
    ofGlutState.screenModeChangePending = true;

    if (screenMode == OF_GAME_MODE) {
        char gameMode[64];
        std::snprintf(gameMode, sizeof gameMode, "%dx%d:%d@%d", w, h, 32, 60);
        glutGameModeString(gameMode);
        if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            ofLog(OF_ERROR, "game mode error: selected format (%s) not available \n", gameMode);
        }
        if (!glutEnterGameMode()) {
            // The display refused the mode and GLUT made no window: a
            // full-screen window keeps the program running instead of
            // ending in GLUT's "no windows" error.
            ofGlutState.windowMode = OF_FULLSCREEN;
            openWindow(w, h);
        }
    } else {
        openWindow(w, h);
    }
    ofGlutState.windowWidth = glutGet(GLUT_WINDOW_WIDTH);
    ofGlutState.windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
}

void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc(ofGlutMouseButton);
    glutMotionFunc(ofGlutMotion);
    glutPassiveMotionFunc(ofGlutPassiveMotion);
    glutIdleFunc(ofGlutIdle);
    glutDisplayFunc(ofGlutDisplay);
    glutKeyboardFunc(ofGlutKeyboard);
    glutKeyboardUpFunc(ofGlutKeyboardUp);
    glutSpecialFunc(ofGlutSpecial);
    glutSpecialUpFunc(ofGlutSpecialUp);
    glutReshapeFunc(ofGlutReshape);
    ofGlutState.framesSinceResize = 0;
    ofPlatformExitOnWindowClose();
    ofPlatformExitOnWindowLoss();
    ofPlatformExitOnStopSignals();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    ofGlutState.currentApp = app;
    if (app) {
        app->setup();
        app->update();
    }
    ofEventArgs setupArgs;
    ofEvents.setup.notify(nullptr, setupArgs);
    ofEventArgs updateArgs;
    ofEvents.update.notify(nullptr, updateArgs);
    glutMainLoop();
}

void ofAppGlutWindow::hideCursor() { glutSetCursor(GLUT_CURSOR_NONE); }

void ofAppGlutWindow::showCursor() { glutSetCursor(GLUT_CURSOR_LEFT_ARROW); }

void ofAppGlutWindow::setWindowPosition(int x, int y) { glutPositionWindow(x, y); }

void ofAppGlutWindow::setWindowShape(int w, int h) {
    // The window system has no window below one pixel: it would end the
    // program with an error, or read a negative size as a huge one.
    if (w < 1 || h < 1) {
        ofLog(OF_WARNING, "ofSetWindowShape: %d x %d refused, a window is at least 1 x 1 pixels", w, h);
        return;
    }
    // Nor one that GL can't draw whole: X keeps only 16 bits of a size, so a
    // larger one comes out wrapped, and the renderer's swap of a window past
    // its viewport limit can overrun its buffers and crash.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (largest[0] > 0 && largest[1] > 0 && (w > largest[0] || h > largest[1])) {
        ofLog(OF_WARNING, "ofSetWindowShape: %d x %d refused, the largest window is %d x %d pixels", w, h, largest[0],
              largest[1]);
        return;
    }
    glutReshapeWindow(w, h);
    ofGlutState.requestedWidth = w;
    ofGlutState.requestedHeight = h;
}

int ofAppGlutWindow::getFrameNum() { return ofGlutState.frameCount; }

float ofAppGlutWindow::getFrameRate() { return ofGlutState.smoothedFrameRate; }

double ofAppGlutWindow::getLastFrameTime() { return ofGlutState.lastFrameTime; }

ofPoint ofAppGlutWindow::getWindowPosition() {
    return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_X)), static_cast<float>(glutGet(GLUT_WINDOW_Y)), 0.0f);
}

ofPoint ofAppGlutWindow::getWindowSize() {
    return ofPoint(static_cast<float>(ofGlutState.windowWidth), static_cast<float>(ofGlutState.windowHeight), 0.0f);
}

ofPoint ofAppGlutWindow::getScreenSize() {
    return ofPoint(static_cast<float>(glutGet(GLUT_SCREEN_WIDTH)), static_cast<float>(glutGet(GLUT_SCREEN_HEIGHT)), 0.0f);
}

void ofAppGlutWindow::setFrameRate(float targetRate) {
    // 0 switches pacing off; a negative rate (or none at all) can only mean the same.
    if (!(targetRate > 0.0f)) {
        if (targetRate != 0.0f) ofLog(OF_WARNING, "ofSetFrameRate: no frame rate of %g, the loop runs unpaced", targetRate);
        ofGlutState.frameRateLimited = false;
        return;
    }
    ofGlutState.frameRateLimited = true;
    ofGlutState.millisPerFrame = static_cast<int>(1000.0f * (1.0f / targetRate));
    ofGlutState.smoothedFrameRate = targetRate;
}

void ofAppGlutWindow::setWindowTitle(std::string title) { glutSetWindowTitle(title.c_str()); }

int ofAppGlutWindow::getWindowMode() { return ofGlutState.windowMode; }

void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (ofGlutState.windowMode == OF_GAME_MODE) return;
    const int wanted = fullscreen ? OF_FULLSCREEN : OF_WINDOW;
    if (ofGlutState.windowMode != wanted) {
        ofGlutState.windowMode = wanted;
        ofGlutState.screenModeChangePending = true;
    }
}

void ofAppGlutWindow::toggleFullscreen() {
    if (ofGlutState.windowMode == OF_GAME_MODE) return;
    ofGlutState.screenModeChangePending = true;
    ofGlutState.windowMode = ofGlutState.windowMode == OF_WINDOW ? OF_FULLSCREEN : OF_WINDOW;
}

void ofAppGlutWindow::enableSetupScreen() { ofGlutState.setupScreenEnabled = true; }

void ofAppGlutWindow::disableSetupScreen() { ofGlutState.setupScreenEnabled = false; }

void ofApplyPendingScreenMode() {
    if (ofGlutState.windowMode == OF_GAME_MODE || !ofGlutState.screenModeChangePending) return;
    if (ofGlutState.windowMode == OF_FULLSCREEN) {
        ofGlutState.savedWindowX = glutGet(GLUT_WINDOW_X);
        ofGlutState.savedWindowY = glutGet(GLUT_WINDOW_Y);
        glutFullScreen();
    } else if (ofGlutState.windowMode == OF_WINDOW) {
        // Leaving GLUT's full screen restores the size it saved on entry,
        // which may be one the user dragged the window to; leave first and
        // restore the requested size at the next pass.
        if (glutGet(GLUT_FULL_SCREEN)) {
            glutLeaveFullScreen();
            return;
        }
        glutReshapeWindow(ofGlutState.requestedWidth, ofGlutState.requestedHeight);
        if (ofGlutState.frameCount > 0) glutPositionWindow(ofGlutState.savedWindowX, ofGlutState.savedWindowY);
    }
    ofGlutState.screenModeChangePending = false;
}
