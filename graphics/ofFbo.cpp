// Offscreen canvases: the framebuffer objects and texture behind ofFbo, the
// switch of framebuffer, viewport and matrices around drawing into one, the
// multisample resolve and the read-back.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofFbo.h"

#include "frame/ofScreen.h"
#include "graphics/ofGraphicsInternal.h"
#include "graphics/ofImage.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <vector>

namespace {

// Formats whose texels are floats: the texture is made with float data.
bool isFloatFormat(int format) {
    switch (format) {
        case GL_RGBA32F:
        case GL_RGB32F:
        case GL_RGBA16F:
        case GL_RGB16F:
        case GL_R32F:
        case GL_RG32F:
        case GL_R16F:
        case GL_RG16F:
        case GL_R11F_G11F_B10F:
            return true;
        default:
            return false;
    }
}

// Renderbuffers take sized formats only; the unsized ones get their usual size.
GLenum renderbufferFormat(int format) {
    // Sized formats pass through unchanged: GL_RGBA becomes GL_RGBA8, while GL_RGBA16F stays
    // GL_RGBA16F.
    switch (format) {
        case GL_RGBA:
            return GL_RGBA8;
        case GL_RGB:
            return GL_RGB8;
        default:
            return static_cast<GLenum>(format);
    }
}

// Why a framebuffer status is not "complete", in words.
const char* statusReason(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "the driver can't draw into that format";
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "incomplete framebuffer: an attachment can't be drawn into";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "incomplete framebuffer: nothing attached";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "incomplete framebuffer: the attachments' sample counts differ";
        default:
            return "incomplete framebuffer";
    }
}

// The framebuffers bound for drawing and reading, restored on destruction.
class FramebufferBindings {
public:
    // Drawing and reading are saved apart because binding GL_FRAMEBUFFER sets both at once, and
    // the caller may have had two different ones bound.
    FramebufferBindings() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    }
    ~FramebufferBindings() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    }
    // A copy would put the bindings back a second time, at the end of its own scope.
    FramebufferBindings(const FramebufferBindings&) = delete;
    FramebufferBindings& operator=(const FramebufferBindings&) = delete;

private:
    GLint draw = 0;
    GLint read = 0;
};

}  // namespace

ofFbo::~ofFbo() {
    end();
    clear();
}

// Builds the objects in steps and sets width and height only after the last completeness check.
// Since isAllocated() needs both a framebuffer and a width, a canvas that fails halfway doesn't
// count as allocated; the failure paths after the first GL object call clear() to drop what was
// made so far.
bool ofFbo::allocate(int w, int h, int internalFormat, int numSamples) {
    // Both calls come before the bindings are queried below, so the framebuffer names saved there
    // can't be those of the canvas just deleted.
    end();
    clear();
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_ERROR, "ofFbo - there is no GL context yet: allocate framebuffers once the window is open. not allocating...");
        return false;
    }
    if (!ofGraphicsInternal::framebuffersAvailable()) {
        ofLog(OF_ERROR, "ofFbo - the driver has no framebuffer objects. not allocating...");
        return false;
    }
    GLint textureLimit = 0;
    GLint renderbufferLimit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferLimit);
    // One size serves the texture and the renderbuffers, so the smaller limit holds: with 16384
    // for textures and 8192 for renderbuffers, a side of 10000 is refused.
    const int limit = std::min(textureLimit, renderbufferLimit);
    if (w <= 0 || h <= 0 || w > limit || h > limit) {
        ofLog(OF_ERROR, "ofFbo - %d x %d is not a framebuffer size (1 to %d pixels a side). not allocating...", w, h,
              limit);
        return false;
    }
    // Negative counts mean no multisampling. A count above the driver's maximum is lowered to it:
    // 16 asked with a maximum of 8 gives 8.
    int wanted = std::max(0, numSamples);
    if (wanted > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (maxSamples < 2) {
            ofLog(OF_WARNING, "ofFbo - the driver has no multisampling: %d samples asked for, drawing with one", wanted);
            wanted = 0;
        } else {
            wanted = std::min(wanted, static_cast<int>(maxSamples));
        }
    }

    GLint boundTexture = 0;
    GLint boundRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
    // Restores the framebuffers on each return below. After a failure it runs later than clear(),
    // which matters because deleting a bound framebuffer resets that binding to 0. The texture and
    // renderbuffer bindings are put back by hand.
    const FramebufferBindings bindings;

    // The texture: exactly the canvas's size, sampled linearly, one level.
    GLuint textureId = 0;
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // No pixels are uploaded here, so the type doesn't alter the storage; it is also recorded in
    // the texture data further down.
    const GLenum pixelType = isFloatFormat(internalFormat) ? GL_FLOAT : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, GL_RGBA, pixelType, nullptr);
    // A format the driver rejects leaves level 0 without storage, and its width then reads 0
    // instead of w. The query must come before the caller's texture is bound again.
    GLint madeWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &madeWidth);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    texture.textureData.textureId = textureId;
    if (madeWidth != w) {
        ofLog(OF_ERROR, "ofFbo - the driver has no texture format 0x%04x to draw into. not allocating...",
              static_cast<unsigned>(internalFormat));
        clear();
        return false;
    }

    // Checked first with its colour texture alone. Even a multisampled canvas needs this
    // framebuffer, as the target of resolve() and the source of readToPixels().
    glGenFramebuffers(1, &textureFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, textureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId, 0);
    // The depth buffer goes with whichever framebuffer is drawn into: a
    // multisampled one resolves colour only.
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // A sample count of 0 gives ordinary single-sampled storage, so one call serves both kinds of
    // canvas. The count must match that of the colour buffer it is attached beside, or the
    // framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_DEPTH_COMPONENT24, w, h);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && wanted > 0) {
        glGenFramebuffers(1, &sampledFramebuffer);
        glGenRenderbuffers(1, &sampledColour);
        glBindRenderbuffer(GL_RENDERBUFFER, sampledColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, renderbufferFormat(internalFormat), w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Asks about sampledColour, which is still the bound renderbuffer. The driver may give
        // more samples than requested, for example 4 for 3, and getNumSamples() reports what it
        // gave.
        GLint given = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
        samples = given;
    } else if (status == GL_FRAMEBUFFER_COMPLETE) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(boundRenderbuffer));
    // Holds the result of the last check made: the colour-only one if that failed, otherwise the
    // one with depth attached.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ofLog(OF_ERROR, "ofFbo - %d x %d of format 0x%04x: %s (status 0x%04x). not allocating...", w, h,
              static_cast<unsigned>(internalFormat), statusReason(status), static_cast<unsigned>(status));
        clear();
        return false;
    }

    // From here on isAllocated() is true. The size must be set before the resolve() below, which
    // copies width x height pixels.
    width = w;
    height = h;
    format = internalFormat;
    ofTextureData& data = texture.textureData;
    data.target = GL_TEXTURE_2D;
    data.internalFormat = internalFormat;
    data.uploadFormat = GL_RGBA;
    data.pixelType = static_cast<int>(pixelType);
    data.storageWidth = data.width = static_cast<float>(w);
    data.storageHeight = data.height = static_cast<float>(h);
    data.maxS = data.maxT = 1.0f;
    // Drawn with the window's projection, the top row lands last: drawn
    // flipped, the picture is the right way up.
    data.flipped = true;
    // The storage is exactly the picture: an inset would shrink it by a texel.
    data.edgeInset = false;
    data.allocated = true;

    // A new canvas starts transparent black, whatever the driver had there.
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer != 0 ? sampledFramebuffer : textureFramebuffer);
    // glClear obeys the scissor box and the colour and depth write masks, so a caller's leftover
    // settings could leave part of the canvas undefined. These three groups cover the state
    // changed here, including the clear values, and glPopAttrib brings it back.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
    // The clear reached the multisampled buffer alone; this carries it into the texture, so
    // drawing the canvas before its first begin() shows transparent black too.
    if (sampledFramebuffer != 0) resolve();
    return true;
}

// May be called repeatedly: names are zeroed once freed, and zero names are skipped. end() comes
// first because it may still resolve from the framebuffers deleted below.
void ofFbo::clear() {
    end();
    // Without a context (a canvas destroyed after the window) there is
    // nothing to free and no driver to ask.
    if (ofPlatformHasGLContext()) {
        if (sampledColour != 0) glDeleteRenderbuffers(1, &sampledColour);
        if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
        if (sampledFramebuffer != 0) glDeleteFramebuffers(1, &sampledFramebuffer);
        if (textureFramebuffer != 0) glDeleteFramebuffers(1, &textureFramebuffer);
        texture.clear();
    }
    // Done without a context as well, so that names from a lost context aren't deleted later in a
    // new one, where they could belong to other objects.
    texture.textureData.textureId = 0;
    texture.textureData.allocated = false;
    sampledColour = depthBuffer = sampledFramebuffer = textureFramebuffer = 0;
    width = height = samples = 0;
}

void ofFbo::begin() {
    if (!isAllocated()) {
        if (!warnedUnallocated) {
            ofLog(OF_WARNING, "ofFbo - begin() on a framebuffer that is not allocated: drawing stays where it was");
            warnedUnallocated = true;
        }
        return;
    }
    // A second begin() must not reach the saving below: it would record the canvas's own
    // framebuffer and viewport as the state to return to, and end() would then leave drawing
    // inside the canvas.
    if (inside) return;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDrawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedReadFramebuffer);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    glGetIntegerv(GL_MATRIX_MODE, &savedMatrixMode);
    // The matrices are saved by value, not pushed, so begin() takes no room on GL's matrix stacks.
    // A push made while drawing into the canvas still needs its own pop before end(), which
    // overwrites just the top entries.
    glGetFloatv(GL_PROJECTION_MATRIX, savedProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer != 0 ? sampledFramebuffer : textureFramebuffer);
    glViewport(0, 0, width, height);
    ofSetupScreen(static_cast<float>(width), static_cast<float>(height));
    inside = true;
}

void ofFbo::end() {
    if (!inside) return;
    inside = false;
    if (sampledFramebuffer != 0) resolve();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(savedDrawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedReadFramebuffer));
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    // glLoadMatrixf acts on the stack the matrix mode selects, so each matrix needs its mode set
    // first, and the caller's mode comes back last.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(savedProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(savedModelview);
    glMatrixMode(static_cast<GLenum>(savedMatrixMode));
}

void ofFbo::resolve() {
    // Putting the bindings back lets readToPixels() resolve in the middle of a drawing, which then
    // goes on in the multisampled framebuffer.
    const FramebufferBindings bindings;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, textureFramebuffer);
    // A blit is clipped by the scissor box and nothing else.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    // Both rectangles have the same size, as a blit from a multisampled framebuffer requires.
    // Depth is left out: textureFramebuffer has no depth attachment when the canvas is
    // multisampled.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void ofFbo::draw(float x, float y) { draw(x, y, static_cast<float>(width), static_cast<float>(height)); }

void ofFbo::draw(float x, float y, float w, float h) {
    if (!isAllocated()) return;
    if (inside) {
        // Sampling the texture being drawn into has no defined result.
        if (!warnedSelfDraw) {
            ofLog(OF_WARNING, "ofFbo - a framebuffer can't be drawn into itself: draw it between end() and the next begin()");
            warnedSelfDraw = true;
        }
        return;
    }
    // The flipped flag set in allocate() turns GL's bottom-first rows the right way up here.
    texture.draw(x, y, w, h);
}

float ofFbo::getWidth() { return static_cast<float>(width); }

float ofFbo::getHeight() { return static_cast<float>(height); }

void ofFbo::setAnchorFraction(float xFrac, float yFrac) { texture.setAnchorFraction(xFrac, yFrac); }

void ofFbo::setAnchorPoint(float x, float y) { texture.setAnchorPoint(x, y); }

void ofFbo::resetAnchor() { texture.resetAnchor(); }

// On a multisampled canvas the texture lags behind the drawing until end() or readToPixels()
// resolves it.
ofTexture& ofFbo::getTextureReference() { return texture; }

void ofFbo::readToPixels(ofImage& into) {
    if (!isAllocated()) return;
    // Between begin() and end() the newest multisampled drawing isn't in the texture yet. Without
    // multisampling, drawing goes straight into the texture and there is nothing to copy.
    if (inside && sampledFramebuffer != 0) resolve();
    // The cast makes the whole product size_t: 32768 x 32768 x 4 is 4294967296, too large for a
    // 32-bit int.
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 4);
    {
        const FramebufferBindings bindings;
        // The buffer has exactly width * 4 bytes a row, so a pack row length or skip set elsewhere
        // would make glReadPixels write to the wrong places.
        const ofGraphicsInternal::PixelStoreSaver tightRows(ofGraphicsInternal::PixelStoreSaver::Pack);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, textureFramebuffer);
        // Reading as bytes clamps float canvases to 0 to 1 first: a stored 2.5 arrives as 255.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    }
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse. With height 3 and width 2 a
    // row is 8 bytes: y = 0 copies from byte 16, y = 1 from 8 and y = 2 from 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<long>(y * row));
    }
    into.setFromPixels(topDown.data(), width, height, IMAGE_TYPE_COLOR_ALPHA);
}

bool ofFbo::isAllocated() const { return textureFramebuffer != 0 && width > 0; }

int ofFbo::getNumSamples() const { return samples; }

// Keeps the last successful canvas's format even after clear(), and is GL_RGBA before any.
int ofFbo::getInternalFormat() const { return format; }

// The same choice begin() makes when it binds; for a multisampled canvas this is not the
// framebuffer that holds the texture.
GLuint ofFbo::getFbo() const { return sampledFramebuffer != 0 ? sampledFramebuffer : textureFramebuffer; }
