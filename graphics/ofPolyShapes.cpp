// Polygon shapes built from vertices, Catmull-Rom curve vertices and Bezier
// vertices in one or more contours, filled through the GLU tessellator or
// outlined per contour; and the stand-alone curve and Bezier lines.
#include "graphics/ofGraphics.h"

#include "graphics/ofGraphicsInternal.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <cfloat>
#include <deque>
#include <vector>

namespace {

struct Point {
    float x;
    float y;
};

struct Contour {
    size_t first;  // index of its first point in shapePoints
    bool closed;   // its outline returns to the first point
};

std::vector<Point> shapePoints;      // every point of the shape being built, contour after contour
std::vector<Contour> contours;       // the shape's contours; the last one is being built
std::vector<Point> curveRun;         // consecutive curve vertices of the current contour
std::deque<Point> combinedPoints;    // points the tessellator made at crossings; stable until the shape ends
std::vector<float> lineScratch;      // (x, y) pairs of a stand-alone curve or Bezier line
GLUtesselator* tessellator = nullptr;  // made on the first filled shape, kept for the process

// Catmull-Rom point between p1 (t = 0) and p2 (t = 1), steered by p0 and p3.
Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto blend = [&](float a0, float a1, float a2, float a3) {
        return 0.5f * (2.0f * a1 + (-a0 + a2) * t + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * t2 +
                       (-a0 + 3.0f * a1 - 3.0f * a2 + a3) * t3);
    };
    return Point{blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

// Cubic Bezier point from p0 (t = 0) to p3 (t = 1) with control points p1, p2.
Point bezier(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * u * u * t;
    const float w2 = 3.0f * u * t * t;
    const float w3 = t * t * t;
    return Point{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

void resetShape() {
    shapePoints.clear();
    contours.clear();
    contours.push_back(Contour{0, false});
    curveRun.clear();
    combinedPoints.clear();
}

// A vertex added without ofBeginShape still starts a contour.
void ensureContour() {
    if (contours.empty()) contours.push_back(Contour{shapePoints.size(), false});
}

size_t contourEnd(size_t index) { return index + 1 < contours.size() ? contours[index + 1].first : shapePoints.size(); }

using CurveFunction = Point (*)(const Point&, const Point&, const Point&, const Point&, float);

// Appends the curve's points at t = 1/steps .. 1; its start is already in place.
void appendCurve(CurveFunction curveAt, const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    const int steps = ofGraphicsInternal::currentCurveResolution();
    for (int i = 1; i <= steps; ++i) {
        shapePoints.push_back(curveAt(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(steps)));
    }
}

// A stand-alone curve is a line strip from t = 0 to 1, smoothed like any
// line whenever smoothing is on.
void drawCurveLine(CurveFunction curveAt, const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    const int steps = ofGraphicsInternal::currentCurveResolution();
    lineScratch.clear();
    for (int i = 0; i <= steps; ++i) {
        const Point p = curveAt(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(steps));
        lineScratch.push_back(p.x);
        lineScratch.push_back(p.y);
    }
    ofGraphicsInternal::SmoothingBracket bracket(ofGraphicsInternal::smoothingOn());
    ofGraphicsInternal::drawVertices(GL_LINE_STRIP, lineScratch.data(), steps + 1);
}

void GLAPIENTRY tessBegin(GLenum type) { glBegin(type); }

void GLAPIENTRY tessVertex(void* data) {
    const Point* point = static_cast<const Point*>(data);
    glVertex2f(point->x, point->y);
}

void GLAPIENTRY tessEnd() { glEnd(); }

void GLAPIENTRY tessCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** outData) {
    // Coordinates the tessellator clamped (infinite input) may exceed the float range.
    auto toFloat = [](GLdouble v) { return static_cast<float>(std::clamp<GLdouble>(v, -FLT_MAX, FLT_MAX)); };
    combinedPoints.push_back(Point{toFloat(coords[0]), toFloat(coords[1])});
    *outData = &combinedPoints.back();
}

void GLAPIENTRY tessError(GLenum error) {
    ofLog(OF_ERROR, "tessError: %s", reinterpret_cast<const char*>(gluErrorString(error)));
}

GLUtesselator* getTessellator() {
    if (tessellator != nullptr) return tessellator;
    tessellator = gluNewTess();
    if (tessellator == nullptr) {
        tessError(GLU_OUT_OF_MEMORY);
        return nullptr;
    }
    gluTessCallback(tessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tessEnd));
    gluTessCallback(tessellator, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessCallback(tessellator, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(tessError));
    return tessellator;
}

// The tessellator keeps the point addresses until gluTessEndPolygon, so
// shapePoints must not grow while it runs.
void fillShape() {
    GLUtesselator* tess = getTessellator();
    if (tess == nullptr) return;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, ofGraphicsInternal::windingRule());
    gluTessBeginPolygon(tess, nullptr);
    for (size_t c = 0; c < contours.size(); ++c) {
        const size_t end = contourEnd(c);
        if (contours[c].first == end) continue;
        gluTessBeginContour(tess);
        for (size_t i = contours[c].first; i < end; ++i) {
            GLdouble coords[3] = {shapePoints[i].x, shapePoints[i].y, 0.0};
            gluTessVertex(tess, coords, &shapePoints[i]);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

void outlineShape() {
    static_assert(sizeof(Point) == 2 * sizeof(float), "points are drawn as a float array");
    ofGraphicsInternal::SmoothingBracket bracket(ofGraphicsInternal::smoothingOn());
    for (size_t c = 0; c < contours.size(); ++c) {
        const size_t first = contours[c].first;
        const int count = static_cast<int>(contourEnd(c) - first);
        if (count < 2) continue;
        ofGraphicsInternal::drawVertices(contours[c].closed ? GL_LINE_LOOP : GL_LINE_STRIP, &shapePoints[first].x, count);
    }
}

}  // namespace

void ofBeginShape() { resetShape(); }

void ofVertex(float x, float y) {
    ensureContour();
    curveRun.clear();
    shapePoints.push_back(Point{x, y});
}

void ofCurveVertex(float x, float y) {
    ensureContour();
    curveRun.push_back(Point{x, y});
    const size_t n = curveRun.size();
    if (n < 4) return;
    // Each new curve vertex completes the segment between the two before it.
    if (n == 4) shapePoints.push_back(curveRun[1]);
    appendCurve(catmullRom, curveRun[n - 4], curveRun[n - 3], curveRun[n - 2], curveRun[n - 1]);
}

void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    ensureContour();
    curveRun.clear();
    const Point c1{x1, y1};
    const Point c2{x2, y2};
    const Point end{x3, y3};
    // In an empty contour the curve starts at its first control point.
    const bool hasStart = shapePoints.size() > contours.back().first;
    if (!hasStart) shapePoints.push_back(c1);
    const Point start = shapePoints.back();
    appendCurve(bezier, start, c1, c2, end);
}

void ofNextContour(bool bClose) {
    ensureContour();
    contours.back().closed = bClose;
    contours.push_back(Contour{shapePoints.size(), false});
    curveRun.clear();
}

void ofEndShape(bool bClose) {
    ensureContour();
    contours.back().closed = bClose;
    if (ofGraphicsInternal::fillOn()) {
        fillShape();
    } else {
        outlineShape();
    }
    resetShape();
}

void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    drawCurveLine(catmullRom, Point{x0, y0}, Point{x1, y1}, Point{x2, y2}, Point{x3, y3});
}

void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    drawCurveLine(bezier, Point{x0, y0}, Point{x1, y1}, Point{x2, y2}, Point{x3, y3});
}
