// TrueType and OpenType text: a font file (or a font found by name through
// fontconfig) rendered by FreeType into a glyph atlas, drawn as textured
// quads through the current transform, colour and blending.
#pragma once

#include "utils/ofRectangle.h"

#include <memory>
#include <string>

class ofTrueTypeFont {
public:
    ofTrueTypeFont();
    // A copy loads the same font at the same size and line height.
    ofTrueTypeFont(const ofTrueTypeFont& other);
    ofTrueTypeFont& operator=(const ofTrueTypeFont& other);
    ofTrueTypeFont(ofTrueTypeFont&& other) noexcept;
    ofTrueTypeFont& operator=(ofTrueTypeFont&& other) noexcept;
    ~ofTrueTypeFont();

    // Loads a font with an em height of size pixels (FreeType's pixel size:
    // the em square is size drawing units tall). name is a font file under
    // the data path (.ttf, .otf, .ttc...) or, when there is no such file, a
    // fontconfig pattern ("DejaVu Sans", "monospace", "serif:bold") resolved
    // to the best matching installed font. antialiased false draws hard,
    // one-bit glyphs. Needs no window. On failure logs one warning naming the
    // font and the reason, the font is not loaded (whatever was loaded before
    // is gone) and every other call does nothing or returns 0.
    bool loadFont(const std::string& name, int size, bool antialiased = true);
    bool isLoaded() const;
    // The size asked for at load, 0 when nothing is loaded.
    int getSize() const;

    // Distance between the baselines of successive lines: the font's own
    // line spacing until setLineHeight changes it.
    float getLineHeight() const;
    void setLineHeight(float height);

    // Draws UTF-8 text with the left end of the first line's baseline at
    // (x, y), y down, through the current transform, in the current colour
    // and blending (alpha blending when blending is off): each glyph's
    // coverage is its alpha. Each line feed starts a new line
    // getLineHeight() lower; kerning is applied; a character the font lacks
    // is drawn as the font's missing-glyph box and bytes that are not UTF-8
    // as the replacement character. Without a window or a font, nothing.
    void drawString(const std::string& text, float x, float y);

    // The width and height of the text's ink (getStringBoundingBox's size).
    float stringWidth(const std::string& text);
    float stringHeight(const std::string& text);
    // The smallest rectangle holding every pixel the text would colour if
    // drawn at (x, y) with no transform; (x, y, 0, 0) when it has no ink.
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y);

private:
    struct Face;
    std::unique_ptr<Face> face;  // FreeType's face and the glyph atlas; null when nothing is loaded
};
