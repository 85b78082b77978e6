// Bitmap text: each glyph of the built-in font is drawn with glBitmap at the
// raster position, so only a line's start point goes through the transform.
#include "graphics/ofBitmapFont.h"

#include "graphics/ofBitmapFontData.h"
#include "utils/ofConstants.h"

namespace {

constexpr double lineHeight = 13.6;   // distance between baselines, in drawing units
constexpr float glyphOriginY = 3.0f;  // the cell's bottom row sits this far below the baseline

}  // namespace

void ofDrawBitmapString(const std::string& text, float x, float y) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Glyph rows are single bytes, tightly packed, most significant bit first.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    float lineOffset = 0.0f;
    glRasterPos2f(x, y);
    for (const char byte : text) {
        // Bytes 128..255 are negative here and fall among the skipped ones.
        const signed char code = static_cast<signed char>(byte);
        if (code == '\n') {
            lineOffset = static_cast<float>(lineOffset + lineHeight);
            glRasterPos2f(x, y + static_cast<int>(lineOffset));
        } else if (code > 31) {
            ofDrawBitmapCharacter(code);
        }
    }
    glPopClientAttrib();
}

void ofDrawBitmapCharacter(int character) {
    // Only codes with a table entry are drawn; anything else leaves the position alone.
    if (character < 0 || character >= static_cast<int>(ofBitmapFontGlyphs.size())) return;
    const unsigned char* glyph = ofBitmapFontGlyphs[character];
    const GLsizei width = glyph[0];
    glBitmap(width, OF_BITMAP_GLYPH_HEIGHT, 0.0f, glyphOriginY, static_cast<GLfloat>(width), 0.0f, glyph + 1);
}
