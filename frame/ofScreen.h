// What each display pass needs around the application's drawing: the
// background colour and auto-clear rule, the 2D pixel projection and the
// graphics defaults applied once after the window opens.
#pragma once

#include "utils/ofTypes.h"

// Sets the background colour (0-255, not clamped); clears at once when auto-clear is off.
void ofBackground(int r, int g, int b);
// A grey background: ofBackground(grey, grey, grey).
void ofBackground(int grey);
// The colour's four components as the background (0-255, not clamped).
void ofBackground(const ofColor& color);
void ofSetBackgroundAuto(bool autoClear);
bool ofGetBackgroundAuto();
// The background colour as four floats (r, g, b, a) on the 0-1 scale.
float* ofGetBackgroundColor();
// Loads a projection in which one unit is one window pixel, (0, 0) top-left, y down.
void ofSetupScreen();
// Client arrays, blending off, grey background, opaque white: matches the drawing state.
void ofSetupGraphicDefaults();
