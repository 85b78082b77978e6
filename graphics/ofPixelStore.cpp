// The savers around pixel transfers between the caller's memory or the
// window and GL: the pixel-store layout and the buffer reads come from.
#include "graphics/ofGraphicsInternal.h"

#include "frame/ofAppRunner.h"

#include <algorithm>
#include <cstring>

namespace {

// The pixel-store parameters that decide where in the caller's memory the
// pixels of a transfer are, per direction, in one order.
const GLenum packParameters[] = {GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_PIXELS,  GL_PACK_SKIP_ROWS,
                                 GL_PACK_ALIGNMENT,    GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_IMAGES,
                                 GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST};
const GLenum unpackParameters[] = {GL_UNPACK_ROW_LENGTH,   GL_UNPACK_SKIP_PIXELS,  GL_UNPACK_SKIP_ROWS,
                                   GL_UNPACK_ALIGNMENT,    GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES,
                                   GL_UNPACK_SWAP_BYTES,   GL_UNPACK_LSB_FIRST};
// Tight rows: everything 0 (off) except the alignment, 1.
const GLint tightValues[] = {0, 0, 0, 1, 0, 0, GL_FALSE, GL_FALSE};
static_assert(sizeof(packParameters) / sizeof(GLenum) == 8 && sizeof(unpackParameters) / sizeof(GLenum) == 8 &&
                  sizeof(tightValues) / sizeof(GLint) == 8,
              "one value per pixel-store parameter");

}  // namespace

namespace ofGraphicsInternal {

PixelStoreSaver::PixelStoreSaver(Direction direction)
    : names(direction == Pack ? packParameters : unpackParameters) {
    for (int i = 0; i < parameterCount; ++i) {
        glGetIntegerv(names[i], &saved[i]);
        glPixelStorei(names[i], tightValues[i]);
    }
}

PixelStoreSaver::~PixelStoreSaver() {
    for (int i = 0; i < parameterCount; ++i) glPixelStorei(names[i], saved[i]);
}

ReadFromDrawBuffer::ReadFromDrawBuffer() {
    glGetIntegerv(GL_READ_BUFFER, &savedReadBuffer);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
}

ReadFromDrawBuffer::~ReadFromDrawBuffer() { glReadBuffer(static_cast<GLenum>(savedReadBuffer)); }

void readWindowPixels(int x, int bottom, int w, int h, GLenum format, int bytesPerPixel, unsigned char* data) {
    std::memset(data, 0, static_cast<size_t>(w) * h * bytesPerPixel);
    // GL leaves pixels outside the window undefined (the driver writes
    // nothing there), so only the part inside is read, into its place.
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    const long long right = readFramebuffer == 0 ? ofGetWidth() : static_cast<long long>(x) + w;
    const long long top = readFramebuffer == 0 ? ofGetHeight() : static_cast<long long>(bottom) + h;
    const long long left = std::max(0, x);
    const long long low = std::max(0, bottom);
    const long long width = std::min(static_cast<long long>(x) + w, right) - left;
    const long long height = std::min(static_cast<long long>(bottom) + h, top) - low;
    if (width <= 0 || height <= 0) return;
    PixelStoreSaver placed(PixelStoreSaver::Pack);
    glPixelStorei(GL_PACK_ROW_LENGTH, w);
    glPixelStorei(GL_PACK_SKIP_PIXELS, static_cast<GLint>(left - x));
    glPixelStorei(GL_PACK_SKIP_ROWS, static_cast<GLint>(low - bottom));
    glReadPixels(static_cast<GLint>(left), static_cast<GLint>(low), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), format, GL_UNSIGNED_BYTE, data);
}

}  // namespace ofGraphicsInternal
