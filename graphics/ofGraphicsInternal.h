// What the files of the drawing module share and applications do not see:
// reads of the drawing state, the vertex-array draw, the smoothing bracket
// and the savers around pixel transfers. Not included by glint.h.
#pragma once

#include "utils/ofConstants.h"

#include <vector>

namespace ofGraphicsInternal {

// True when shapes are filled, false when outlined.
bool fillOn();
// True when outlines and lines are smoothed.
bool smoothingOn();
// The winding rule for tessellated polygon shapes (a GLU_TESS_WINDING_* value).
int windingRule();
// Steps per curve or Bezier segment (at least 1).
int currentCurveResolution();

// The fraction GL receives for a 0-255 colour component: c / 255 clamped to [0, 1].
float colorFraction(float c);

// Whether a textured quad drawn now would colour exactly the pixels a
// glBitmap in the current colour colours: no texturing, lighting, fog,
// depth, stencil or alpha test, clip planes or shader, the first texture
// unit active, render mode, a colour alpha above 0.
bool quadsColourLikeBitmaps();

// For the lifetime of the object, drawing is in window pixels (a viewport
// and projection of width x height pixels, identity modelview) with the
// texture on the first unit modulating the current colour, fragments of
// alpha 0 dropped, polygons filled on both faces: quads that colour what
// glBitmap colours. Only for callers for which quadsColourLikeBitmaps()
// holds (texturing and the alpha test off). What it changes is saved and
// restored by hand on destruction, the current texture coordinate included:
// an attribute push and pop of the texture state costs the driver about
// 0.9 million instructions, far more than the quads.
// Under standardAlphaBlending() the alpha test stays off: fragments of
// alpha 0 leave their pixels as they were anyway, and the renderer then
// shades the quads for less.
class BitmapLikeQuads {
public:
    // envMode GL_REPLACE instead takes the texture's colours as they are.
    BitmapLikeQuads(GLuint texture, int width, int height, GLint ownEnvMode = GL_MODULATE);
    ~BitmapLikeQuads();
    BitmapLikeQuads(const BitmapLikeQuads&) = delete;
    BitmapLikeQuads& operator=(const BitmapLikeQuads&) = delete;

private:
    GLfloat texCoord[4] = {};
    GLint viewport[4] = {};
    GLint bound = 0;
    GLint ownEnv = GL_MODULATE;   // the texture mode the quads are drawn with
    GLint envMode = GL_MODULATE;  // the caller's
    GLint alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0.0f;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLint matrixMode = GL_MODELVIEW;
    GLboolean cullFace = GL_FALSE;
    GLboolean polygonStipple = GL_FALSE;
    GLboolean polygonSmooth = GL_FALSE;
    bool ownViewport = false;
    bool alphaTested = true;      // the quads' fragments of alpha 0 are dropped by the alpha test
};

// Whether blending is on with glBlendFunc(GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA) for colour and alpha, both equations adding.
bool standardAlphaBlending();

// Whether the driver has framebuffer objects (asked once, with the first
// GL context).
bool framebuffersAvailable();

// How many pictures ofTexture::draw has copied to the window instead of
// drawing them as quads, since the program started (for tests).
long textureCopies();

// The pixels a picture drawn under viewport may reach: the window and
// whatever the viewport reaches beyond it (bitmaps are clipped to the
// window only), at least 1 x 1.
void windowCovering(const GLint viewport[4], int& width, int& height);

// Whether n floats are the same bits.
bool sameFloats(const GLfloat* a, const GLfloat* b, int n);

// Runs draw into a framebuffer object of width x height pixels (internal
// format storage, cleared to 0) under the current matrices, viewport and
// state, except that scissor test, logic operation and dithering are off
// and every colour channel is written; then reads all of it back as format
// bytes into pixels, rows bottom first. The caller's framebuffers and
// colour-buffer and enable state come back. False, pixels untouched, when
// the driver refuses such a framebuffer.
bool drawOffscreen(GLenum storage, GLenum format, int width, int height, void (*draw)(void*), void* context,
                   std::vector<unsigned char>& pixels);

// The smallest rectangle (left, bottom, width, height) of a width x height
// picture, rows bottom first, bytesPerPixel bytes a pixel, holding every
// pixel whose byte at channel is not 0; false when there is none.
bool setPixelsBounds(const unsigned char* pixels, int width, int height, int bytesPerPixel, int channel, int& left,
                     int& bottom, int& rectWidth, int& rectHeight);

// A new 2D texture of the given internal format holding width x height
// pixels of format bytes, rows bottom first, sampled texel for pixel
// (nearest, clamped, one level); 0 when GL refuses it. The binding of the
// first unit comes back.
GLuint makePixelTexture(GLint internalFormat, GLenum format, int width, int height, const unsigned char* pixels);

// Draws the whole texture on the window pixels from (left, bottom), GL's
// orientation, width x height texels for as many pixels, through
// BitmapLikeQuads with texture mode envMode, for a window of windowWidth x
// windowHeight.
void drawWindowTexture(GLuint texture, GLint envMode, int windowWidth, int windowHeight, int left, int bottom,
                       int width, int height);

// Draws count points of float (x, y) pairs in GL's current colour, which
// travels with every vertex in a colour array: a colour change between two
// draws then costs the driver nothing more than a new vertex. Nothing else
// a sketch sees changes: the current colour, the colour array's enable, a
// vertex array object and array buffer bound, and vertex or colour pointers
// a sketch set come back; the client vertex array stays enabled. Inside a
// display list being compiled the current colour applies as the list is
// called.
void drawVertices(GLenum mode, const float* xy, int count);

// Where one draw of vertex arrays reads its data: client pointers, or
// offsets into the array buffer bound at the time of the draw. Vertices are
// vertexSize floats, colours 4 unsigned bytes, normals 3 floats, texture
// coordinates 2 floats, indices unsigned ints; a stride of 0 means packed.
// An array whose flag is false stays off, so the current colour, normal or
// texture coordinate applies to every vertex.
struct ArraySources {
    const void* vertices = nullptr;
    GLint vertexSize = 3;
    GLsizei vertexStride = 0;
    bool useColors = false;
    const void* colors = nullptr;
    GLsizei colorStride = 0;
    bool useNormals = false;
    const void* normals = nullptr;
    GLsizei normalStride = 0;
    bool useTexCoords = false;
    const void* texCoords = nullptr;
    GLsizei texCoordStride = 0;
    bool useIndices = false;
    const void* indices = nullptr;
};

// Draws count vertices (or count indices) of sources as mode. The client
// arrays' enables come back as they were, and after a colour array the
// current colour is set again (GL leaves it undefined).
void drawArrays(GLenum mode, const ArraySources& sources, GLsizei count);

// Line smoothing with alpha blending for the lifetime of the object when
// open is true; on destruction the enable flags and blend function in force
// before are restored.
class SmoothingBracket {
public:
    explicit SmoothingBracket(bool open);
    ~SmoothingBracket();
    SmoothingBracket(const SmoothingBracket&) = delete;
    SmoothingBracket& operator=(const SmoothingBracket&) = delete;

private:
    bool open;
};

// Tightly packed pixel rows for the lifetime of the object: every pixel-store
// parameter of one direction (pack: reads from GL, unpack: uploads to GL)
// that changes the layout of the caller's memory is saved, set to its
// default with an alignment of 1, and restored on destruction. Whatever a
// sketch has left there, rows are read and written as w pixels, first row
// at the start of the buffer, and nothing beyond w x h pixels is touched.
class PixelStoreSaver {
public:
    enum Direction { Pack, Unpack };
    explicit PixelStoreSaver(Direction direction);
    ~PixelStoreSaver();
    PixelStoreSaver(const PixelStoreSaver&) = delete;
    PixelStoreSaver& operator=(const PixelStoreSaver&) = delete;

private:
    static constexpr int parameterCount = 8;
    const GLenum* names;
    GLint saved[parameterCount];
};

// Makes the buffer that drawing goes to (GL_DRAW_BUFFER) the one reads and
// copies come from, for the lifetime of the object, and restores the read
// buffer on destruction. Without auto-clear frames are drawn into the front
// buffer, and a grab must see what was drawn there.
class ReadFromDrawBuffer {
public:
    ReadFromDrawBuffer();
    ~ReadFromDrawBuffer();
    ReadFromDrawBuffer(const ReadFromDrawBuffer&) = delete;
    ReadFromDrawBuffer& operator=(const ReadFromDrawBuffer&) = delete;

private:
    GLint savedReadBuffer = GL_BACK;
};

// Reads the w x h pixels whose lower-left corner is window pixel (x, bottom)
// into data (tight rows of bytesPerPixel, GL's order: bottom row first), from
// the current read buffer; the part outside the window reads as zeros.
void readWindowPixels(int x, int bottom, int w, int h, GLenum format, int bytesPerPixel, unsigned char* data);

}  // namespace ofGraphicsInternal
