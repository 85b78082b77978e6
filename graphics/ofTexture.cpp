// Textures: one GL texture object in power-of-two or rectangle storage,
// uploads and screen grabs into it, and the textured quad that draws it (or
// the copy to the window that stands in for the quad where it may).
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofTexture.h"

#include "frame/ofAppRunner.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"
#include "utils/ofMath.h"

#include <algorithm>
#include <cmath>

#ifndef GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB
#define GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB 0x84F8
#endif

void ofBaseDraws::drawQuads(const ofDrawQuad* quads, int count) {
    for (int i = 0; i < count; ++i) {
        ofSetColor(quads[i].r, quads[i].g, quads[i].b, quads[i].a);
        draw(quads[i].x, quads[i].y, quads[i].w, quads[i].h);
    }
}

namespace {

bool preferRectangleTextures = true;  // the three-argument allocate uses rectangle storage where offered
bool textureEdgeInset = true;         // power-of-two textures are drawn one texel in from their edges
int rectangleExtension = -1;          // driver offers rectangle textures: -1 not asked yet, 0 no, 1 yes
GLuint copySource = 0;                // framebuffer a texture is attached to while it is copied to the window; 0 none yet
long copiesMade = 0;                  // pictures copied to the window instead of drawn as quads
constexpr float minCopiedPixels = 128.0f * 128.0f;  // pictures smaller than this are drawn as quads: the copy's set-up costs more

// Whether the driver offers rectangle textures; asked on the first
// allocation that wants them and remembered. Only called with a GL context:
// without one there is no driver to ask, and a "no" would stick.
bool driverHasRectangleTextures() {
    if (rectangleExtension < 0) rectangleExtension = ofPlatformHasGLExtension("GL_ARB_texture_rectangle") ? 1 : 0;
    return rectangleExtension == 1;
}

// Texture unit 0, server and client side, for the lifetime of the object,
// both restored on destruction. The quad's coordinates go to the client
// unit and the texture is bound on the server one: with another unit left
// active by a sketch, every point of the quad would sample a single texel.
class OnTextureUnitZero {
public:
    OnTextureUnitZero() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
        if (active != GL_TEXTURE0) glActiveTexture(GL_TEXTURE0);
        if (clientActive != GL_TEXTURE0) glClientActiveTexture(GL_TEXTURE0);
    }
    ~OnTextureUnitZero() {
        if (active != GL_TEXTURE0) glActiveTexture(static_cast<GLenum>(active));
        if (clientActive != GL_TEXTURE0) glClientActiveTexture(static_cast<GLenum>(clientActive));
    }
    OnTextureUnitZero(const OnTextureUnitZero&) = delete;
    OnTextureUnitZero& operator=(const OnTextureUnitZero&) = delete;

private:
    GLint active = GL_TEXTURE0;
    GLint clientActive = GL_TEXTURE0;
};

// Whether GL would draw a textured quad now as a plain copy of its texels:
// the texture on unit 0 alone, modulated by opaque white or replacing,
// nothing after the lookup that changes, tests or drops a fragment, and no
// depth or stencil written. Only then may a copy stand in for the quad.
bool drawsAsPlainCopy() {
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    if (colour[0] != 1.0f || colour[1] != 1.0f || colour[2] != 1.0f || colour[3] != 1.0f) return false;
    static const GLenum mustBeOff[] = {GL_BLEND,           GL_ALPHA_TEST,       GL_DEPTH_TEST,      GL_STENCIL_TEST,
                                       GL_COLOR_LOGIC_OP,  GL_LIGHTING,         GL_FOG,             GL_CULL_FACE,
                                       GL_POLYGON_STIPPLE, GL_TEXTURE_GEN_S,    GL_TEXTURE_GEN_T,   GL_TEXTURE_GEN_R,
                                       GL_TEXTURE_GEN_Q,   GL_COLOR_SUM,        GL_CLIP_PLANE0,     GL_CLIP_PLANE1,
                                       GL_CLIP_PLANE2,     GL_CLIP_PLANE3,      GL_CLIP_PLANE4,     GL_CLIP_PLANE5};
    for (GLenum capability : mustBeOff) {
        if (glIsEnabled(capability)) return false;
    }
    if (epoxy_gl_version() >= 30 && (glIsEnabled(GL_RASTERIZER_DISCARD) || glIsEnabled(GL_FRAMEBUFFER_SRGB))) return false;
    // A display list being compiled takes the quad; a copy would happen now.
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (list != 0) return false;
    GLint program = 0, renderMode = GL_RENDER, sampleBuffers = 0, polygonModes[2] = {GL_FILL, GL_FILL}, envMode = GL_MODULATE;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    if (program != 0 || renderMode != GL_RENDER || sampleBuffers != 0 || polygonModes[0] != GL_FILL ||
        polygonModes[1] != GL_FILL || (envMode != GL_MODULATE && envMode != GL_REPLACE)) {
        return false;
    }
    GLboolean writes[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes);
    if (!writes[0] || !writes[1] || !writes[2] || !writes[3]) return false;
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    for (int i = 0; i < 16; ++i) {
        if (textureMatrix[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    }
    // Another unit's texture would be combined with this one's.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    bool alone = true;
    for (GLint unit = 1; unit < units && alone; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}) {
            if (glIsEnabled(target)) alone = false;
        }
        if (driverHasRectangleTextures() && glIsEnabled(GL_TEXTURE_RECTANGLE_ARB)) alone = false;
    }
    if (units > 1) glActiveTexture(GL_TEXTURE0);
    return alone;
}

// The w of a point in clip space (column-major matrices, as GL keeps them):
// above 0 where the point is in front of the eye.
double clipW(const GLdouble modelview[16], const GLdouble projection[16], const double v[4]) {
    double w = 0.0;
    for (int row = 0; row < 4; ++row) {
        double eye = 0.0;
        for (int k = 0; k < 4; ++k) eye += modelview[k * 4 + row] * v[k];
        w += projection[row * 4 + 3] * eye;
    }
    return w;
}

}  // namespace

namespace ofGraphicsInternal {

long textureCopies() { return copiesMade; }

}  // namespace ofGraphicsInternal

ofTexture::ofTexture(const ofTexture& other) : ofBaseDraws(other) {
    ofLog(OF_WARNING, "overloaded ofTexture copy constructor to do nothing. please use FBO or other means to copy textures");
}

ofTexture& ofTexture::operator=(const ofTexture& other) {
    (void)other;
    ofLog(OF_WARNING, "overloaded ofTexture = operator to do nothing. please use FBO or other means to copy textures");
    return *this;
}

ofTexture::~ofTexture() { clear(); }

void ofTexture::allocate(int w, int h, int internalFormat) {
    allocate(w, h, internalFormat, preferRectangleTextures);
}

void ofTexture::allocate(int w, int h, int internalFormat, bool useRectangle) {
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_ERROR, "ofTexture - there is no GL context yet: allocate textures once the window is open. not allocating...");
        return;
    }
    const bool rectangle = useRectangle && driverHasRectangleTextures();
    const int storageW = rectangle ? w : ofNextPow2(w);
    const int storageH = rectangle ? h : ofNextPow2(h);

    // Storage the driver can't have is refused before GL sees it (some
    // drivers crash on absurd sizes rather than report an error).
    GLint limit = 0;
    glGetIntegerv(rectangle ? GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB : GL_MAX_TEXTURE_SIZE, &limit);
    if (w < 0 || h < 0 || storageW > limit || storageH > limit) {
        ofLog(OF_ERROR, "ofTexture - %d x %d is beyond the texture size limit of %d. not allocating...", w, h,
              static_cast<int>(limit));
        return;
    }

    textureData.target = rectangle ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
    textureData.storageWidth = static_cast<float>(storageW);
    textureData.storageHeight = static_cast<float>(storageH);
    textureData.maxS = rectangle ? static_cast<float>(w) : 1.0f;
    textureData.maxT = rectangle ? static_cast<float>(h) : 1.0f;

    textureData.internalFormat = internalFormat;
    switch (internalFormat) {
        case GL_RGBA32F_ARB:
            textureData.uploadFormat = GL_RGBA;
            textureData.pixelType = GL_FLOAT;
            break;
        case GL_RGB32F_ARB:
            textureData.uploadFormat = GL_RGB;
            textureData.pixelType = GL_FLOAT;
            break;
        case GL_LUMINANCE32F_ARB:
            textureData.uploadFormat = GL_LUMINANCE;
            textureData.pixelType = GL_FLOAT;
            break;
        default:
            textureData.uploadFormat = GL_LUMINANCE;
            textureData.pixelType = GL_UNSIGNED_BYTE;
            break;
    }

    clear();

    const GLenum target = textureData.target;
    glGenTextures(1, &textureData.textureId);
    glEnable(target);
    glBindTexture(target, textureData.textureId);
    glTexImage2D(target, 0, internalFormat, static_cast<GLint>(textureData.storageWidth),
                 static_cast<GLint>(textureData.storageHeight), 0, textureData.uploadFormat, textureData.pixelType,
                 nullptr);
    storageLayout = textureData.uploadFormat;
    glTexParameterf(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    linearFilters = true;
    glTexParameterf(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(target);

    textureData.width = static_cast<float>(w);
    textureData.height = static_cast<float>(h);
    textureData.flipped = false;
    textureData.allocated = true;
}

bool ofTexture::acceptsPicture(int w, int h) {
    if (w < 0 || h < 0) {
        ofLog(OF_ERROR, "ofTexture - negative picture size %d x %d. not uploading...", w, h);
        return false;
    }
    if (w > textureData.storageWidth || h > textureData.storageHeight) {
        ofLog(OF_ERROR, "image data too big for allocated texture. not uploading...");
        return false;
    }
    return true;
}

void ofTexture::setPictureSize(int w, int h) {
    textureData.width = static_cast<float>(w);
    textureData.height = static_cast<float>(h);
    if (textureData.target == GL_TEXTURE_RECTANGLE_ARB) {
        textureData.maxS = static_cast<float>(w);
        textureData.maxT = static_cast<float>(h);
    } else {
        textureData.maxS = w / textureData.storageWidth;
        textureData.maxT = h / textureData.storageHeight;
    }
}

void ofTexture::loadData(const void* data, int w, int h, int format) {
    if (!acceptsPicture(w, h)) return;
    setPictureSize(w, h);
    textureData.uploadFormat = format;

    const GLenum target = textureData.target;
    {
        ofGraphicsInternal::PixelStoreSaver tightRows(ofGraphicsInternal::PixelStoreSaver::Unpack);
        glEnable(target);
        glBindTexture(target, textureData.textureId);
        if (format != storageLayout && w == static_cast<int>(textureData.storageWidth) &&
            h == static_cast<int>(textureData.storageHeight) && textureData.pixelType == GL_UNSIGNED_BYTE) {
            glTexImage2D(target, 0, textureData.internalFormat, w, h, 0, static_cast<GLenum>(format),
                         textureData.pixelType, data);
            storageLayout = format;
        } else {
            glTexSubImage2D(target, 0, 0, 0, w, h, textureData.uploadFormat, textureData.pixelType, data);
        }
        glDisable(target);
    }
    textureData.flipped = false;
}

void ofTexture::loadFromScreen(int x, int y, int w, int h) {
    // A refused grab leaves the previous picture as it was, orientation included.
    if (!acceptsPicture(w, h)) return;
    textureData.flipped = true;
    setPictureSize(w, h);
    textureData.uploadFormat = GL_RGB;

    const GLenum target = textureData.target;
    ofGraphicsInternal::ReadFromDrawBuffer drawnPixels;
    glEnable(target);
    glBindTexture(target, textureData.textureId);
    glCopyTexSubImage2D(target, 0, 0, 0, x, ofGetHeight() - y - h, w, h);
    glDisable(target);
}

void ofTexture::clear() {
    if (textureData.textureId != 0) {
        glDeleteTextures(1, &textureData.textureId);
        textureData.textureId = 0;
    }
    textureData.allocated = false;
}

void ofTexture::enableAndBind() const {
    glEnable(textureData.target);
    glBindTexture(textureData.target, textureData.textureId);
}

void ofTexture::bind() const {
    enableAndBind();
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // A grabbed picture lies bottom row first.
    if (textureData.flipped) {
        glTranslatef(0.0f, textureData.maxT, 0.0f);
        glScalef(textureData.maxS, -textureData.maxT, 1.0f);
    } else {
        glScalef(textureData.maxS, textureData.maxT, 1.0f);
    }
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

void ofTexture::unbind() const {
    glDisable(textureData.target);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

void ofTexture::draw(float x, float y) { draw(x, y, textureData.width, textureData.height); }

void ofTexture::quadCorners(float w, float h, float vertices[8], float texCoords[8]) {
    float px0 = 0.0f;
    float py0 = 0.0f;
    float px1 = w;
    float py1 = h;
    if (textureData.flipped) {
        py0 = h;
        py1 = 0.0f;
    }
    if (ofGetRectMode() == RECT_MODE_CENTER) {
        // Centred on the position, the grab's flip kept.
        px0 = -w / 2.0f;
        px1 = w / 2.0f;
        py0 = textureData.flipped ? h / 2.0f : -h / 2.0f;
        py1 = -py0;
    }

    const float anchorX = anchorIsFraction ? w * anchor.x : anchor.x;
    const float anchorY = anchorIsFraction ? h * anchor.y : anchor.y;
    px0 -= anchorX;
    px1 -= anchorX;
    py0 -= anchorY;
    py1 -= anchorY;

    // Half a texel of the neighbouring (unused or clamped) storage bleeds in
    // under linear filtering; one texel in keeps the picture's edge clean.
    float offS = 0.0f;
    float offT = 0.0f;
    if (textureData.target == GL_TEXTURE_2D && textureEdgeInset && textureData.edgeInset &&
        textureData.storageWidth > 0.0f && textureData.storageHeight > 0.0f) {
        offS = 1.0f / textureData.storageWidth;
        offT = 1.0f / textureData.storageHeight;
    }
    const float s0 = offS;
    const float t0 = offT;
    const float s1 = textureData.maxS - offS;
    const float t1 = textureData.maxT - offT;

    const float corners[8] = {px0, py0, px1, py0, px1, py1, px0, py1};
    const float coords[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
    std::copy(corners, corners + 8, vertices);
    std::copy(coords, coords + 8, texCoords);
}

bool ofTexture::drawnOneToOne(float x, float y, const float vertices[8], const float texCoords[8],
                              WindowCorners& corners) const {
    const float spanS = textureData.target == GL_TEXTURE_RECTANGLE_ARB ? textureData.width : textureData.maxS * textureData.storageWidth;
    const float spanT = textureData.target == GL_TEXTURE_RECTANGLE_ARB ? textureData.height : textureData.maxT * textureData.storageHeight;
    if (texCoords[0] != 0.0f || texCoords[1] != 0.0f || std::fabs(spanS - textureData.width) > 1e-3f ||
        std::fabs(spanT - textureData.height) > 1e-3f) {
        return false;
    }
    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, corners.viewport);
    auto& window = corners.xy;
    corners.inFront = true;
    for (int i = 0; i < 4; ++i) {
        const double v[4] = {vertices[i * 2] + x, vertices[i * 2 + 1] + y, 0.0, 1.0};
        if (!(clipW(modelview, projection, v) > 0.0)) corners.inFront = false;
        if (gluProject(vertices[i * 2] + x, vertices[i * 2 + 1] + y, 0.0, modelview, projection, corners.viewport,
                       &window[i][0], &window[i][1], &corners.depth[i]) != GL_TRUE) {
            return false;
        }
    }
    // Every corner on a whole pixel (within a rounding error far below what
    // moves a texel), the sides along the axes and as long as the picture.
    constexpr double tolerance = 1e-3;
    for (const auto& corner : window) {
        if (std::fabs(corner[0] - std::round(corner[0])) > tolerance ||
            std::fabs(corner[1] - std::round(corner[1])) > tolerance) {
            return false;
        }
    }
    const double across = window[1][0] - window[0][0];
    const double down = window[3][1] - window[0][1];
    return std::fabs(std::fabs(across) - textureData.width) < tolerance &&
           std::fabs(std::fabs(down) - textureData.height) < tolerance && std::fabs(window[1][1] - window[0][1]) < tolerance &&
           std::fabs(window[3][0] - window[0][0]) < tolerance && std::fabs(window[2][0] - window[1][0]) < tolerance &&
           std::fabs(window[2][1] - window[3][1]) < tolerance;
}

bool ofTexture::copyable() const {
    // 8-bit colour pictures only: a framebuffer can read them, and GL gives
    // their texels to the window unchanged either way.
    const int format = textureData.internalFormat;
    return textureData.allocated && textureData.width * textureData.height >= minCopiedPixels &&
           textureData.pixelType == GL_UNSIGNED_BYTE &&
           (format == GL_RGB || format == GL_RGBA || format == GL_RGB8 || format == GL_RGBA8 || format == 3 || format == 4);
}

bool ofTexture::copyToWindow(const WindowCorners& corners) const {
    // The quad must lie wholly in front of the eye, inside the viewport and
    // inside the depth range: GL clips it there, a copy isn't clipped.
    if (!corners.inFront) return false;
    const GLint* viewport = corners.viewport;
    for (int i = 0; i < 4; ++i) {
        const double wx = corners.xy[i][0], wy = corners.xy[i][1];
        if (wx < viewport[0] - 1e-3 || wx > viewport[0] + viewport[2] + 1e-3 || wy < viewport[1] - 1e-3 ||
            wy > viewport[1] + viewport[3] + 1e-3 || !(corners.depth[i] >= 0.0 && corners.depth[i] <= 1.0)) {
            return false;
        }
    }
    if (!ofGraphicsInternal::framebuffersAvailable() || !drawsAsPlainCopy()) return false;
    // A mipmapping filter without the mipmaps leaves the texture incomplete:
    // the quad then shows no picture at all.
    GLint minFilter = GL_LINEAR;
    glGetTexParameteriv(static_cast<GLenum>(textureData.target), GL_TEXTURE_MIN_FILTER, &minFilter);
    if (minFilter != GL_LINEAR && minFilter != GL_NEAREST) return false;

    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    if (copySource == 0 || !glIsFramebuffer(copySource)) glGenFramebuffers(1, &copySource);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copySource);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, static_cast<GLenum>(textureData.target),
                           textureData.textureId, 0);
    const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) {
        // Corner 0 holds texel (0, 0), corner 1 the far end of its row,
        // corner 3 the far end of its column: mirrored or flipped pictures
        // copy as they would draw.
        const int w = static_cast<int>(textureData.width), h = static_cast<int>(textureData.height);
        auto pixel = [](double v) { return static_cast<GLint>(std::lround(v)); };
        glBlitFramebuffer(0, 0, w, h, pixel(corners.xy[0][0]), pixel(corners.xy[0][1]), pixel(corners.xy[1][0]),
                          pixel(corners.xy[3][1]), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++copiesMade;
    }
    // Let go of the texture, so that deleting it frees it.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, static_cast<GLenum>(textureData.target), 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    return readable;
}

void ofTexture::draw(float x, float y, float w, float h) {
    OnTextureUnitZero unitZero;
    enableAndBind();
    GLfloat vertices[8];
    GLfloat texCoords[8];
    quadCorners(w, h, vertices, texCoords);
    // At 1:1 on whole pixels linear filtering reads each texel at its
    // centre, which is the nearest texel: asking for that is cheaper, and
    // where GL would draw the quad as a plain copy, copying is cheaper still.
    // Where neither can apply, the matrices are not read at all.
    const bool copying = copyable();
    WindowCorners corners;
    const bool oneToOne =
        textureData.allocated && (linearFilters || copying) && drawnOneToOne(x, y, vertices, texCoords, corners);
    if (oneToOne && copying && copyToWindow(corners)) {
        glDisable(textureData.target);
        return;
    }
    const bool nearest = oneToOne && linearFilters;
    if (nearest) {
        glTexParameteri(textureData.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(textureData.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }

    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (nearest) {
        glTexParameteri(textureData.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(textureData.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }

    glPopMatrix();
    glDisable(textureData.target);
}

void ofTexture::drawQuads(const ofDrawQuad* quads, int count) {
    if (count <= 0) return;
    // One draw for all the quads: every GL draw call costs the driver a
    // state validation and a vertex set-up of its own, which dominated the
    // per-quad sequence. Each quad's position is added to its corners here
    // instead of being a translation of the matrix, so its vertices are
    // rounded once rather than through the translated matrix: an edge may
    // land one pixel row or column apart from the per-quad draw, nothing
    // else changes. The colours travel in a colour array holding the very
    // values ofSetColor would give GL, and each quad is split into the same
    // two triangles, vertices in the same order, as the driver splits the
    // four-vertex fan of draw (the last vertex of a fan's triangle leads).
    const size_t n = static_cast<size_t>(count);
    batchVertices.resize(n * 8);
    batchTexCoords.resize(n * 8);
    batchColors.resize(n * 16);
    for (size_t i = 0; i < n; ++i) {
        const ofDrawQuad& q = quads[i];
        float* corners = &batchVertices[i * 8];
        quadCorners(q.w, q.h, corners, &batchTexCoords[i * 8]);
        for (size_t v = 0; v < 4; ++v) {
            corners[v * 2] += q.x;
            corners[v * 2 + 1] += q.y;
        }
        using ofGraphicsInternal::colorFraction;
        const float rgba[4] = {colorFraction(q.r), colorFraction(q.g), colorFraction(q.b), colorFraction(q.a)};
        for (size_t v = 0; v < 4; ++v) std::copy(rgba, rgba + 4, &batchColors[i * 16 + v * 4]);
    }
    // The index pattern only depends on the count, so it only ever grows.
    for (size_t i = batchIndices.size() / 6; i < n; ++i) {
        const GLuint first = static_cast<GLuint>(i * 4);
        const GLuint fan[6] = {first + 1, first + 2, first, first + 2, first + 3, first};
        batchIndices.insert(batchIndices.end(), fan, fan + 6);
    }

    OnTextureUnitZero unitZero;
    enableAndBind();
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, batchTexCoords.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, batchVertices.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, batchColors.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, batchIndices.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // What the last ofSetColor would have left: GL's current colour and the style's.
    const ofDrawQuad& last = quads[n - 1];
    ofSetColor(last.r, last.g, last.b, last.a);
    glDisable(textureData.target);
}

float ofTexture::getWidth() { return textureData.width; }

float ofTexture::getHeight() { return textureData.height; }

void ofTexture::setAnchorFraction(float xFrac, float yFrac) {
    anchor.x = xFrac;
    anchor.y = yFrac;
    anchorIsFraction = true;
}

void ofTexture::setAnchorPoint(float x, float y) {
    anchor.x = x;
    anchor.y = y;
    anchorIsFraction = false;
}

void ofTexture::resetAnchor() {
    anchor = ofPoint(0.0f, 0.0f, 0.0f);
    anchorIsFraction = false;
}

bool ofTexture::isAllocated() { return textureData.allocated; }

ofTextureData ofTexture::getTextureData() {
    if (!textureData.allocated) ofLog(OF_ERROR, "getTextureData() - texture has not been allocated");
    return textureData;
}

void ofTexture::setWrapModes(int wrapS, int wrapT) {
    enableAndBind();
    glTexParameterf(textureData.target, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(wrapS));
    glTexParameterf(textureData.target, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(wrapT));
    glDisable(textureData.target);
}

void ofTexture::setFilters(int minFilter, int magFilter) {
    enableAndBind();
    glTexParameteri(textureData.target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(textureData.target, GL_TEXTURE_MIN_FILTER, minFilter);
    linearFilters = magFilter == GL_LINEAR && minFilter == GL_LINEAR;
    glDisable(textureData.target);
}

ofPoint ofTexture::texCoordFromPixel(float x, float y) {
    if (!textureData.allocated) return ofPoint();
    if (textureData.target == GL_TEXTURE_RECTANGLE_ARB) return ofPoint(x, y);
    return ofPoint(x / textureData.width * textureData.maxS, y / textureData.height * textureData.maxT);
}

ofPoint ofTexture::texCoordFromFraction(float xFrac, float yFrac) {
    if (!textureData.allocated) return ofPoint();
    if (textureData.target == GL_TEXTURE_RECTANGLE_ARB) {
        return ofPoint(xFrac * textureData.width, yFrac * textureData.height);
    }
    return ofPoint(xFrac * textureData.maxS, yFrac * textureData.maxT);
}

void ofEnableRectangleTextures() { preferRectangleTextures = true; }

void ofDisableRectangleTextures() { preferRectangleTextures = false; }

bool ofGetUsingRectangleTextures() { return preferRectangleTextures; }

void ofEnableTextureEdgeInset() { textureEdgeInset = true; }

void ofDisableTextureEdgeInset() { textureEdgeInset = false; }
