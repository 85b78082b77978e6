// The process-wide drawing state with its style mirror, the transform
// helpers and the plain shapes (rectangle, triangle, circle, ellipse, line)
// drawn from fixed scratch arrays through the shared vertex-array draw.
#include "graphics/ofGraphics.h"

#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr int maxCirclePoints = 1024;
constexpr int defaultCirclePoints = 22;  // what a circle gets before any resolution is set
constexpr size_t maxStyleHistory = 32;
constexpr double twoPi = 6.283185307179586;

ofStyle currentStyle;          // mirrors every setting below; defaults of ofStyle
bool fillShapes = true;        // filled (true) or outlined shapes
int rectMode = RECT_MODE_CORNER;  // how ofRect anchors at its position
bool smoothing = false;        // smooth outlines and lines

float circlePoints[maxCirclePoints * 2];    // unit-circle (cos, sin) pairs
int numCirclePoints = 0;                    // pairs of circlePoints in use
bool circleResolutionSet = false;           // a resolution was set explicitly
float circleScratch[maxCirclePoints * 2];   // a circle's or ellipse's transformed points

float rectScratch[4 * 2];      // the four corners of a rectangle
float triangleScratch[3 * 2];  // the three points of a triangle
float lineScratch[2 * 2];      // the two ends of a line

std::deque<ofStyle> styleHistory;  // saved styles, newest first, at most maxStyleHistory

int curveResolution = 20;  // steps per curve or Bezier segment of polygon shapes

// Fills the unit-circle table with count points; the angle advances in
// float steps, each point computed in double from the float angle.
void buildCircleTable(int count) {
    const float step = static_cast<float>(twoPi / count);
    float angle = 0.0f;
    for (int k = 0; k < count; ++k) {
        circlePoints[2 * k] = static_cast<float>(std::cos(static_cast<double>(angle)));
        circlePoints[2 * k + 1] = static_cast<float>(std::sin(static_cast<double>(angle)));
        angle += step;
    }
    numCirclePoints = count;
    currentStyle.circleResolution = count;
    circleResolutionSet = true;
}

// Circles drawn before any resolution is set use 22 points.
void ensureCircleTable() {
    if (!circleResolutionSet && numCirclePoints != defaultCirclePoints) buildCircleTable(defaultCirclePoints);
}

bool isWindingRule(int rule) {
    return rule == GLU_TESS_WINDING_ODD || rule == GLU_TESS_WINDING_NONZERO || rule == GLU_TESS_WINDING_POSITIVE ||
           rule == GLU_TESS_WINDING_NEGATIVE || rule == GLU_TESS_WINDING_ABS_GEQ_TWO;
}

// Shapes other than lines smooth only their outlines.
bool smoothShape() { return smoothing && !fillShapes; }

// Circle and ellipse: the unit table scaled by (rx, ry) about (x, y).
void drawRoundShape(float x, float y, float rx, float ry) {
    ensureCircleTable();
    ofGraphicsInternal::SmoothingBracket bracket(smoothShape());
    for (int k = 0; k < numCirclePoints; ++k) {
        circleScratch[2 * k] = x + rx * circlePoints[2 * k];
        circleScratch[2 * k + 1] = y + ry * circlePoints[2 * k + 1];
    }
    ofGraphicsInternal::drawVertices(fillShapes ? GL_TRIANGLE_FAN : GL_LINE_LOOP, circleScratch, numCirclePoints);
}

}  // namespace

namespace ofGraphicsInternal {

float colorFraction(float c) { return std::clamp(c / 255.0f, 0.0f, 1.0f); }

bool fillOn() { return fillShapes; }

bool smoothingOn() { return smoothing; }

int windingRule() { return currentStyle.polyMode; }

int currentCurveResolution() { return curveResolution; }

SmoothingBracket::SmoothingBracket(bool open) : open(open) {
    if (!open) return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

SmoothingBracket::~SmoothingBracket() {
    if (open) glPopAttrib();
}

}  // namespace ofGraphicsInternal

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }

void ofSetColor(int r, int g, int b, int a) {
    ofSetColor(ofColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)));
}

void ofSetColor(const ofColor& color) {
    const float fr = ofGraphicsInternal::colorFraction(color.r);
    const float fg = ofGraphicsInternal::colorFraction(color.g);
    const float fb = ofGraphicsInternal::colorFraction(color.b);
    const float fa = ofGraphicsInternal::colorFraction(color.a);
    glColor4f(fr, fg, fb, fa);
    currentStyle.color = ofColor(fr * 255.0f, fg * 255.0f, fb * 255.0f, fa * 255.0f);
}

void ofSetColor(int hexColor) {
    const unsigned int hex = static_cast<unsigned int>(hexColor);
    ofSetColor(static_cast<int>((hex >> 16) & 0xff), static_cast<int>((hex >> 8) & 0xff), static_cast<int>(hex & 0xff));
}

void ofFill() {
    fillShapes = true;
    currentStyle.fill = true;
}

void ofNoFill() {
    fillShapes = false;
    currentStyle.fill = false;
}

void ofSetRectMode(int mode) {
    if (mode == RECT_MODE_CORNER || mode == RECT_MODE_CENTER) rectMode = mode;
    currentStyle.rectMode = rectMode;
}

int ofGetRectMode() { return rectMode; }

void ofEnableAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    currentStyle.blending = true;
}

void ofDisableAlphaBlending() {
    glDisable(GL_BLEND);
    currentStyle.blending = false;
}

void ofEnableSmoothing() {
    smoothing = true;
    currentStyle.smoothing = true;
}

void ofDisableSmoothing() {
    smoothing = false;
    currentStyle.smoothing = false;
}

void ofSetLineWidth(float width) {
    glLineWidth(width);
    currentStyle.lineWidth = width;
}

void ofSetCircleResolution(int count) {
    const int resolution = std::clamp(count, 1, maxCirclePoints);
    if (resolution == 1 || resolution == numCirclePoints) return;
    buildCircleTable(resolution);
}

void ofPushMatrix() { glPushMatrix(); }

void ofPopMatrix() { glPopMatrix(); }

void ofTranslate(float x, float y, float z) { glTranslatef(x, y, z); }

void ofScale(float x, float y, float z) { glScalef(x, y, z); }

void ofRotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }

void ofRotate(float degrees) { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotateX(float degrees) { glRotatef(degrees, 1.0f, 0.0f, 0.0f); }

void ofRotateY(float degrees) { glRotatef(degrees, 0.0f, 1.0f, 0.0f); }

void ofRotateZ(float degrees) { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotate(const ofQuaternion& q) { glMultMatrixf(ofMatrix4x4(q).getPtr()); }

void ofMultMatrix(const ofMatrix4x4& m) { glMultMatrixf(m.getPtr()); }

void ofLoadMatrix(const ofMatrix4x4& m) { glLoadMatrixf(m.getPtr()); }

ofMatrix4x4 ofGetCurrentMatrix(int which) {
    GLenum query;
    switch (which) {
        case OF_MATRIX_MODELVIEW: query = GL_MODELVIEW_MATRIX; break;
        case OF_MATRIX_PROJECTION: query = GL_PROJECTION_MATRIX; break;
        default:
            ofLog(OF_WARNING, "ofGetCurrentMatrix - unknown matrix %d, using the identity", which);
            return ofMatrix4x4();
    }
    // Without a context GL writes nothing into m.
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_WARNING, "ofGetCurrentMatrix - no window yet, using the identity");
        return ofMatrix4x4();
    }
    float m[16];
    glGetFloatv(query, m);
    return ofMatrix4x4(m);
}

void ofRect(float x, float y, float w, float h) {
    ofGraphicsInternal::SmoothingBracket bracket(smoothShape());
    if (rectMode == RECT_MODE_CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    std::copy(corners, corners + 8, rectScratch);
    ofGraphicsInternal::drawVertices(fillShapes ? GL_TRIANGLE_FAN : GL_LINE_LOOP, rectScratch, 4);
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    ofGraphicsInternal::SmoothingBracket bracket(smoothShape());
    const float points[6] = {x1, y1, x2, y2, x3, y3};
    std::copy(points, points + 6, triangleScratch);
    ofGraphicsInternal::drawVertices(fillShapes ? GL_TRIANGLES : GL_LINE_LOOP, triangleScratch, 3);
}

void ofCircle(float x, float y, float radius) { drawRoundShape(x, y, radius, radius); }

void ofEllipse(float x, float y, float width, float height) { drawRoundShape(x, y, width * 0.5f, height * 0.5f); }

void ofLine(float x1, float y1, float x2, float y2) {
    ofGraphicsInternal::SmoothingBracket bracket(smoothing);
    const float points[4] = {x1, y1, x2, y2};
    std::copy(points, points + 4, lineScratch);
    ofGraphicsInternal::drawVertices(GL_LINES, lineScratch, 2);
}

ofStyle ofGetStyle() { return currentStyle; }

void ofSetStyle(const ofStyle& style) {
    ofSetColor(static_cast<int>(style.color.r), static_cast<int>(style.color.g), static_cast<int>(style.color.b),
               static_cast<int>(style.color.a));
    ofSetCircleResolution(style.circleResolution);
    ofSetLineWidth(style.lineWidth);
    ofSetRectMode(style.rectMode);
    ofSetPolyMode(style.polyMode);
    if (style.fill) {
        ofFill();
    } else {
        ofNoFill();
    }
    if (style.smoothing) {
        ofEnableSmoothing();
    } else {
        ofDisableSmoothing();
    }
    if (style.blending) {
        ofEnableAlphaBlending();
    } else {
        ofDisableAlphaBlending();
    }
}

void ofPushStyle() {
    styleHistory.push_front(currentStyle);
    if (styleHistory.size() > maxStyleHistory) styleHistory.resize(maxStyleHistory);
}

void ofPopStyle() {
    if (styleHistory.empty()) return;
    ofSetStyle(styleHistory.front());
    styleHistory.pop_front();
}

void ofSetPolyMode(int rule) {
    if (!isWindingRule(rule)) {
        ofLog(OF_ERROR, " error in ofSetPolyMode");
        return;
    }
    currentStyle.polyMode = rule;
}

void ofSetCurveResolution(int resolution) { curveResolution = std::max(resolution, 1); }
