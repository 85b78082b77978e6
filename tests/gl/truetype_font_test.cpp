// TrueType text read back from the window: the ink inside the measured box
// and on the baseline, the colour and the blending in force, strings turned
// and scaled by the transform, missing glyphs, a 5,000-character line,
// empty and invalid text, an atlas that grows, and the GL state around it.
#include "glint.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The rectangle of window pixels (columns [left, right), rows [top, bottom))
// with any channel above threshold; empty (right <= left) when none is.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    long pixels = 0;
    bool empty() const { return pixels == 0; }
};

Ink readInk(int threshold = 0) {
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgb = glintTest::readWindow(width, height);
    Ink ink;
    ink.left = width;
    ink.top = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (std::max({p[0], p[1], p[2]}) <= threshold) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    if (ink.empty()) ink.left = ink.top = 0;
    return ink;
}

::testing::AssertionResult inkWithin(const Ink& ink, float left, float top, float right, float bottom, float slack) {
    if (ink.empty()) return ::testing::AssertionFailure() << "nothing was drawn";
    if (ink.left >= left - slack && ink.top >= top - slack && ink.right <= right + slack &&
        ink.bottom <= bottom + slack && ink.left <= left + slack && ink.top <= top + slack &&
        ink.right >= right - slack && ink.bottom >= bottom - slack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "ink [" << ink.left << ", " << ink.right << ") x [" << ink.top << ", "
                                         << ink.bottom << "), expected [" << left << ", " << right << ") x [" << top
                                         << ", " << bottom << ") within " << slack << " pixels";
}

// The UTF-8 bytes of a code point below U+10000.
std::string utf8(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

class TrueTypeDraw : public glintTest::BlankWindowTest {
protected:
    void SetUp() override {
        glintTest::BlankWindowTest::SetUp();
        ASSERT_TRUE(font.loadFont("DejaVu Sans", 40));
    }
    ofTrueTypeFont font;
};

TEST_F(TrueTypeDraw, TheInkFillsItsBoxFromTheBaseline) {
    for (const char* text : {"Hxg", "Typography", "two\nlines", "\xC3\x84pfel \xE2\x82\xAC"}) {
        glintTest::clearWindow(0, 0, 0);
        font.drawString(text, 100, 200);
        const ofRectangle box = font.getStringBoundingBox(text, 100, 200);
        EXPECT_TRUE(inkWithin(readInk(), box.x, box.y, box.getRight(), box.getBottom(), 1.0f)) << text;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // A capital stands on the baseline: its lowest row is the one just above y.
    glintTest::clearWindow(0, 0, 0);
    font.drawString("HHH", 100, 200);
    const Ink capitals = readInk(127);
    EXPECT_EQ(capitals.bottom, 200);
    EXPECT_NEAR(capitals.top, 200 - 0.729 * 40, 1.0);
    EXPECT_NEAR(capitals.left, 100, 5);
    // The stem of the first H is solid white.
    EXPECT_PIXEL_NEAR(capitals.left + 1, 190, 255, 255, 255, 0);
}

TEST_F(TrueTypeDraw, TheTextTakesTheCurrentColourAndBlending) {
    ofSetColor(255, 0, 0);
    font.drawString("H", 100, 200);
    const Ink ink = readInk();
    const int stemX = ink.left + 1;
    EXPECT_PIXEL_NEAR(stemX, 190, 255, 0, 0, 0);
    // Blending off: the glyphs' edges still blend over what is there.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glintTest::clearWindow(0, 0, 255);
    ofSetColor(255, 0, 0);
    font.drawString("H", 100, 200);
    EXPECT_PIXEL_NEAR(stemX, 190, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(stemX, 100, 0, 0, 255, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Additive blending adds up, and the colour's alpha scales the coverage.
    glintTest::clearWindow(0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    ofSetColor(0, 200, 0, 128);
    font.drawString("H", 100, 200);
    font.drawString("H", 100, 200);
    glDisable(GL_BLEND);
    EXPECT_PIXEL_NEAR(stemX, 190, 0, 200, 0, 2);
}

TEST_F(TrueTypeDraw, TurnedAndScaledStringsFollowTheTransform) {
    const std::string text = "HHHH";
    const ofRectangle box = font.getStringBoundingBox(text, 0, 0);
    // Turned a quarter clockwise about (400, 300): (x, y) goes to (400 - y, 300 + x).
    ofPushMatrix();
    ofTranslate(400, 300);
    ofRotate(90);
    font.drawString(text, 0, 0);
    ofPopMatrix();
    EXPECT_TRUE(inkWithin(readInk(), 400 - box.getBottom(), 300 + box.x, 400 - box.y, 300 + box.getRight(), 1.0f));
    // Twice the size about (100, 100).
    glintTest::clearWindow(0, 0, 0);
    ofPushMatrix();
    ofTranslate(100, 100);
    ofScale(2, 2);
    font.drawString(text, 0, 0);
    ofPopMatrix();
    EXPECT_TRUE(inkWithin(readInk(), 100 + 2 * box.x, 100 + 2 * box.y, 100 + 2 * box.getRight(),
                          100 + 2 * box.getBottom(), 2.0f));
    // At 30 degrees the ink is where the box's corners turn to.
    glintTest::clearWindow(0, 0, 0);
    ofPushMatrix();
    ofTranslate(300, 300);
    ofRotate(30);
    font.drawString(text, 0, 0);
    ofPopMatrix();
    const float c = std::cos(30 * static_cast<float>(PI) / 180);
    const float s = std::sin(30 * static_cast<float>(PI) / 180);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (float x : {box.x, box.getRight()}) {
        for (float y : {box.y, box.getBottom()}) {
            left = std::min(left, 300 + x * c - y * s);
            right = std::max(right, 300 + x * c - y * s);
            top = std::min(top, 300 + x * s + y * c);
            bottom = std::max(bottom, 300 + x * s + y * c);
        }
    }
    const Ink turned = readInk();
    EXPECT_GE(turned.left, left - 1);
    EXPECT_LE(turned.right, right + 1);
    EXPECT_GE(turned.top, top - 1);
    EXPECT_LE(turned.bottom, bottom + 1);
    EXPECT_GT(turned.pixels, 500);
}

TEST_F(TrueTypeDraw, AMissingGlyphDrawsTheFontsBox) {
    const std::string lacking = "\xF4\x8F\xBF\xBD";  // U+10FFFD, not in the font
    font.drawString(lacking, 100, 200);
    const ofRectangle box = font.getStringBoundingBox(lacking, 100, 200);
    const Ink ink = readInk();
    EXPECT_TRUE(inkWithin(ink, box.x, box.y, box.getRight(), box.getBottom(), 1.0f));
    EXPECT_GT(ink.pixels, 50);
}

TEST_F(TrueTypeDraw, AFiveThousandCharacterLineIsDrawnWhereItReaches) {
    std::string line;
    for (int i = 0; i < 5000; ++i) line += static_cast<char>('A' + i % 26);
    const ofRectangle box = font.getStringBoundingBox(line, 10, 100);
    EXPECT_GT(box.width, 50000.0f);
    font.drawString(line, 10, 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The visible part spans the window and nothing lies outside the line.
    const Ink ink = readInk();
    EXPECT_TRUE(inkWithin(ink, box.x, box.y, static_cast<float>(ofGetWidth()), box.getBottom(), 1.0f));
    // The same line drawn from further left shows its later letters instead.
    glintTest::clearWindow(0, 0, 0);
    font.drawString(line, 10 - box.width + 500, 100);
    const Ink tail = readInk();
    EXPECT_FALSE(tail.empty());
    EXPECT_LE(tail.right, 512);
}

TEST_F(TrueTypeDraw, EmptyAndInvalidTextAreHarmless) {
    font.drawString("", 100, 200);
    font.drawString("\n\n\r", 100, 200);
    EXPECT_TRUE(readInk().empty());
    // Bytes that are not UTF-8 draw as the replacement character.
    int width = 0;
    int height = 0;
    font.drawString("A\xFF\xFE" "B\xE2\x82", 100, 200);
    const std::vector<unsigned char> invalid = glintTest::readWindow(width, height);
    glintTest::clearWindow(0, 0, 0);
    font.drawString("A\xEF\xBF\xBD\xEF\xBF\xBD" "B\xEF\xBF\xBD", 100, 200);
    const std::vector<unsigned char> replaced = glintTest::readWindow(width, height);
    EXPECT_TRUE(invalid == replaced);
    EXPECT_FALSE(readInk().empty());
    // An unloaded font draws nothing.
    glintTest::clearWindow(0, 0, 0);
    ofTrueTypeFont none;
    none.drawString("nothing", 100, 200);
    EXPECT_TRUE(readInk().empty());
}

TEST_F(TrueTypeDraw, GlyphsStayRightAsTheAtlasGrows) {
    font.drawString("Hag", 100, 200);
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> before = glintTest::readWindow(width, height);
    // Some 3,000 more glyphs at a large size: the atlas grows and fills pages.
    ofTrueTypeFont big;
    ASSERT_TRUE(big.loadFont("DejaVu Sans", 120));
    std::string many;
    for (char32_t code = 0x100; code < 0x100 + 3000; ++code) many += utf8(code);
    big.drawString("Hag", 100, 400);
    font.drawString(many, 0, 600);
    big.drawString(many, 0, 700);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The first glyphs look the same, from a page that has since grown.
    glintTest::clearWindow(0, 0, 0);
    font.drawString("Hag", 100, 200);
    EXPECT_TRUE(glintTest::readWindow(width, height) == before);
    glintTest::clearWindow(0, 0, 0);
    big.drawString("Hag", 100, 400);
    const ofRectangle box = big.getStringBoundingBox("Hag", 100, 400);
    EXPECT_TRUE(inkWithin(readInk(), box.x, box.y, box.getRight(), box.getBottom(), 1.0f));
}

TEST_F(TrueTypeDraw, TheGlStateComesBack) {
    GLuint other = 0;
    glGenTextures(1, &other);
    glActiveTexture(GL_TEXTURE1);
    glClientActiveTexture(GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, other);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisableClientState(GL_VERTEX_ARRAY);

    font.drawString("State", 100, 200);
    EXPECT_FALSE(readInk().empty());

    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), other);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);

    // With blending off it stays off, with the blend function as it was.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    font.drawString("State", 100, 300);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_DST_COLOR);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &value);
    EXPECT_EQ(value, GL_ZERO);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
