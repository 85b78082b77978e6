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
// Clears what is drawn into now (the window, or a framebuffer between its
// begin() and end()) to (r, g, b, a) on 0-255, and its depth buffer; the
// background colour stays as it is.
void ofClear(float r, float g, float b, float a = 0.0f);
void ofClear(const ofColor& color);
void ofSetBackgroundAuto(bool autoClear);
bool ofGetBackgroundAuto();
// The background colour as four floats (r, g, b, a) on the 0-1 scale.
float* ofGetBackgroundColor();
// Loads a projection in which one unit is one window pixel, (0, 0) top-left, y down.
void ofSetupScreen();
// The same projection for a surface of width x height pixels (an offscreen
// framebuffer's own size, say).
void ofSetupScreen(float width, float height);
// Client arrays, blending off, grey background, opaque white: matches the drawing state.
void ofSetupGraphicDefaults();
