// The runner: opening the GL window, handing the application to the frame,
// and the small queries and commands that work through the current window.
#pragma once

#include "frame/ofAppBaseWindow.h"
#include "frame/ofBaseApp.h"

#include <string>

// Makes window current and opens it; the caller keeps ownership and keeps it alive.
void ofSetupOpenGL(ofAppBaseWindow* window, int w, int h, int screenMode);
// Opens a GLUT window that lives until the process ends.
void ofSetupOpenGL(int w, int h, int screenMode);
// Takes ownership of app, sets it up and enters the main loop; does not return.
void ofRunApp(ofBaseApp* app);

ofBaseApp* ofGetAppPtr();
int ofGetFrameNum();
float ofGetFrameRate();
double ofGetLastFrameTime();
// Paces the loop to rate frames per second; 0 switches pacing off, and so
// does a negative rate, with a warning.
void ofSetFrameRate(int rate);
// Sleeps ms milliseconds.
void ofSleepMillis(int ms);
void ofHideCursor();
void ofShowCursor();
void ofSetWindowPosition(int x, int y);
// Asks for a window of w x h pixels; a width or height below 1 is refused with a warning.
void ofSetWindowShape(int w, int h);
int ofGetWindowPositionX();
int ofGetWindowPositionY();
int ofGetScreenWidth();
int ofGetScreenHeight();
// Stored window size in pixels (updated when GLUT reports a reshape).
int ofGetWidth();
int ofGetHeight();
int ofGetWindowMode();
void ofSetFullscreen(bool fullscreen);
void ofToggleFullscreen();
void ofEnableSetupScreen();
void ofDisableSetupScreen();
// Synchronises buffer swaps with the display where the driver allows it; otherwise does nothing.
void ofSetVerticalSync(bool on);
void ofSetWindowTitle(std::string title);

// The exit handler registered by ofRunApp: shuts the services down, calls the
// application's exit hook, notifies the exit event and deletes the application.
void ofExitCallback();
