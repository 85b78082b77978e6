// Bitmap text: each glyph of the built-in font is drawn with glBitmap at the
// raster position, so only a line's start point goes through the transform.
#include "graphics/ofBitmapFont.h"

#include "graphics/ofBitmapFontData.h"
#include "utils/ofConstants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double lineHeight = 13.6;   // distance between baselines, in drawing units
constexpr float glyphOriginY = 3.0f;  // the cell's bottom row sits this far below the baseline
// Relative slack of the view-volume test, far above the rounding of GL's
// own single-precision transform: points this close to a clip plane are
// left for GL to decide.
constexpr double clipSlack = 1e-4;

// out = m * v for a column-major 4x4 matrix.
void transform(const double m[16], const double v[4], double out[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    }
}

// Narrows [low, high] to the real i with a + b * i <= 0.
void keepWhereNotPositive(double a, double b, double& low, double& high) {
    if (b > 0.0) {
        high = std::min(high, -a / b);
    } else if (b < 0.0) {
        low = std::max(low, -a / b);
    } else if (a > 0.0) {
        low = 1.0;
        high = 0.0;
    }
}

// Glyph rows are single bytes, tightly packed, most significant bit first:
// the unpacking state for glBitmap while it lives, the caller's afterwards.
class GlyphUnpacking {
public:
    GlyphUnpacking() {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
        glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~GlyphUnpacking() { glPopClientAttrib(); }
    GlyphUnpacking(const GlyphUnpacking&) = delete;
    GlyphUnpacking& operator=(const GlyphUnpacking&) = delete;
};

}  // namespace

void ofDrawBitmapString(const std::string& text, float x, float y) {
    const GlyphUnpacking unpacking;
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
}

void ofDrawBitmapStringLines(const std::string* lines, int count, float x, float y, float lineStep) {
    int first = 0;
    int end = 0;
    ofBitmapStringLinesInView(x, y, lineStep, count, first, end);
    if (first >= end) return;
    for (int i = first; i < end; ++i) ofDrawBitmapString(lines[i], x, y + static_cast<float>(i) * lineStep);
}

void ofDrawBitmapCharacter(int character) {
    // Only codes with a table entry are drawn; anything else leaves the position alone.
    if (character < 0 || character >= static_cast<int>(ofBitmapFontGlyphs.size())) return;
    const unsigned char* glyph = ofBitmapFontGlyphs[character];
    const GLsizei width = glyph[0];
    glBitmap(width, OF_BITMAP_GLYPH_HEIGHT, 0.0f, glyphOriginY, static_cast<GLfloat>(width), 0.0f, glyph + 1);
}

void ofBitmapStringLinesInView(float x, float y, float lineStep, int count, int& first, int& end) {
    first = 0;
    end = std::max(count, 0);
    if (count <= 0) return;
    double modelview[16];
    double projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double mvp[16];
    for (int col = 0; col < 4; ++col) transform(projection, &modelview[col * 4], &mvp[col * 4]);

    // Clip coordinates of line i are base + i * step, so each clip-plane
    // test -w <= c <= w is linear in i and the lines passing all of them
    // form one interval.
    const double origin[4] = {x, y, 0.0, 1.0};
    const double down[4] = {0.0, lineStep, 0.0, 0.0};
    double base[4];
    double step[4];
    transform(mvp, origin, base);
    transform(mvp, down, step);
    // With depth clamping GL does not reject points for their depth.
    const int planes = glIsEnabled(GL_DEPTH_CLAMP) ? 2 : 3;
    double low = 0.0;
    double high = count - 1.0;
    const double wa = (1.0 + clipSlack) * base[3];
    const double wb = (1.0 + clipSlack) * step[3];
    for (int k = 0; k < planes; ++k) {
        keepWhereNotPositive(base[k] - wa, step[k] - wb, low, high);
        keepWhereNotPositive(-base[k] - wa, -step[k] - wb, low, high);
    }
    if (!(low <= high)) {
        first = end = 0;
        return;
    }
    // One more line on each side covers the rounding of the bounds.
    first = static_cast<int>(std::max(0.0, std::floor(low) - 1.0));
    end = static_cast<int>(std::min(static_cast<double>(count), std::floor(high) + 2.0));
}
