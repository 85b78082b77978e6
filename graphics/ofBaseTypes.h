// Interfaces of things that draw themselves into a rectangle, that own a
// texture, or that hold pixels.
#pragma once

class ofTexture;

// One copy for drawQuads: the rectangle of the four-argument draw and the
// colour (0-255) of the four-component ofSetColor.
struct ofDrawQuad {
    float x, y, w, h;
    int r, g, b, a;
};

class ofBaseDraws {
public:
    virtual ~ofBaseDraws() = default;
    virtual void draw(float x, float y) = 0;
    virtual void draw(float x, float y, float w, float h) = 0;
    virtual float getHeight() = 0;
    virtual float getWidth() = 0;
    virtual void setAnchorFraction(float xFrac, float yFrac) { (void)xFrac; (void)yFrac; }
    virtual void setAnchorPoint(float x, float y) { (void)x; (void)y; }
    virtual void resetAnchor() {}
    // Draws each quad in order as ofSetColor(r, g, b, a) then draw(x, y, w, h)
    // would; textures do it in one GL draw, with the same state left behind
    // and the same pixels but for an edge moved by a pixel here and there.
    virtual void drawQuads(const ofDrawQuad* quads, int count);
};

class ofBaseHasTexture {
public:
    virtual ~ofBaseHasTexture() = default;
    virtual ofTexture& getTextureReference() = 0;
    virtual void setUseTexture(bool useTexture) = 0;
};

class ofBaseHasPixels {
public:
    virtual ~ofBaseHasPixels() = default;
    virtual unsigned char* getPixels() = 0;
};

class ofBaseImage : public ofBaseDraws, public ofBaseHasTexture, public ofBaseHasPixels {};
