// Blocks of text lines: the lines outside the computed range really get no
// raster position, and drawing a block with ofDrawBitmapStringLines gives
// the very pixels of drawing every line with ofDrawBitmapString.
#include "glint.h"
#include "support/pixels.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float lineStep = 12.0f;

// A block of lines as the readme panel draws it, under a given transform.
struct Layout {
    const char* name;
    float tx, ty;    // translation applied before drawing
    float scale;     // uniform scale in x and y after it
    float x;         // start x of every line
    float step;      // line step
    int count;       // lines
};

// Lines of varied length and content: empty ones, skipped bytes (tab,
// carriage return, bytes above 127), the delete character, one longer than
// the panel and a block of solid glyphs.
std::string lineText(int i) {
    switch (i % 9) {
        case 0: return "";
        case 1: return "tab\there, cr\r, high \xe9\xff bytes and del \x7f end";
        case 2: return std::string(90, 'W') + std::to_string(i);
        case 3: return "gjpqy descenders |{}[]() " + std::to_string(i);
        case 4: return std::string(12, '#');
        default: return "line " + std::to_string(i) + " of the long text panel";
    }
}

void applyLayout(const Layout& layout) {
    glintTest::clearWindow(0, 0, 0);
    ofTranslate(layout.tx, layout.ty, 0.0f);
    ofScale(layout.scale, layout.scale, 1.0f);
    ofSetColor(255, 255, 255);
}

float lineY(const Layout& layout, int i) { return layout.step * static_cast<float>(i) + layout.step; }

void drawLines(const Layout& layout, int first, int end) {
    for (int i = first; i < end; ++i) ofDrawBitmapString(lineText(i), layout.x, lineY(layout, i));
}

const Layout layouts[] = {
    {"panelTallerThanWindow", 188.0f, -12000.0f, 1.0f, 0.0f, lineStep, 2000},
    {"panelFromHalfPixel", 188.5f, -600.5f, 1.0f, 0.0f, lineStep, 300},
    {"allBelowWindow", 10.0f, 800.0f, 1.0f, 0.0f, lineStep, 100},
    {"allAboveWindow", 10.0f, -5000.0f, 1.0f, 0.0f, lineStep, 100},
    {"startLeftOfWindow", 0.0f, 0.0f, 1.0f, -1.0f, lineStep, 100},
    {"scaledAndUpward", 300.0f, 700.0f, 0.37f, 5.0f, -lineStep, 800},
    {"fitsWindow", 50.0f, 50.0f, 1.0f, 0.0f, lineStep, 40},
    {"linesOverlapping", 20.5f, 30.25f, 1.0f, 3.0f, 9.0f, 80},
};

class LinesInView : public ::testing::TestWithParam<Layout> {};

TEST_P(LinesInView, LinesOutsideTheRangeHaveNoValidRasterPosition) {
    const Layout& layout = GetParam();
    applyLayout(layout);
    int first = -1;
    int end = -1;
    ofBitmapStringLinesInView(layout.x, lineY(layout, 0), layout.step, layout.count, first, end);
    ASSERT_LE(0, first);
    ASSERT_LE(first, end);
    ASSERT_LE(end, layout.count);
    int validInside = 0;
    for (int i = 0; i < layout.count; ++i) {
        glRasterPos2f(layout.x, lineY(layout, i));
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (i < first || i >= end) {
            EXPECT_FALSE(valid) << "line " << i << " skipped but GL accepts its start point";
        } else if (valid) {
            ++validInside;
        }
    }
    // The range is tight: besides the slack line on each side, at most a
    // line lying right on a clip plane on each side is rejected by GL.
    if (end > first) {
        EXPECT_GE(validInside, end - first - 4);
    }
}

// How the text is coloured and blended while it is drawn.
enum class Blend { none, alpha, additiveTranslucent };

void drawBlockBothWays(const Layout& layout, Blend blend, std::vector<unsigned char>& lineByLine,
                       std::vector<unsigned char>& block) {
    std::vector<std::string> lines;
    for (int i = 0; i < layout.count; ++i) lines.push_back(lineText(i));
    int width = 0;
    int height = 0;
    for (int pass = 0; pass < 2; ++pass) {
        applyLayout(layout);
        if (blend == Blend::alpha) ofEnableAlphaBlending();
        if (blend == Blend::additiveTranslucent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            ofSetColor(200, 120, 60, 90);
        }
        if (pass == 0) {
            drawLines(layout, 0, layout.count);
        } else {
            ofDrawBitmapStringLines(lines.data(), layout.count, layout.x, lineY(layout, 0), layout.step);
        }
        glDisable(GL_BLEND);
        (pass == 0 ? lineByLine : block) = glintTest::readWindow(width, height);
    }
}

TEST_P(LinesInView, DrawingTheBlockGivesTheSamePixelsAsDrawingEveryLine) {
    const Layout& layout = GetParam();
    for (Blend blend : {Blend::none, Blend::alpha, Blend::additiveTranslucent}) {
        std::vector<unsigned char> lineByLine;
        std::vector<unsigned char> block;
        drawBlockBothWays(layout, blend, lineByLine, block);
        ASSERT_EQ(lineByLine.size(), block.size());
        size_t differing = 0;
        size_t lit = 0;
        for (size_t i = 0; i < lineByLine.size(); ++i) {
            differing += lineByLine[i] != block[i];
            lit += lineByLine[i] != 0;
        }
        EXPECT_EQ(0u, differing) << layout.name << ", blending " << static_cast<int>(blend);
        if (std::string(layout.name) != "allBelowWindow" && std::string(layout.name) != "allAboveWindow" &&
            std::string(layout.name) != "startLeftOfWindow") {
            EXPECT_GT(lit, 1000u) << layout.name;  // there was text to compare
        }
    }
}

TEST(LinesInViewBlock, ABlockInsideTheWindowIsDrawnWhole) {
    const std::vector<std::string> lines = {"first", "", "third line", "fourth \x7f\tend"};
    int width = 0;
    int height = 0;
    glintTest::clearWindow(0, 0, 0);
    for (size_t i = 0; i < lines.size(); ++i) ofDrawBitmapString(lines[i], 100.0f, 100.0f + 12.0f * i);
    const std::vector<unsigned char> lineByLine = glintTest::readWindow(width, height);
    glintTest::clearWindow(0, 0, 0);
    ofDrawBitmapStringLines(lines.data(), static_cast<int>(lines.size()), 100.0f, 100.0f, 12.0f);
    EXPECT_TRUE(lineByLine == glintTest::readWindow(width, height));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LinesInView, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(LinesInViewRange, NoLinesGiveAnEmptyRange) {
    glintTest::clearWindow(0, 0, 0);
    int first = -1;
    int end = -1;
    ofBitmapStringLinesInView(0.0f, 12.0f, 12.0f, 0, first, end);
    EXPECT_EQ(0, first);
    EXPECT_EQ(0, end);
}

TEST(LinesInViewRange, AWindowfulOfATallPanelIsAllThatIsDrawn) {
    // 200,000 lines centred as the readme panel centres them: only the
    // lines crossing the 768-pixel window (64 of them, give or take the
    // slack) are left to draw.
    glintTest::clearWindow(0, 0, 0);
    const int n = 200000;
    const float textHeight = static_cast<float>((n + 2) * 12);
    ofTranslate((1024 - 648) * 0.5f, (768 - textHeight) * 0.5f, 0.0f);
    int first = 0;
    int end = 0;
    ofBitmapStringLinesInView(0.0f, 12.0f, 12.0f, n, first, end);
    EXPECT_GE(end - first, 64);
    EXPECT_LE(end - first, 68);
    EXPECT_NEAR(n / 2, (first + end) / 2, 3);
}

}  // namespace
