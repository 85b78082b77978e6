// Internal to the frame: the process-wide state of the one GLUT window, shared
// by the window object, the frame loop and the input routing, and the GLUT
// callbacks those define.
#pragma once

#include "utils/ofConstants.h"

#include <cstdint>

class ofBaseApp;

struct ofAppGlutWindowState {
    int windowMode = OF_WINDOW;            // current screen mode
    bool screenModeChangePending = true;   // a mode change waits for the next display pass
    int requestedWidth = 0;                // size restored when full screen is left
    int requestedHeight = 0;
    int savedWindowX = -1;                 // position saved when full screen is entered
    int savedWindowY = -1;
    int windowWidth = 0;                   // last known window size (set up, then every reshape)
    int windowHeight = 0;
    ofBaseApp* currentApp = nullptr;       // application whose hooks the callbacks call
    int frameCount = 0;                    // completed display passes
    int framesSinceResize = 0;             // display passes since the last reshape
    float smoothedFrameRate = 60.0f;       // measured frame rate
    double lastFrameTime = 0.0;            // seconds between the last two display passes
    float previousFrameSeconds = 0.0f;     // clock at the end of the previous display pass
    std::uint64_t previousFrameMicros = 0; // the same moment in microseconds, for exact intervals
    bool frameRateLimited = false;         // pacing on
    int millisPerFrame = 0;                // target frame period
    int previousIdleMillis = 0;            // clock at the previous idle pass
    bool setupScreenEnabled = true;        // each display pass loads the pixel projection
    int buttonInUse = 0;                   // button of the latest press or release
};

extern ofAppGlutWindowState ofGlutState;

// Frame loop callbacks.
void ofGlutIdle();
void ofGlutDisplay();
// Carries out a pending screen-mode change (start of a display pass).
void ofApplyPendingScreenMode();

// Milliseconds the idle pass sleeps when elapsed ms have passed since the
// previous one; a late pass (elapsed above the period) does not sleep (-1).
int ofPacingSleepMillis(int elapsed, int millisPerFrame);
// The moving average of the frame rate after a frame of diff seconds.
float ofSmoothedFrameRate(float previousRate, float diff);
// The idle pass's pacing: sleeps what is left of the frame period since the
// previous pass (nothing before the first frame, unpaced or late) and
// records this pass. Returns the milliseconds slept, or -1 for no sleep.
int ofPaceFrame();
// The display pass's measurement: the time since the previous pass becomes
// lastFrameTime and moves the smoothed frame rate.
void ofMeasureFrame();

// Moves the loop's recorded clock readings back by micros, the elapsed time a
// reset of the counter dropped.
void ofShiftFrameClock(std::uint64_t micros);
// ofGetElapsedTimef's reading at an elapsed time of micros microseconds.
float ofElapsedSecondsAt(std::uint64_t micros);
// Makes elapsed time read micros() (microseconds) from now on, counting from
// its current reading; null puts the system clock back.
void ofSetClockSource(std::uint64_t (*micros)());

// Input callbacks.
void ofGlutMouseButton(int button, int state, int x, int y);
void ofGlutMotion(int x, int y);
void ofGlutPassiveMotion(int x, int y);
void ofGlutKeyboard(unsigned char key, int x, int y);
void ofGlutKeyboardUp(unsigned char key, int x, int y);
void ofGlutSpecial(int key, int x, int y);
void ofGlutSpecialUp(int key, int x, int y);
void ofGlutReshape(int w, int h);
