// A picture drawn once into a texture and shown every frame as one quad:
// for overlays that stay where they are, such as a panel of text on a
// translucent backing, which a software renderer fills at a high price.
#pragma once

#include "utils/ofConstants.h"

#include <functional>

class ofPictureLayer {
public:
    ofPictureLayer() = default;
    // Deletes the texture; a GL context must still exist if one was made.
    ~ofPictureLayer();
    ofPictureLayer(const ofPictureLayer&) = delete;
    ofPictureLayer& operator=(const ofPictureLayer&) = delete;

    // Shows what content draws under the current matrices and viewport.
    // The first time, and whenever the matrices, the viewport, the window
    // size or version change, content runs once into an offscreen picture
    // with blending off (content leaves blending alone); then, and on every
    // later call, the picture is drawn as one quad, texel for pixel, with
    // the current blending. The pixels are those content itself would give
    // wherever each pixel is coloured by at most one translucent draw with
    // only opaque ones over it (a translucent backing under opaque outlines
    // and text); what it draws at alpha 0 counts as not drawn. content runs
    // only when the picture is made, so whatever state it leaves behind is
    // set on those frames only. Where a quad could colour pixels
    // differently (texturing, lighting, fog, depth, stencil or alpha test,
    // clip planes, a shader, a texture unit other than the first active),
    // in an empty viewport, or when the driver has no framebuffer objects,
    // content runs directly instead.
    void draw(int version, const std::function<void()>& content);
    // Forgets the picture and deletes its texture.
    void clear();

    // How many times the picture has been made, for tests and measurements.
    int getRemakeCount() const { return remakes; }

private:
    // What the picture's pixels depend on besides content; equal keys
    // give equal pixels.
    struct Key {
        GLfloat modelview[16] = {};
        GLfloat projection[16] = {};
        GLint viewport[4] = {};
        int windowWidth = 0;
        int windowHeight = 0;
        GLboolean depthClamp = GL_FALSE;
        int version = 0;
    };

    // Draws content offscreen and keeps the part it coloured as a texture;
    // false when the driver refuses the framebuffer or the texture.
    bool remake(const Key& key, const std::function<void()>& content);

    Key made;               // what the texture shows
    bool valid = false;     // whether made describes the texture
    GLuint texture = 0;     // the picture, RGBA; 0 when it is empty
    int left = 0;           // window pixels of the texture, GL's orientation (y up)
    int bottom = 0;
    int width = 0;
    int height = 0;
    int remakes = 0;        // pictures made so far
};
