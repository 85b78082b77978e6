// Background colour and auto-clear, the 2D pixel projection and the
// graphics defaults of a new window.
#include "frame/ofScreen.h"

#include "frame/ofAppRunner.h"
#include "utils/ofConstants.h"

#include <cmath>

namespace {

float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // r, g, b, a on 0-1; set by defaults or ofBackground
bool backgroundAuto = true;                           // each frame starts cleared

void clearNow() {
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// Dividing by 255.0f keeps the fraction, so 51 becomes 0.2. With auto-clear on, the colour shows
// at the next pass's clear; with it off, later passes no longer clear first, so it is done here.
void ofBackground(int r, int g, int b) {
    backgroundColor[0] = r / 255.0f;
    backgroundColor[1] = g / 255.0f;
    backgroundColor[2] = b / 255.0f;
    backgroundColor[3] = 1.0f;
    if (!backgroundAuto) clearNow();
}

void ofBackground(int grey) { ofBackground(grey, grey, grey); }

void ofBackground(const ofColor& color) {
    backgroundColor[0] = color.r / 255.0f;
    backgroundColor[1] = color.g / 255.0f;
    backgroundColor[2] = color.b / 255.0f;
    // Alpha comes from the colour here, while the r, g, b overload makes the background opaque.
    backgroundColor[3] = color.a / 255.0f;
    if (!backgroundAuto) clearNow();
}

void ofClear(float r, float g, float b, float a) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofClear(const ofColor& color) { ofClear(color.r, color.g, color.b, color.a); }

void ofSetBackgroundAuto(bool autoClear) { backgroundAuto = autoClear; }

bool ofGetBackgroundAuto() { return backgroundAuto; }

// Hands out the live array, not a copy: writing through it changes the background without the
// immediate clear ofBackground may do.
float* ofGetBackgroundColor() { return backgroundColor; }

void ofSetupScreen() { ofSetupScreen(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight())); }

void ofSetupScreen(float w, float h) {
    // Half of the 60 degrees given to gluPerspective, in radians; the two must change together or
    // a unit no longer matches a pixel.
    const float halfFov = 0.5235988f;
    const float eyeX = w / 2.0f;
    const float eyeY = h / 2.0f;
    // The distance at which the plane z = 0 exactly fills the view's height: for h = 600, 300 /
    // 0.577 is about 520, giving a near plane at 52 and a far plane at 5196.
    const float dist = eyeY / std::tan(halfFov);
    const float nearDist = dist / 10.0f;
    const float farDist = dist * 10.0f;
    const float aspect = w / h;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, aspect, nearDist, farDist);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);

    // Points pass through the translation first, then the flip: with h = 600, y = 0 becomes -600
    // and then 600, the top edge, while y = 600 ends at 0.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -h, 0.0f);
}

void ofSetupGraphicDefaults() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    backgroundColor[0] = backgroundColor[1] = backgroundColor[2] = 200.0f / 255.0f;
    backgroundColor[3] = 1.0f;
    if (!backgroundAuto) clearNow();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
