// Polygon shapes (filled through the tessellator under each winding rule,
// with holes, curve and Bezier vertices; outlined per contour) and the
// stand-alone curve and Bezier lines, checked in pixels read back.
#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using glintTest::clearWindow;
using glintTest::readPixel;
using Points = std::vector<std::pair<float, float>>;

bool lit(int x, int y) {
    const glintTest::Rgb p = readPixel(x, y);
    return p.r > 127 || p.g > 127 || p.b > 127;
}

// A one-pixel line passes through (x, y) or one of its neighbours.
bool litNear(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (lit(x + dx, y + dy)) return true;
        }
    }
    return false;
}

void vertices(const Points& points) {
    for (const auto& [x, y] : points) ofVertex(x, y);
}

// A square from (x0, y0) to (x1, y1), clockwise on screen or the other way.
Points square(float x0, float y0, float x1, float y1, bool clockwise = true) {
    if (clockwise) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// A five-pointed star drawn in one stroke: its centre is wound twice, its tips once.
Points pentagram(float cx, float cy, float radius) {
    Points points;
    for (int i = 0; i < 5; ++i) {
        const double angle = (-90.0 + 144.0 * i) * 3.14159265358979 / 180.0;
        points.emplace_back(cx + radius * static_cast<float>(std::cos(angle)), cy + radius * static_cast<float>(std::sin(angle)));
    }
    return points;
}

const Points lShape = {{100, 100}, {200, 100}, {200, 130}, {130, 130}, {130, 200}, {100, 200}};

struct FillCase {
    const char* name;
    int rule;
    std::function<void()> build;  // vertices and contours between begin and end
    Points litAt;
    Points darkAt;
};

TEST(Shapes, FilledPolygonsFollowTheWindingRule) {
    const std::vector<FillCase> cases = {
        {"concave L", OF_POLY_WINDING_ODD, [] { vertices(lShape); }, {{110, 190}, {190, 110}, {115, 115}}, {{170, 170}, {210, 110}}},
        {"star, odd", OF_POLY_WINDING_ODD, [] { vertices(pentagram(512, 384, 150)); }, {{512, 250}}, {{512, 384}}},
        {"star, nonzero", OF_POLY_WINDING_NONZERO, [] { vertices(pentagram(512, 384, 150)); }, {{512, 250}, {512, 384}}, {{512, 220}}},
        {"star, abs >= 2", OF_POLY_WINDING_ABS_GEQ_TWO, [] { vertices(pentagram(512, 384, 150)); }, {{512, 384}}, {{512, 250}}},
        {"hole, odd",
         OF_POLY_WINDING_ODD,
         [] {
             vertices(square(100, 100, 300, 300));
             ofNextContour(true);
             vertices(square(150, 150, 250, 250));
         },
         {{120, 200}, {200, 280}},
         {{200, 200}}},
        {"same-way inner contour, nonzero",
         OF_POLY_WINDING_NONZERO,
         [] {
             vertices(square(100, 100, 300, 300));
             ofNextContour(true);
             vertices(square(150, 150, 250, 250));
         },
         {{120, 200}, {200, 200}},
         {}},
        {"reversed inner contour, nonzero",
         OF_POLY_WINDING_NONZERO,
         [] {
             vertices(square(100, 100, 300, 300));
             ofNextContour(true);
             vertices(square(150, 150, 250, 250, false));
         },
         {{120, 200}},
         {{200, 200}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofSetPolyMode(c.rule);
        // Self-crossing shapes need new vertices from the combine step; a
        // missing one would show up as a tessellator error here.
        const std::string log = glintTest::capturedStdout([&] {
            ofBeginShape();
            c.build();
            ofEndShape(true);
        });
        EXPECT_EQ(log, "");
        for (const auto& [x, y] : c.litAt) EXPECT_TRUE(lit(x, y)) << "(" << x << ", " << y << ")";
        for (const auto& [x, y] : c.darkAt) EXPECT_FALSE(lit(x, y)) << "(" << x << ", " << y << ")";
    }
}

TEST(Shapes, BezierVertexFollowsTheCurveAtTheCurveResolution) {
    // From (100, 500) via (100, 400) and (300, 400) to (300, 500): the curve
    // peaks at (200, 425) and passes near (130, 445).
    auto draw = [] {
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofBeginShape();
        ofVertex(100, 500);
        ofBezierVertex(100, 400, 300, 400, 300, 500);
        ofEndShape(true);
    };
    draw();
    EXPECT_TRUE(lit(200, 430));
    EXPECT_TRUE(lit(130, 460));
    EXPECT_FALSE(lit(200, 420));
    EXPECT_FALSE(lit(200, 505));
    // Two steps: the shape becomes the triangle through the peak.
    ofSetCurveResolution(2);
    draw();
    EXPECT_TRUE(lit(200, 430));
    EXPECT_FALSE(lit(130, 460));
}

TEST(Shapes, CurveVerticesMakeASmoothClosedShape) {
    // Curve vertices around a diamond, wrapped so that every side is a curve
    // segment; each side bulges outward (the top-right one through (562.5, 337.5)).
    const Points corners = {{500, 300}, {600, 400}, {500, 500}, {400, 400}};
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofBeginShape();
    ofCurveVertex(corners[3].first, corners[3].second);
    for (const auto& [x, y] : corners) ofCurveVertex(x, y);
    ofCurveVertex(corners[0].first, corners[0].second);
    ofCurveVertex(corners[1].first, corners[1].second);
    ofEndShape(true);
    EXPECT_TRUE(lit(500, 400));
    EXPECT_TRUE(lit(558, 342));  // outside the diamond, inside the curve
    EXPECT_TRUE(lit(441, 457));
    EXPECT_FALSE(lit(566, 334));
    EXPECT_FALSE(lit(433, 465));
}

TEST(Shapes, OpenCurveOutlineSkipsItsSteeringEnds) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofNoFill();
    ofBeginShape();
    for (const auto& [x, y] : Points{{50, 400}, {100, 400}, {200, 300}, {300, 400}, {350, 400}}) ofCurveVertex(x, y);
    ofEndShape();
    EXPECT_TRUE(litNear(100, 400));
    EXPECT_TRUE(litNear(200, 300));
    EXPECT_TRUE(litNear(300, 400));
    EXPECT_TRUE(litNear(147, 344));  // the first segment's middle
    EXPECT_FALSE(litNear(70, 400));
    EXPECT_FALSE(litNear(330, 400));
    EXPECT_FALSE(litNear(200, 400));  // open: no closing line
}

TEST(Shapes, OutlinesCloseOnlyTheContoursAskedTo) {
    struct Case {
        const char* name;
        bool closeFirst;
        bool closeLast;
    };
    for (const Case& c : {Case{"neither", false, false}, Case{"first", true, false}, Case{"last", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofNoFill();
        ofBeginShape();
        vertices(square(100.5f, 100.5f, 200.5f, 200.5f));
        ofNextContour(c.closeFirst);
        vertices(square(300.5f, 100.5f, 400.5f, 200.5f));
        ofEndShape(c.closeLast);
        EXPECT_TRUE(lit(150, 100));
        EXPECT_TRUE(lit(200, 150));
        EXPECT_TRUE(lit(350, 200));
        EXPECT_FALSE(lit(150, 150));
        EXPECT_FALSE(litNear(250, 125));  // contours are not joined
        EXPECT_EQ(lit(100, 150), c.closeFirst);
        EXPECT_EQ(lit(300, 150), c.closeLast);
    }
}

TEST(Shapes, EachShapeStartsEmpty) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofBeginShape();
    vertices(square(100, 100, 200, 200));
    ofEndShape(true);
    clearWindow(0, 0, 0);
    ofBeginShape();
    vertices(square(300, 100, 400, 200));
    ofEndShape(true);
    EXPECT_TRUE(lit(350, 150));
    EXPECT_FALSE(lit(150, 150));
    EXPECT_FALSE(lit(250, 150));
}

TEST(Shapes, StandAloneCurveAndBezierAreLines) {
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofBezier(100, 500, 100, 400, 300, 400, 300, 500);
    ofCurve(100, 200, 200, 300, 400, 300, 500, 200);
    EXPECT_TRUE(litNear(200, 425));
    EXPECT_TRUE(litNear(100, 498));
    EXPECT_TRUE(litNear(300, 498));
    EXPECT_FALSE(lit(200, 450));  // a line, not a filled shape
    EXPECT_TRUE(litNear(300, 312));
    EXPECT_TRUE(litNear(200, 300));
    EXPECT_TRUE(litNear(400, 300));
    EXPECT_FALSE(litNear(300, 300));
    EXPECT_FALSE(litNear(150, 250));  // the steering ends are not drawn
}

TEST(Shapes, TessellatorErrorsAreLogged) {
    clearWindow(0, 0, 0);
    const std::string log = glintTest::capturedStdout([] {
        ofBeginShape();
        ofVertex(100, 100);
        ofVertex(INFINITY, 100);
        ofVertex(100, 200);
        ofEndShape(true);
    });
    const std::string expected =
        std::string("OF_ERROR: tessError: ") + reinterpret_cast<const char*>(gluErrorString(GLU_TESS_COORD_TOO_LARGE)) + "\n";
    EXPECT_EQ(log, expected);
    // The next shape draws normally.
    clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofBeginShape();
    vertices(square(100, 100, 200, 200));
    ofEndShape(true);
    EXPECT_TRUE(lit(150, 150));
}

}  // namespace
