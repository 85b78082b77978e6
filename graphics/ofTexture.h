// Textures: one GL texture object drawn as a textured quad at any position
// and size, with power-of-two or rectangle storage.
#pragma once

#include "graphics/ofBaseTypes.h"
#include "utils/ofConstants.h"
#include "utils/ofTypes.h"

#include <vector>

#ifndef GL_TEXTURE_RECTANGLE_ARB
#define GL_TEXTURE_RECTANGLE_ARB 0x84F5
#endif
#ifndef GL_RGBA32F_ARB
#define GL_RGBA32F_ARB 0x8814
#endif
#ifndef GL_RGB32F_ARB
#define GL_RGB32F_ARB 0x8815
#endif
#ifndef GL_LUMINANCE32F_ARB
#define GL_LUMINANCE32F_ARB 0x8818
#endif

// Description of a texture object and the picture it holds.
class ofTextureData {
public:
    bool allocated = false;
    int uploadFormat = 0;
    int internalFormat = 0;
    int target = GL_TEXTURE_2D;
    int pixelType = GL_UNSIGNED_BYTE;
    float maxS = 0.0f;
    float maxT = 0.0f;
    float storageWidth = 0.0f;
    float storageHeight = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool flipped = false;
    bool edgeInset = true;  // follows ofEnableTextureEdgeInset; off where storage is exactly the picture
    unsigned int textureId = 0;
};

class ofTexture : public ofBaseDraws {
public:
    ofTexture() = default;
    // Textures are not copied: the copy is empty and a warning is logged.
    ofTexture(const ofTexture& other);
    // Assignment changes nothing and logs a warning.
    ofTexture& operator=(const ofTexture& other);
    ~ofTexture() override;

    // Creates storage for a w x h picture, following the rectangle-texture preference.
    void allocate(int w, int h, int internalFormat);
    // Creates storage for a w x h picture, power-of-two unless useRectangle and
    // the driver offers rectangle textures; a size beyond the driver's limit
    // logs an error and changes nothing.
    void allocate(int w, int h, int internalFormat, bool useRectangle);
    // Uploads w x h rows of pixels; logs an error and changes nothing when they
    // don't fit. Pixels that fill the whole storage in another layout than it
    // was made from (GL_BGRA after GL_RGBA, say) make it anew in theirs: the
    // driver then keeps them as they come, and later uploads are plain copies.
    void loadData(const void* data, int w, int h, int format);
    // Copies a region of the window (x, y from the top-left corner) into the
    // texture; logs an error and changes nothing when it doesn't fit.
    void loadFromScreen(int x, int y, int w, int h);
    // Deletes the GL texture object, if any.
    void clear();
    // Enables the texture's target and binds the texture, for drawing
    // meshes and raw GL with it. The texture matrix is pushed and set so
    // that coordinates 0-1 span the picture for either storage, (0, 0) at
    // its first (top) row: a mesh's texture coordinates fit any texture.
    void bind() const;
    // Disables the texture's target and pops the texture matrix bind() pushed.
    void unbind() const;

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    // Draws the quads in one GL draw, each quad's position added to its
    // corners: the pixels of drawing the quads one by one except that an
    // edge may move by one pixel row or column (float rounding), and the
    // same GL state left behind.
    void drawQuads(const ofDrawQuad* quads, int count) override;
    float getWidth() override;
    float getHeight() override;
    void setAnchorFraction(float xFrac, float yFrac) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    bool isAllocated();
    // A copy of the description; logs an error first when nothing is allocated.
    ofTextureData getTextureData();
    void setWrapModes(int wrapS, int wrapT);
    // Sets the filters. With the default linear ones, draw samples the
    // nearest texel instead wherever the picture lands 1:1 on whole pixels
    // (the same pixels, and cheaper on software renderers).
    void setFilters(int minFilter, int magFilter);
    // Texture coordinates of a picture position; (0, 0, 0) when nothing is allocated.
    ofPoint texCoordFromPixel(float x, float y);
    ofPoint texCoordFromFraction(float xFrac, float yFrac);

    ofTextureData textureData;

protected:
    ofPoint anchor;
    bool anchorIsFraction = false;

private:
    // The corners of a w x h quad relative to its position (flip, rectangle
    // mode and anchor applied) and the texture coordinates at them.
    void quadCorners(float w, float h, float vertices[8], float texCoords[8]);
    // Whether a w x h picture fits the storage; logs an error when it doesn't.
    bool acceptsPicture(int w, int h);
    // Records the picture's size and the texture coordinates of its far edges.
    void setPictureSize(int w, int h);
    // Enables the target and binds the texture, the texture matrix untouched.
    void enableAndBind() const;
    // Where a quad's corners land in the window (GL's window coordinates,
    // bottom row 0) and what put them there.
    struct WindowCorners {
        double xy[4][2] = {};
        double depth[4] = {};
        GLint viewport[4] = {};
        bool inFront = false;  // every corner is in front of the eye
    };
    // Whether the quad's corners (at x, y) land on whole window pixels at the
    // picture's own size, upright or mirrored, under the current matrices
    // and viewport, the texture coordinates spanning the whole picture:
    // every pixel centre then meets a texel centre. Fills corners.
    bool drawnOneToOne(float x, float y, const float vertices[8], const float texCoords[8], WindowCorners& corners) const;
    // Whether a copy may stand in for the picture's quad as far as the
    // picture goes: allocated, 8-bit colour, and large enough for a copy to
    // be cheaper than the quad.
    bool copyable() const;
    // Copies a copyable picture to the window at the corners of a quad drawn
    // 1:1, when GL would draw that quad as a plain copy of its texels (the
    // texture bound on unit 0): true when it was copied, false when the quad
    // must be drawn.
    bool copyToWindow(const WindowCorners& corners) const;

    std::vector<float> batchVertices;   // drawQuads' arrays, kept to spare an allocation per call
    std::vector<float> batchTexCoords;
    std::vector<float> batchColors;
    std::vector<GLuint> batchIndices;   // two triangles per quad, as the four-vertex fan splits it
    bool linearFilters = true;          // both filters are GL_LINEAR, as allocate sets them
    int storageLayout = 0;              // the pixel layout the storage was last made from (GL_RGBA, GL_BGRA...)
};

void ofEnableRectangleTextures();
void ofDisableRectangleTextures();
bool ofGetUsingRectangleTextures();
void ofEnableTextureEdgeInset();
void ofDisableTextureEdgeInset();
