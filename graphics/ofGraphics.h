// The process-wide drawing state (colour, fill, rectangle mode, blending,
// smoothing, line width, circle resolution, transforms, styles) and the
// plain and polygon shapes drawn with it.
#pragma once

#include "utils/ofConstants.h"
#include "utils/ofMatrix4x4.h"
#include "utils/ofQuaternion.h"
#include "utils/ofTypes.h"

enum { RECT_MODE_CORNER = 0, RECT_MODE_CENTER = 1 };

// The GL matrices ofGetCurrentMatrix reads.
enum { OF_MATRIX_MODELVIEW = 0, OF_MATRIX_PROJECTION = 1 };

// Winding rules for polygon shapes (the GLU tessellator's values).
enum {
    OF_POLY_WINDING_ODD = 100130,
    OF_POLY_WINDING_NONZERO = 100131,
    OF_POLY_WINDING_POSITIVE = 100132,
    OF_POLY_WINDING_NEGATIVE = 100133,
    OF_POLY_WINDING_ABS_GEQ_TWO = 100134,
};

// A drawing style: everything ofPushStyle saves and ofPopStyle restores.
class ofStyle {
public:
    virtual ~ofStyle() = default;

    ofColor color;
    int polyMode = OF_POLY_WINDING_ODD;
    int rectMode = RECT_MODE_CORNER;
    bool fill = true;
    bool blending = false;
    bool smoothing = false;
    int circleResolution = 20;
    float lineWidth = 1.0f;
};

// Colour, components 0-255 clamped; the three-component and hex forms are opaque.
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
// 0xRRGGBB; higher bits are ignored.
void ofSetColor(int hexColor);
// The colour's four components (0-255, clamped, fractions kept).
void ofSetColor(const ofColor& color);

void ofFill();
void ofNoFill();
// RECT_MODE_CORNER or RECT_MODE_CENTER; any other value is ignored.
void ofSetRectMode(int mode);
int ofGetRectMode();

void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
// Smoothing applies to outlines and lines.
void ofEnableSmoothing();
void ofDisableSmoothing();
void ofSetLineWidth(float width);
// Points of a circle, clamped to 1..1024; 1 changes nothing.
void ofSetCircleResolution(int count);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
void ofScale(float x, float y, float z = 1.0f);
void ofRotate(float degrees, float x, float y, float z);
void ofRotate(float degrees);
void ofRotateX(float degrees);
void ofRotateY(float degrees);
void ofRotateZ(float degrees);
// Turns by the rotation of q (the zero quaternion: no turn, with a warning).
void ofRotate(const ofQuaternion& q);
// Multiplies the current GL matrix by m, so that m acts first on what is
// drawn next: ofMultMatrix(a) then ofMultMatrix(b) is ofMultMatrix(a * b).
void ofMultMatrix(const ofMatrix4x4& m);
// Replaces the current GL matrix with m.
void ofLoadMatrix(const ofMatrix4x4& m);
// The modelview (OF_MATRIX_MODELVIEW) or projection (OF_MATRIX_PROJECTION)
// matrix as GL holds it; any other value, or a call before the window
// exists, gives the identity, with a warning.
ofMatrix4x4 ofGetCurrentMatrix(int which);

void ofRect(float x, float y, float w, float h);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
void ofCircle(float x, float y, float radius);
void ofEllipse(float x, float y, float width, float height);
void ofLine(float x1, float y1, float x2, float y2);

ofStyle ofGetStyle();
void ofSetStyle(const ofStyle& style);
// Saves the current style; at most 32 are kept, the oldest dropped first.
void ofPushStyle();
// Restores the last saved style; does nothing when none is saved.
void ofPopStyle();

// Winding rule for polygon shapes; anything but the five rules is refused with an error line.
void ofSetPolyMode(int rule);
// Points per curve or Bezier segment of polygon shapes (at least 1).
void ofSetCurveResolution(int resolution);

// Polygon shapes: vertices between ofBeginShape and ofEndShape, tessellated
// with the current winding rule, filled or outlined as the fill mode says.
void ofBeginShape();
void ofVertex(float x, float y);
// A Catmull-Rom curve through the curve vertices (the first and last only steer).
void ofCurveVertex(float x, float y);
// A cubic Bezier from the previous vertex through two control points to (x3, y3);
// in an empty contour it starts at the first control point.
void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);
// Ends the current contour (closing its outline if bClose) and starts another.
void ofNextContour(bool bClose = false);
void ofEndShape(bool bClose = false);

// A Catmull-Rom segment from (x1, y1) to (x2, y2), steered by the outer points.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
// A cubic Bezier from (x0, y0) to (x3, y3) with control points (x1, y1), (x2, y2).
void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
