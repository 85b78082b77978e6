// What the shape files of the drawing module share and applications do not
// see: reads of the drawing state, the vertex-array draw and the smoothing
// bracket. Not included by glint.h.
#pragma once

#include "utils/ofConstants.h"

namespace ofGraphicsInternal {

// True when shapes are filled, false when outlined.
bool fillOn();
// True when outlines and lines are smoothed.
bool smoothingOn();
// The winding rule for tessellated polygon shapes (a GLU_TESS_WINDING_* value).
int windingRule();
// Steps per curve or Bezier segment (at least 1).
int currentCurveResolution();

// The fraction GL receives for a 0-255 colour component: c / 255 clamped to [0, 1].
float colorFraction(int c);

// Draws count points of float (x, y) pairs with the client vertex array,
// which stays enabled afterwards.
void drawVertices(GLenum mode, const float* xy, int count);

// Line smoothing with alpha blending for the lifetime of the object when
// open is true; on destruction the enable flags and blend function in force
// before are restored.
class SmoothingBracket {
public:
    explicit SmoothingBracket(bool open);
    ~SmoothingBracket();
    SmoothingBracket(const SmoothingBracket&) = delete;
    SmoothingBracket& operator=(const SmoothingBracket&) = delete;

private:
    bool open;
};

}  // namespace ofGraphicsInternal
