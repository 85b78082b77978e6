// One particle of the fountain: a point moving at a constant velocity,
// drawn as a square copy of the sprite in its own colour, added to what is
// already in the window.
#pragma once

#include "graphics/ofBaseTypes.h"
#include "utils/ofTypes.h"

class Particle {
public:
    // Copies position and velocity (x, y and z); texture is not owned and
    // must outlive the particle. The colour is given afterwards with setColor.
    Particle(const ofxVec2f& position, const ofxVec2f& velocity, float size, ofBaseDraws* texture);

    // Moves the particle by its velocity once.
    void update();
    // Draws the sprite centred on pos, size x size, tinted by the particle's
    // colour with additive blending; leaves blending off.
    void draw();
    // Whether the centre lies outside the window; a centre exactly on an edge is inside.
    bool isOffscreen();
    // Takes r, g and b of color, each truncated toward zero; its alpha is not used.
    void setColor(const ofColor& color);

    ofxVec2f pos;          // centre in window pixels
    ofxVec2f vel;          // pixels per frame
    float size;            // side of the drawn square in pixels
    ofBaseDraws* texture;  // the sprite; not owned
    int r = 255;           // drawing colour, 0-255
    int g = 255;
    int b = 255;
    // The additive blend ignores alpha, so it never shows on screen; 255
    // keeps the colour opaque should the particle ever be drawn under the
    // ordinary alpha blend, and matches the alpha of the colours it is given.
    int a = 255;
};
