// TrueType fonts without a window: loading by fontconfig pattern and by
// file, the failures (one warning line, a harmless unloaded font), and the
// measures: ink boxes, lines, kerning, missing glyphs, invalid UTF-8.
#include "glint.h"
#include "support/capture.h"
#include "support/child_process.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The installed file fontconfig gives for a pattern (the DejaVu fonts of
// the system, never a copy).
std::string installedFontFile(const std::string& pattern) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return path;
}

// Counts the lines of captured output.
int lineCount(const std::string& out) { return static_cast<int>(std::count(out.begin(), out.end(), '\n')); }

class TrueTypeFont : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loadFont("DejaVu Sans", 32)); }
    ofTrueTypeFont font;
};

TEST_F(TrueTypeFont, PatternsResolveThroughFontconfig) {
    for (const char* pattern : {"DejaVu Sans", "monospace", "serif:bold", "DejaVu Sans Mono", "sans-serif:italic"}) {
        ofTrueTypeFont f;
        EXPECT_TRUE(f.loadFont(pattern, 20)) << pattern;
        EXPECT_TRUE(f.isLoaded()) << pattern;
        EXPECT_EQ(f.getSize(), 20) << pattern;
        EXPECT_GT(f.stringWidth("Hello"), 20.0f) << pattern;
    }
    // A monospaced face gives every character the same advance: an i and a
    // W each followed by an H end the H at the same place.
    ofTrueTypeFont mono;
    ASSERT_TRUE(mono.loadFont("monospace", 20));
    EXPECT_EQ(mono.getStringBoundingBox("iH", 0, 0).getRight(), mono.getStringBoundingBox("WH", 0, 0).getRight());
}

TEST_F(TrueTypeFont, AFileOnTheDataPathIsLoadedAsAFile) {
    const std::string installed = installedFontFile("DejaVu Serif");
    ASSERT_FALSE(installed.empty());
    // An absolute path is taken as it is; a bare name under the data root
    // through a link to the installed font.
    ofTrueTypeFont byPath;
    ASSERT_TRUE(byPath.loadFont(installed, 32));
    const std::string dir = glintTest::makeTempDir();
    std::filesystem::create_symlink(installed, dir + "/body.ttf");
    ofSetDataPathRoot(dir + "/");
    ofTrueTypeFont byName;
    const bool loaded = byName.loadFont("body.ttf", 32);
    ofSetDataPathRoot("data/");
    glintTest::removeTree(dir);
    ASSERT_TRUE(loaded);
    // The serif face, not the sans one the fixture loaded by pattern.
    EXPECT_EQ(byName.stringWidth("Serif text"), byPath.stringWidth("Serif text"));
    EXPECT_NE(byName.stringWidth("Serif text"), font.stringWidth("Serif text"));
}

TEST_F(TrueTypeFont, FailuresSayWhyInOneLineAndLeaveAHarmlessFont) {
    const std::string dir = glintTest::makeTempDir();
    std::ofstream(dir + "/corrupt.ttf", std::ios::binary) << std::string("\0\1\0\0\0\x0cnot really a font", 23);
    std::ofstream(dir + "/empty.ttf", std::ios::binary);
    std::filesystem::create_directory(dir + "/folder.ttf");
    struct Case {
        std::string name;
        int size;
        std::string reason;  // a part of the warning
    };
    const Case cases[] = {
        {dir + "/missing.ttf", 20, "there is no file"},
        {"missing-font.otf", 20, "there is no file data/missing-font.otf"},
        {dir + "/corrupt.ttf", 20, "is not a font FreeType reads"},
        {dir + "/empty.ttf", 20, "is not a font FreeType reads"},
        {dir + "/folder.ttf", 20, "is not a regular file"},
        {"DejaVu Sans", 0, "the size 0 is not between 1 and 1000 pixels"},
        {"DejaVu Sans", -12, "the size -12 is not between"},
        {"DejaVu Sans", 100000, "the size 100000 is not between"},
        {"", 20, "no font name given"},
    };
    for (const Case& c : cases) {
        ofTrueTypeFont f;
        ASSERT_TRUE(f.loadFont("DejaVu Sans", 20));
        bool loaded = true;
        const std::string out = glintTest::capturedStdout([&] { loaded = f.loadFont(c.name, c.size); });
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(lineCount(out), 1) << out;
        EXPECT_EQ(out.rfind("OF_WARNING: ofTrueTypeFont - cannot load font \"" + c.name + "\": ", 0), 0u) << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        // Whatever was loaded before is gone, and every call is harmless.
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(f.getSize(), 0);
        EXPECT_EQ(f.getLineHeight(), 0.0f);
        const std::string quiet = glintTest::capturedStdout([&] {
            f.setLineHeight(30.0f);
            f.drawString("text", 10, 10);
            EXPECT_EQ(f.stringWidth("text"), 0.0f);
            EXPECT_EQ(f.stringHeight("text"), 0.0f);
            EXPECT_EQ(f.getStringBoundingBox("text", 5, 6), ofRectangle(5, 6, 0, 0));
            ofTrueTypeFont copy(f);
            EXPECT_FALSE(copy.isLoaded());
        });
        EXPECT_EQ(quiet, "");
    }
    glintTest::removeTree(dir);
}

TEST_F(TrueTypeFont, TheBoxHoldsTheInkFromTheBaseline) {
    EXPECT_EQ(font.getSize(), 32);
    // DejaVu Sans: capitals 0.729 em tall, the line 1.164 em.
    const ofRectangle h = font.getStringBoundingBox("H", 100, 200);
    EXPECT_EQ(h.getBottom(), 200.0f);
    EXPECT_NEAR(h.height, 0.729f * 32, 1.0f);
    EXPECT_NEAR(h.x, 100.0f, 4.0f);
    EXPECT_NEAR(font.getLineHeight(), 1.164f * 32, 1.0f);
    // Descenders reach below the baseline.
    EXPECT_GT(font.getStringBoundingBox("g", 100, 200).getBottom(), 205.0f);
    // The box moves with its position and nothing else.
    const ofRectangle at0 = font.getStringBoundingBox("Hg", 0, 0);
    const ofRectangle moved = font.getStringBoundingBox("Hg", 12.5f, -7.0f);
    EXPECT_FLOAT_EQ(moved.x, at0.x + 12.5f);
    EXPECT_FLOAT_EQ(moved.y, at0.y - 7.0f);
    EXPECT_EQ(moved.width, at0.width);
    EXPECT_EQ(font.stringWidth("Hg"), at0.width);
    EXPECT_EQ(font.stringHeight("Hg"), at0.height);
}

TEST_F(TrueTypeFont, LinesStepByTheLineHeight) {
    const ofRectangle one = font.getStringBoundingBox("H", 0, 0);
    const ofRectangle two = font.getStringBoundingBox("H\nH", 0, 0);
    EXPECT_EQ(two.height, one.height + font.getLineHeight());
    font.setLineHeight(100.0f);
    EXPECT_EQ(font.getLineHeight(), 100.0f);
    EXPECT_EQ(font.getStringBoundingBox("H\n\nH", 0, 0).height, one.height + 200.0f);
    // A new line starts at the left again; a carriage return takes no room.
    EXPECT_EQ(font.stringWidth("HH\nH"), font.stringWidth("HH"));
    EXPECT_EQ(font.stringWidth("H\r\nH"), font.stringWidth("H"));
    const std::string out = glintTest::capturedStdout([&] { font.setLineHeight(NAN); });
    EXPECT_NE(out.find("OF_WARNING: ofTrueTypeFont - setLineHeight: nan is not a finite number"), std::string::npos);
    EXPECT_EQ(font.getLineHeight(), 100.0f);
    // A copy keeps the font, its size and its line height.
    const ofTrueTypeFont copy(font);
    EXPECT_EQ(copy.getLineHeight(), 100.0f);
    EXPECT_EQ(copy.getSize(), 32);
}

TEST_F(TrueTypeFont, EmptyAndBlankTextsHaveNoInk) {
    for (const char* text : {"", " ", "   \n  ", "\t", "\r\n"}) {
        EXPECT_EQ(font.getStringBoundingBox(text, 3, 4), ofRectangle(3, 4, 0, 0)) << '"' << text << '"';
        EXPECT_EQ(font.stringWidth(text), 0.0f);
    }
    // Spaces and tabs take their room between inked glyphs.
    EXPECT_GT(font.stringWidth("H H"), font.stringWidth("HH"));
    EXPECT_EQ(font.stringWidth("H\tH"), font.stringWidth("H    H"));
}

TEST_F(TrueTypeFont, KerningPullsPairsTogether) {
    // DejaVu Sans kerns "AV": the V ends further left after an A than after
    // an H, though an A is wider than an H.
    const float afterA = font.getStringBoundingBox("AV", 0, 0).getRight() - font.getStringBoundingBox("A", 0, 0).getRight();
    const float afterH = font.getStringBoundingBox("HV", 0, 0).getRight() - font.getStringBoundingBox("H", 0, 0).getRight();
    EXPECT_LT(afterA, afterH - 1.0f);
}

TEST_F(TrueTypeFont, ACharacterTheFontLacksIsItsMissingGlyphBox) {
    // Two private-use code points DejaVu Sans has no glyph for: the same box.
    const ofRectangle lacking = font.getStringBoundingBox("\xF4\x8F\xBF\xBD", 0, 0);  // U+10FFFD
    EXPECT_GT(lacking.width, 5.0f);
    EXPECT_GT(lacking.height, 10.0f);
    EXPECT_EQ(font.getStringBoundingBox("\xF3\xBF\xBF\xBD", 0, 0), lacking);  // U+FFFFD
    // Characters beyond ASCII that it has are its own glyphs.
    EXPECT_NE(font.getStringBoundingBox("\xC3\x84", 0, 0), lacking);  // Ä
    EXPECT_GT(font.getStringBoundingBox("\xC3\x84", 0, 0).height, font.stringHeight("A"));
}

TEST_F(TrueTypeFont, InvalidUtf8IsTheReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string same;  // the valid text it reads as
    };
    const Case cases[] = {
        {"A\xFF" "B", "A" + fffd + "B"},                      // never a lead byte
        {"A\x80" "B", "A" + fffd + "B"},                      // a lone continuation
        {"A\xC0\xAF" "B", "A" + fffd + fffd + "B"},           // overlong '/'
        {"A\xE2\x82" "B", "A" + fffd + "B"},                  // cut short, then a letter
        {"A\xE2\x82", "A" + fffd},                            // cut short at the end
        {"A\xED\xA0\x80" "B", "A" + fffd + fffd + fffd + "B"},  // a surrogate
        {"A\xF4\x90\x80\x80" "B", "A" + fffd + fffd + fffd + fffd + "B"},  // beyond U+10FFFF
        {"A\xF8\x88\x80\x80\x80" "B", "A" + fffd + fffd + fffd + fffd + fffd + "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.getStringBoundingBox(c.bytes, 0, 0), font.getStringBoundingBox(c.same, 0, 0)) << c.same;
    }
    // The replacement character has ink of its own in this font.
    EXPECT_GT(font.stringWidth(fffd), 10.0f);
}

TEST_F(TrueTypeFont, ALongLineMeasuresAsItsParts) {
    std::string line;
    for (int i = 0; i < 5000; ++i) line += static_cast<char>('a' + i % 26);
    const float width = font.stringWidth(line);
    EXPECT_TRUE(std::isfinite(width));
    // 5,000 glyphs of about half an em each.
    EXPECT_GT(width, 5000 * 32 * 0.4f);
    EXPECT_LT(width, 5000 * 32 * 0.8f);
    EXPECT_EQ(font.stringHeight(line), font.stringHeight("abcdefghijklmnopqrstuvwxyz"));
}

}  // namespace
