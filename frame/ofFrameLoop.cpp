// The frame loop: the idle pass paces the loop and updates the application,
// the display pass prepares the window, draws, presents and measures.
#include "frame/ofAppGlutWindowState.h"
#include "frame/ofAppRunner.h"
#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "frame/ofScreen.h"
#include "frame/ofTime.h"
#include "platform/ofPlatform.h"
#include "sound/ofSoundPlayer.h"

#include <GL/freeglut.h>

namespace {

ofEventArgs updateArgs;           // argument records of the loop's events
ofEventArgs drawArgs;
bool drawingToFrontBuffer = false;  // the last pass drew into the visible buffer

void clearToBackground() {
    const float* background = ofGetBackgroundColor();
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

int ofPacingSleepMillis(int elapsed, int millisPerFrame) {
    return elapsed <= millisPerFrame ? millisPerFrame - elapsed : -1;
}

float ofSmoothedFrameRate(float previousRate, float diff) {
    return 0.9f * previousRate + 0.1f * (1.0f / diff);
}

void ofGlutIdle() {
    ofAppGlutWindowState& s = ofGlutState;
    if (s.frameCount != 0 && s.frameRateLimited) {
        const int sleep = ofPacingSleepMillis(ofGetElapsedTimeMillis() - s.previousIdleMillis, s.millisPerFrame);
        if (sleep >= 0) ofPlatformPacingSleepMillis(sleep);
    }
    s.previousIdleMillis = ofGetElapsedTimeMillis();
    ofSoundUpdate();
    if (s.currentApp) s.currentApp->update();
    ofEvents.update.notify(nullptr, updateArgs);
    glutPostRedisplay();
}

void ofGlutDisplay() {
    ofAppGlutWindowState& s = ofGlutState;
    ofApplyPendingScreenMode();

    const int width = ofGetWidth();
    int height = ofGetHeight();
    if (height < 1) height = 1;
    glViewport(0, 0, width, height);

    const bool autoClear = ofGetBackgroundAuto();
    // Without auto-clear the frame is drawn into the visible buffer, so
    // drawing accumulates from frame to frame.
    if (!autoClear) {
        glDrawBuffer(GL_FRONT);
        drawingToFrontBuffer = true;
    } else if (drawingToFrontBuffer) {
        // Auto-clear is back on: frames are drawn and swapped again.
        glDrawBuffer(GL_BACK);
        drawingToFrontBuffer = false;
    }
    if (autoClear || s.frameCount < 3) clearToBackground();

    if (s.setupScreenEnabled) ofSetupScreen();
    if (s.currentApp) s.currentApp->draw();
    ofEvents.draw.notify(nullptr, drawArgs);

    if (autoClear) {
        glutSwapBuffers();
    } else if (s.framesSinceResize < 3) {
        clearToBackground();
    } else if (s.frameCount < 3) {
        glutSwapBuffers();
    } else {
        glFlush();
    }
    s.framesSinceResize++;

    const float now = ofGetElapsedTimef();
    const float diff = now - s.previousFrameSeconds;
    if (diff > 0.00001f) s.smoothedFrameRate = ofSmoothedFrameRate(s.smoothedFrameRate, diff);
    s.lastFrameTime = diff;
    s.previousFrameSeconds = now;
    s.frameCount++;
}
