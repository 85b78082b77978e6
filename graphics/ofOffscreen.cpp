// Pictures drawn offscreen and kept: a framebuffer object to draw into and
// read back, the rectangle a picture covers, its texture, and the quad that
// puts it back on the window texel for pixel.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofGraphicsInternal.h"

#include "frame/ofAppRunner.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int framebuffers = -1;  // the driver has framebuffer objects: -1 not asked yet, 0 no, 1 yes

}  // namespace

namespace ofGraphicsInternal {

// The driver is asked once and the answer kept for the rest of the run, so the first call needs a
// current GL context. Either GL 3.0 or the extension is enough.
bool framebuffersAvailable() {
    if (framebuffers < 0) {
        framebuffers = (epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object")) ? 1 : 0;
    }
    return framebuffers == 1;
}

// Takes the larger of the window size and the viewport's far edge, and at least 1, so an offscreen
// picture of this size also holds what lands beyond the window. A window 800 wide with a viewport
// at x 100 and 900 wide gives 1000.
void windowCovering(const GLint viewport[4], int& width, int& height) {
    width = std::max({1, ofGetWidth(), viewport[0] + viewport[2]});
    height = std::max({1, ofGetHeight(), viewport[1] + viewport[3]});
}

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals an identical NaN.
// For a cache key a false difference costs only a remake.
bool sameFloats(const GLfloat* a, const GLfloat* b, int n) { return std::memcmp(a, b, sizeof(GLfloat) * n) == 0; }

// Fills pixels with width x height pixels, bottom row first; on false, pixels is left as it was.
// The viewport and matrices stay the caller's, so the size has to cover that viewport or the
// picture is cut off.
bool drawOffscreen(GLenum storage, GLenum format, int width, int height, void (*draw)(void*), void* context,
                   std::vector<unsigned char>& pixels) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (width > limit || height > limit) return false;

    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    GLuint framebuffer = 0;
    GLuint colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Storage the driver refused also shows up here, as an incomplete attachment.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Drawn whole, whatever the caller's scissor box, colour mask, logic
        // operation or dithering: those act when the picture is shown.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_COLOR_LOGIC_OP);
        glDisable(GL_DITHER);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Zero everywhere, alpha included, lets setPixelsBounds tell pixels that were drawn from
        // those left alone.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw(context);
        // Also undoes a blending switch made inside draw, since GL_BLEND is among the saved
        // enables.
        glPopAttrib();
        pixels.resize(static_cast<size_t>(width) * height * (format == GL_RGBA ? 4 : 1));
        // Without an alignment of 1, one-byte rows 5 pixels wide would be padded to 8 bytes under
        // GL's default and run past the end of the vector.
        const PixelStoreSaver tightRows(PixelStoreSaver::Pack);
        glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Binding GL_FRAMEBUFFER replaced both the draw and the read binding, and the caller's two may
    // differ, so each is put back by itself.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

// Finds the smallest rectangle holding every pixel whose byte at offset channel is not 0. When
// there is none it returns false and leaves the four results untouched.
bool setPixelsBounds(const unsigned char* pixels, int width, int height, int bytesPerPixel, int channel, int& left,
                     int& bottom, int& rectWidth, int& rectHeight) {
    int x0 = width;
    int y0 = height;
    int x1 = -1;
    int y1 = -1;
    for (int row = 0; row < height; ++row) {
        const unsigned char* line = pixels + static_cast<size_t>(row) * width * bytesPerPixel + channel;
        auto set = [&](int x) { return line[static_cast<size_t>(x) * bytesPerPixel] != 0; };
        int first = 0;
        while (first < width && !set(first)) ++first;
        if (first == width) continue;
        // This scan needs no lower limit: it stops at first at the latest.
        int last = width - 1;
        while (!set(last)) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, row);
        y1 = row;
    }
    if (x1 < 0) return false;
    // Both edges are inclusive, hence the + 1: set pixels in columns 2 to 5 of rows 1 to 3 give
    // left 2, bottom 1, width 4, height 3.
    left = x0;
    bottom = y0;
    rectWidth = x1 - x0 + 1;
    rectHeight = y1 - y0 + 1;
    return true;
}

// Returns a texture the caller must delete, or 0 if the driver refused it; the caller's 2D texture
// binding is restored either way.
GLuint makePixelTexture(GLint internalFormat, GLenum format, int width, int height, const unsigned char* pixels) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    {
        const PixelStoreSaver tightRows(PixelStoreSaver::Unpack);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    }
    // A refused glTexImage2D leaves level 0 of the new texture without a size, so the width read
    // back doesn't match.
    GLint madeWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &madeWidth);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (madeWidth != width) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

// True only for source alpha over one minus source alpha, added, in both colour and alpha; a
// separate alpha function that differs makes it false.
bool standardAlphaBlending() {
    if (!glIsEnabled(GL_BLEND)) return false;
    GLint factors[4] = {};
    glGetIntegerv(GL_BLEND_SRC_RGB, &factors[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &factors[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &factors[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &factors[3]);
    GLint equations[2] = {};
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equations[0]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equations[1]);
    return factors[0] == GL_SRC_ALPHA && factors[1] == GL_ONE_MINUS_SRC_ALPHA && factors[2] == GL_SRC_ALPHA &&
           factors[3] == GL_ONE_MINUS_SRC_ALPHA && equations[0] == GL_FUNC_ADD && equations[1] == GL_FUNC_ADD;
}

void drawWindowTexture(GLuint texture, GLint envMode, int windowWidth, int windowHeight, int left, int bottom,
                       int width, int height) {
    // The whole window is the viewport: what was drawn may reach beyond a
    // smaller one (glyphs are clipped to the window only).
    const BitmapLikeQuads windowPixels(texture, windowWidth, windowHeight, envMode);
    // Coordinates 0 to 1 span the whole texture, so texel centres meet pixel centres: at width 4,
    // the first pixel's centre has s = 0.125, which is 0.5 texels in.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(left + width, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(left + width, bottom + height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left, bottom + height);
    glEnd();
}

}  // namespace ofGraphicsInternal
