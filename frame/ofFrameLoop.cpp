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

#include <cstdint>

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

int ofPaceFrame() {
    ofAppGlutWindowState& s = ofGlutState;
    int sleep = -1;
    if (s.frameCount != 0 && s.frameRateLimited) {
        // The millisecond readings are the low 32 bits of the 64-bit clock,
        // so their difference taken modulo 2^32 is the true interval, also
        // where the int reading turns negative or wraps.
        const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(ofGetElapsedTimeMillis()) -
                                                       static_cast<std::uint32_t>(s.previousIdleMillis));
        sleep = ofPacingSleepMillis(elapsed, s.millisPerFrame);
        if (sleep >= 0) ofPlatformPacingSleepMillis(sleep);
    }
    s.previousIdleMillis = ofGetElapsedTimeMillis();
    return sleep;
}

void ofMeasureFrame() {
    ofAppGlutWindowState& s = ofGlutState;
    const std::uint64_t nowMicros = ofGetElapsedTimeMicros();
    const float now = ofElapsedSecondsAt(nowMicros);
    // The interval comes from the microseconds, exact at any age and below a
    // millisecond; a previous reading set from outside is taken as it stands.
    double diff;
    if (s.previousFrameSeconds == ofElapsedSecondsAt(s.previousFrameMicros)) {
        diff = static_cast<double>(static_cast<std::int64_t>(nowMicros - s.previousFrameMicros)) / 1000000.0;
    } else {
        diff = now - s.previousFrameSeconds;
    }
    if (diff > 0.00001) s.smoothedFrameRate = ofSmoothedFrameRate(s.smoothedFrameRate, static_cast<float>(diff));
    s.lastFrameTime = diff;
    s.previousFrameSeconds = now;
    s.previousFrameMicros = nowMicros;
}

void ofShiftFrameClock(std::uint64_t micros) {
    ofAppGlutWindowState& s = ofGlutState;
    s.previousIdleMillis = static_cast<int>(static_cast<std::uint32_t>(s.previousIdleMillis) -
                                            static_cast<std::uint32_t>(micros / 1000u));
    // Before the first frame the readings are the start of the count, which
    // the reset moves along with it.
    if (s.frameCount == 0) return;
    // The microsecond reading may pass below zero: intervals are taken
    // modulo 2^64, so they stay exact. A seconds reading set from outside
    // moves by the same amount.
    const bool fromClock = s.previousFrameSeconds == ofElapsedSecondsAt(s.previousFrameMicros);
    s.previousFrameMicros -= micros;
    s.previousFrameSeconds = fromClock ? ofElapsedSecondsAt(s.previousFrameMicros)
                                       : s.previousFrameSeconds - static_cast<float>(micros / 1e6);
}

void ofGlutIdle() {
    ofAppGlutWindowState& s = ofGlutState;
    ofPaceFrame();
    // A stop signal or a window destroyed from outside ends the program
    // here, between frames, through the orderly exit.
    ofPlatformExitIfStopped();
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

    ofMeasureFrame();
    s.frameCount++;
}
