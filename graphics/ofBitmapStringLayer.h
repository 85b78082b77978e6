// A block of bitmap text lines kept as a texture: made once with the very
// glBitmap calls that draw the lines, drawn as one textured quad while
// nothing that places or changes the text moves.
#pragma once

#include "utils/ofConstants.h"

#include <string>
#include <vector>

class ofBitmapStringLayer {
public:
    ofBitmapStringLayer() = default;
    // Deletes the texture; a GL context must still exist if one was made.
    ~ofBitmapStringLayer();
    ofBitmapStringLayer(const ofBitmapStringLayer&) = delete;
    ofBitmapStringLayer& operator=(const ofBitmapStringLayer&) = delete;

    // Draws what ofDrawBitmapStringLines(lines, count, x, y, lineStep)
    // draws, pixel for pixel, in the current colour and blending. The text
    // is remade when the visible lines, the matrices, the viewport, the
    // window size or the start point change; otherwise one quad is drawn. Where the pixels of
    // a quad could differ from those of glBitmap (texturing, lighting, fog,
    // depth, stencil or alpha test, clip planes, a shader, a texture unit
    // other than the first active, a colour of alpha 0, lines close enough
    // to set a pixel twice), in an empty viewport, or when the driver has
    // no framebuffer objects, the lines are drawn one by one.
    void draw(const std::string* lines, int count, float x, float y, float lineStep);
    // Forgets the text and deletes its texture.
    void clear();

    // How many times the text has been made, for tests and measurements.
    int getRemakeCount() const { return remakes; }

private:
    // What the text's pixels depend on; equal keys give equal pixels.
    struct Key {
        GLfloat modelview[16] = {};
        GLfloat projection[16] = {};
        GLint viewport[4] = {};
        int windowWidth = 0;   // the window pixels the text is cut to
        int windowHeight = 0;
        float x = 0.0f;
        float y = 0.0f;
        float lineStep = 0.0f;
        int first = 0;
        int end = 0;
        GLboolean depthClamp = GL_FALSE;
        std::vector<std::string> shown;  // the lines first .. end - 1
    };

    // Renders the key's lines into a mask with glBitmap and keeps the part
    // holding text as a texture; false when the driver refuses the mask.
    bool remake(const Key& key);
    // Draws the texture as one quad on the window pixels it was made from,
    // with the whole window of that size as viewport.
    void drawQuad(int windowWidth, int windowHeight) const;

    Key made;                 // what the texture shows
    bool valid = false;       // whether made describes the texture
    GLuint texture = 0;       // the text's coverage as alpha, 0 when none
    int left = 0;             // window pixels of the texture, GL's orientation (y up)
    int bottom = 0;
    int width = 0;
    int height = 0;
    int maskSize[2] = {0, 0}; // the window pixels the texture was cut from
    bool lineByLine = false;  // the text sets some pixel twice: drawn line by line
    int remakes = 0;          // texts made so far
};
