// Bitmap text read back from the window under the pixel projection: glyph
// cells bit for bit, advance and line steps, skipped bytes, clipping, the
// transform, colour and the pixel-store state around the call.
#include "glint.h"
#include "graphics/ofBitmapFontData.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Art = std::vector<std::string>;

// With the baseline at window y, glyph row r (0 = bottom of the cell) lands on
// pixel row y + 2 - r: the baseline row is the pixel row just above the line
// y, and the 14 rows of the cell run from y - 11 (row 13) to y + 2 (row 0).
int pixelRowOf(int baselineY, int glyphRow) { return baselineY + 2 - glyphRow; }
int cellTop(int baselineY) { return pixelRowOf(baselineY, OF_BITMAP_GLYPH_HEIGHT - 1); }

// A rectangle of the window as text, top row first: '#' where the pixel is
// lit (any channel above half), '.' elsewhere; off-window pixels read '.'.
Art art(int x, int y, int w, int h) {
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> pixels = glintTest::readWindow(width, height);
    Art rows;
    for (int py = y; py < y + h; ++py) {
        std::string line;
        for (int px = x; px < x + w; ++px) {
            bool lit = false;
            if (px >= 0 && px < width && py >= 0 && py < height) {
                const unsigned char* p = &pixels[(static_cast<size_t>(py) * width + px) * 3];
                lit = p[0] > 127 || p[1] > 127 || p[2] > 127;
            }
            line += lit ? '#' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

// The 8x14 cell whose baseline starts at (x, y), as text.
Art cellArt(int x, int y) { return art(x, cellTop(y), 8, OF_BITMAP_GLYPH_HEIGHT); }

// A glyph record as it should appear on screen, top row first.
Art recordArt(const std::vector<unsigned char>& record) {
    Art rows;
    for (int r = OF_BITMAP_GLYPH_HEIGHT - 1; r >= 0; --r) {
        std::string line;
        for (int bit = 0; bit < 8; ++bit) line += (record[1 + r] & (0x80 >> bit)) ? '#' : '.';
        rows.push_back(line);
    }
    return rows;
}

// The table's glyph of a character as it should appear on screen.
Art glyphArt(char character) {
    const unsigned char* record = ofBitmapFontGlyphs[static_cast<unsigned char>(character)];
    return recordArt(std::vector<unsigned char>(record, record + OF_BITMAP_GLYPH_RECORD_SIZE));
}

bool anyLit(const Art& rows) {
    for (const std::string& line : rows) {
        if (line.find('#') != std::string::npos) return true;
    }
    return false;
}

// The raster position in window coordinates (x, y up) and its validity.
struct Raster {
    float x;
    float y;
    bool valid;
};

Raster raster() {
    GLfloat position[4];
    GLint valid = 0;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return Raster{position[0], position[1], valid != 0};
}

class BitmapText : public ::testing::Test {
protected:
    void SetUp() override {
        glintTest::clearWindow(0, 0, 0);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
};

TEST_F(BitmapText, PublishedGlyphsAppearBitForBitOnTheirCell) {
    const struct {
        char character;
        std::vector<unsigned char> record;
    } cases[] = {
        {' ', {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {'!', {0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00}},
        {'0', {0x08, 0x00, 0x00, 0x00, 0x18, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {'A', {0x08, 0x00, 0x00, 0x00, 0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {'F', {0x08, 0x00, 0x00, 0x00, 0x40, 0x40, 0x40, 0x40, 0x78, 0x40, 0x40, 0x40, 0x7E, 0x00, 0x00}},
        {'g', {0x08, 0x00, 0x3C, 0x42, 0x3C, 0x40, 0x38, 0x44, 0x44, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {'p', {0x08, 0x00, 0x40, 0x40, 0x40, 0x5C, 0x62, 0x42, 0x62, 0x5C, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    int x = 40;
    for (const auto& c : cases) {
        ofDrawBitmapString(std::string(1, c.character), static_cast<float>(x), 100.0f);
        x += 20;
    }
    x = 40;
    for (const auto& c : cases) {
        EXPECT_EQ(cellArt(x, 100), recordArt(c.record)) << "character '" << c.character << "'";
        x += 20;
    }
    // Nothing outside the cells: the band above and below them stays dark.
    EXPECT_FALSE(anyLit(art(0, cellTop(100) - 20, 300, 20)));
    EXPECT_FALSE(anyLit(art(0, pixelRowOf(100, 0) + 1, 300, 20)));
}

TEST_F(BitmapText, CapitalsSitOnTheBaselineAndDescendersReachTwoRowsBelow) {
    ofDrawBitmapString("A", 200.0f, 100.0f);
    ofDrawBitmapString("gp", 300.0f, 100.0f);
    // The capital's nine rows end on the line y = 100: pixel rows 91..99.
    EXPECT_FALSE(anyLit(art(200, 90, 8, 1)));
    EXPECT_TRUE(anyLit(art(200, 91, 8, 1)));
    EXPECT_TRUE(anyLit(art(200, 99, 8, 1)));
    EXPECT_FALSE(anyLit(art(200, 100, 8, 1)));
    // Descenders go two rows further, down to the line y = 102.
    EXPECT_TRUE(anyLit(art(300, 101, 16, 1)));
    EXPECT_FALSE(anyLit(art(300, 102, 16, 1)));
    // The lowercase bodies top out five rows below the capitals.
    EXPECT_FALSE(anyLit(art(300, 93, 16, 1)));
    EXPECT_TRUE(anyLit(art(300, 94, 16, 1)));
}

TEST_F(BitmapText, SevenCharactersWithASpaceFillSevenCellsEndingAtX66) {
    // Underscores fill their cell's whole width, so they show the cell edges.
    ofDrawBitmapString("_A B C_", 10.0f, 20.0f);
    const Art underline = art(0, pixelRowOf(20, 1), 80, 1);
    EXPECT_EQ(underline[0], std::string(10, '.') + std::string(8, '#') + std::string(40, '.') + std::string(8, '#') +
                                std::string(14, '.'));
    EXPECT_EQ(cellArt(18, 20), glyphArt('A'));
    EXPECT_FALSE(anyLit(cellArt(26, 20)));
    EXPECT_EQ(cellArt(34, 20), glyphArt('B'));
    EXPECT_EQ(cellArt(50, 20), glyphArt('C'));
    EXPECT_NEAR(raster().x, 66.0f, 0.01f);
}

TEST_F(BitmapText, NewlinesStartLinesAtTheStartXThirteenTwentySevenAndFortyBelow) {
    const struct {
        std::string text;
        int offset;
    } cases[] = {{"A\nB", 13}, {"A\n\nB", 27}, {"A\n\n\nB", 40}};
    ofDrawBitmapString("B", 500.0f, 300.0f);
    const Art b = cellArt(500, 300);
    ASSERT_TRUE(anyLit(b));
    int x = 100;
    for (const auto& c : cases) {
        ofDrawBitmapString(c.text, static_cast<float>(x), 100.0f);
        EXPECT_EQ(cellArt(x, 100 + c.offset), b) << "offset " << c.offset;
        EXPECT_FALSE(anyLit(cellArt(x + 8, 100))) << "no glyph drawn for the newline itself";
        x += 40;
    }
}

TEST_F(BitmapText, TenNewlinesStepByThirteenPointSixTruncated) {
    std::string text = "_";
    for (int i = 0; i < 10; ++i) text += "\n_";
    ofDrawBitmapString(text, 10.0f, 100.0f);
    const Art column = art(10, 90, 1, 160);
    std::vector<int> litRows;
    for (int i = 0; i < static_cast<int>(column.size()); ++i) {
        if (column[i][0] == '#') litRows.push_back(90 + i);
    }
    std::vector<int> expected;
    for (const int offset : {0, 13, 27, 40, 54, 68, 81, 95, 108, 122, 136}) expected.push_back(pixelRowOf(100 + offset, 1));
    EXPECT_EQ(litRows, expected);
}

TEST_F(BitmapText, ControlAndHighBytesAreSkippedWithoutMovingThePosition) {
    ofDrawBitmapString("AB", 100.0f, 60.0f);
    const Art reference = art(100, cellTop(60), 24, OF_BITMAP_GLYPH_HEIGHT);
    const std::string separators[] = {"\t", "\r", std::string(1, '\0'), "\x01", "\x1f", "\x80", "\x9f", "\xa0", "\xff"};
    int y = 100;
    for (const std::string& separator : separators) {
        ofDrawBitmapString("A" + separator + "B", 100.0f, static_cast<float>(y));
        EXPECT_EQ(art(100, cellTop(y), 24, OF_BITMAP_GLYPH_HEIGHT), reference)
            << "separator byte " << static_cast<int>(static_cast<unsigned char>(separator[0]));
        EXPECT_NEAR(raster().x, 116.0f, 0.01f);
        y += 30;
    }
}

TEST_F(BitmapText, DeleteAdvancesOneEmptyCell) {
    ofDrawBitmapString("A B", 100.0f, 60.0f);
    ofDrawBitmapString("A\x7f" "B", 100.0f, 100.0f);
    EXPECT_EQ(art(100, cellTop(100), 24, OF_BITMAP_GLYPH_HEIGHT), art(100, cellTop(60), 24, OF_BITMAP_GLYPH_HEIGHT));
    EXPECT_FALSE(anyLit(cellArt(108, 100)));
    EXPECT_NEAR(raster().x, 124.0f, 0.01f);
}

TEST_F(BitmapText, ALineStartingLeftOfTheWindowDrawsNothing) {
    ofDrawBitmapString("ABCDEFGH\nABCDEFGH", -5.0f, 100.0f);
    EXPECT_FALSE(raster().valid);
    EXPECT_FALSE(anyLit(art(0, 60, 100, 80)));
}

TEST_F(BitmapText, TextRunningPastTheRightEdgeIsCutThere) {
    ofDrawBitmapString("AAAA", 1020.0f, 100.0f);
    // The first A's columns 1..3 are inside the window; nothing wraps around.
    EXPECT_EQ(art(1020, pixelRowOf(100, 6), 4, 1)[0], ".###");  // the A's crossbar, cut after three pixels
    EXPECT_EQ(art(1020, pixelRowOf(100, 7), 4, 1)[0], ".#..");
    EXPECT_TRUE(raster().valid);
    EXPECT_FALSE(anyLit(art(0, 60, 1016, 80)));
}

TEST_F(BitmapText, TransformMovesTheStartPointButGlyphsStayUprightAndUnscaled) {
    ofDrawBitmapString("Fg", 100.0f, 100.0f);
    const Art reference = art(100, cellTop(100), 16, OF_BITMAP_GLYPH_HEIGHT);

    glPushMatrix();
    glTranslatef(50.0f, 30.0f, 0.0f);
    ofDrawBitmapString("Fg", 350.0f, 170.0f);
    glPopMatrix();
    EXPECT_EQ(art(400, cellTop(200), 16, OF_BITMAP_GLYPH_HEIGHT), reference);

    glPushMatrix();
    glScalef(2.0f, 3.0f, 1.0f);
    ofDrawBitmapString("Fg", 300.0f, 100.0f);
    glPopMatrix();
    EXPECT_EQ(art(600, cellTop(300), 16, OF_BITMAP_GLYPH_HEIGHT), reference);

    glPushMatrix();
    glTranslatef(700.0f, 400.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    // (100, 0) turns to (0, 100); the fifth line's start (100, 54) turns to (-54, 100).
    ofDrawBitmapString("Fg\n\n\n\nFg", 100.0f, 0.0f);
    glPopMatrix();
    EXPECT_EQ(art(700, cellTop(500), 16, OF_BITMAP_GLYPH_HEIGHT), reference);
    EXPECT_EQ(art(646, cellTop(500), 16, OF_BITMAP_GLYPH_HEIGHT), reference);
}

TEST_F(BitmapText, TextTakesTheColourCurrentWhenTheCallBegins) {
    glColor3ub(255, 0, 128);
    ofDrawBitmapString("A", 100.0f, 100.0f);
    glColor3ub(0, 255, 0);
    ofDrawBitmapString("A", 200.0f, 100.0f);
    const int crossbarY = pixelRowOf(100, 6);
    EXPECT_PIXEL_NEAR(101, crossbarY, 255, 0, 128, 1);
    EXPECT_PIXEL_NEAR(106, crossbarY, 255, 0, 128, 1);
    EXPECT_PIXEL_NEAR(203, crossbarY, 0, 255, 0, 1);
    EXPECT_PIXEL_NEAR(100, crossbarY, 0, 0, 0, 0);
}

TEST_F(BitmapText, PixelStoreSettingsAreUsedAndRestored) {
    ofDrawBitmapString("Fg", 100.0f, 60.0f);
    const Art reference = art(100, cellTop(60), 16, OF_BITMAP_GLYPH_HEIGHT);

    glPixelStorei(GL_UNPACK_SWAP_BYTES, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ofDrawBitmapString("Fg", 100.0f, 100.0f);
    EXPECT_EQ(art(100, cellTop(100), 16, OF_BITMAP_GLYPH_HEIGHT), reference);

    const struct {
        GLenum name;
        GLint value;
    } settings[] = {{GL_UNPACK_SWAP_BYTES, 1}, {GL_UNPACK_LSB_FIRST, 1}, {GL_UNPACK_ROW_LENGTH, 5},
                    {GL_UNPACK_SKIP_ROWS, 2},  {GL_UNPACK_SKIP_PIXELS, 3}, {GL_UNPACK_ALIGNMENT, 4}};
    for (const auto& setting : settings) {
        GLint value = -1;
        glGetIntegerv(setting.name, &value);
        EXPECT_EQ(value, setting.value) << "pixel-store setting 0x" << std::hex << setting.name;
    }
}

TEST_F(BitmapText, EmptyTextDrawsNothingAndLeavesTheRasterAtTheStart) {
    ofDrawBitmapString("", 100.0f, 100.0f);
    const Raster position = raster();
    EXPECT_TRUE(position.valid);
    EXPECT_NEAR(position.x, 100.0f, 0.01f);
    EXPECT_NEAR(position.y, static_cast<float>(ofGetHeight() - 100), 0.01f);
    EXPECT_FALSE(anyLit(art(0, 0, ofGetWidth(), ofGetHeight())));
}

TEST_F(BitmapText, CharacterDrawsAtTheRasterPositionAndAdvancesEight) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the unpacking state the string drawing sets up
    glRasterPos2f(100.0f, 100.0f);
    ofDrawBitmapCharacter('A');
    ofDrawBitmapCharacter('F');
    EXPECT_NEAR(raster().x, 116.0f, 0.01f);
    ofDrawBitmapString("AF", 100.0f, 60.0f);
    EXPECT_EQ(art(100, cellTop(100), 16, OF_BITMAP_GLYPH_HEIGHT), art(100, cellTop(60), 16, OF_BITMAP_GLYPH_HEIGHT));
}

TEST_F(BitmapText, CharacterCodesWithoutATableEntryAreIgnored) {
    glRasterPos2f(100.0f, 100.0f);
    for (const int code : {-1, -128, 256, 100000}) ofDrawBitmapCharacter(code);
    EXPECT_NEAR(raster().x, 100.0f, 0.01f);
    EXPECT_FALSE(anyLit(art(0, 0, ofGetWidth(), ofGetHeight())));
}

}  // namespace
