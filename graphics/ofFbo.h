// Offscreen canvases: a framebuffer object with a texture to draw into
// between begin() and end(), in the window's pixel coordinates for its own
// size, then drawn, sampled by shaders or read back like any picture.
#pragma once

#include "graphics/ofBaseTypes.h"
#include "graphics/ofTexture.h"
#include "utils/ofConstants.h"

class ofImage;

class ofFbo : public ofBaseDraws {
public:
    ofFbo() = default;
    // Ends a drawing still going on and frees the GL objects.
    ~ofFbo() override;
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    // Makes a width x height canvas of internalFormat (GL_RGBA, GL_RGB,
    // GL_RGBA8, GL_RGBA16F, GL_RGBA32F...; cleared to transparent black),
    // with a depth buffer, drawn with numSamples samples a pixel where the
    // driver multisamples (resolved into the texture at end()). Any earlier
    // canvas is freed first. Without a GL context, with a size of 0,
    // negative or beyond the driver's limit, a format the driver can't draw
    // into or a framebuffer it calls incomplete: one error line naming the
    // reason, false, and nothing allocated.
    bool allocate(int width, int height, int internalFormat = GL_RGBA, int numSamples = 0);
    // Sends drawing into the canvas: its framebuffer, a viewport of its size
    // and the window's 2D pixel projection for that size (origin top-left,
    // y down). Nothing is cleared. Does nothing on a canvas not allocated
    // (one warning per canvas) or already begun.
    void begin();
    // Back to where drawing went before begin(): the framebuffers, the
    // viewport, both matrices and the matrix mode come back; multisampled
    // drawing is resolved into the texture. Does nothing without a begin().
    void end();
    // Frees the canvas; isAllocated() is false afterwards.
    void clear();

    // Draws the canvas the right way up with its top-left corner at (x, y)
    // (the texture's anchor and the rectangle mode apply), at its size or
    // scaled to w x h, in the current colour and blending. Nothing happens
    // for a canvas not allocated, or while it is being drawn into.
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getWidth() override;
    float getHeight() override;
    void setAnchorFraction(float xFrac, float yFrac) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    // The texture that holds the picture: GL_TEXTURE_2D of exactly the
    // canvas's size, texture coordinates 0 to 1, GL's row order (bottom
    // first), drawn the right way up by its own draw().
    ofTexture& getTextureReference();
    // Copies the picture into an RGBA image, rows top first; the image is
    // left as it was when the canvas is not allocated.
    void readToPixels(ofImage& into);

    bool isAllocated() const;
    int getNumSamples() const;     // what the driver gave: 0 without multisampling
    int getInternalFormat() const;
    // The framebuffer drawing goes into between begin() and end() (0 when
    // not allocated).
    GLuint getFbo() const;

private:
    // Copies the multisampled drawing into the texture.
    void resolve();

    ofTexture texture;
    int width = 0;
    int height = 0;
    int format = GL_RGBA;
    int samples = 0;
    GLuint textureFramebuffer = 0;  // has the texture as its colour buffer
    GLuint depthBuffer = 0;         // of whichever framebuffer is drawn into
    GLuint sampledFramebuffer = 0;  // multisampled drawing: colour and depth renderbuffers
    GLuint sampledColour = 0;
    bool inside = false;            // between begin() and end()
    bool warnedUnallocated = false;
    bool warnedSelfDraw = false;
    // What begin() found and end() puts back.
    GLint savedDrawFramebuffer = 0;
    GLint savedReadFramebuffer = 0;
    GLint savedViewport[4] = {};
    GLint savedMatrixMode = GL_MODELVIEW;
    GLfloat savedProjection[16] = {};
    GLfloat savedModelview[16] = {};
};
