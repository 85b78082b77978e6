// Images: packed 8-, 24- or 32-bit pixels with a texture kept in step, read
// and written through FreeImage, converted between types and resized.
#pragma once

#include "graphics/ofBaseTypes.h"
#include "graphics/ofTexture.h"

#include <string>

enum {
    IMAGE_TYPE_GRAYSCALE = 0,
    IMAGE_TYPE_COLOR = 1,
    IMAGE_TYPE_COLOR_ALPHA = 2,
    IMAGE_TYPE_UNDEFINED = 3,
};

// The pixels of an image: rows packed top row first, bytes R, G, B (, A).
class ofImagePixels {
public:
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    int glFormat = GL_LUMINANCE;
    int imageType = IMAGE_TYPE_UNDEFINED;
    bool allocated = false;
};

class ofImage : public ofBaseImage {
public:
    ofImage();
    // Copies the pixels; the copy gets a texture of its own.
    ofImage(const ofImage& other);
    ofImage& operator=(const ofImage& other);
    ~ofImage() override;

    // Reads a file from the data folder, any depth brought to 8-bit grey, RGB
    // or RGBA; false (picture and texture unchanged) when it can't be read,
    // is not a regular file, or its header announces more than 16384 x 16384
    // pixels of 32 bits (refused before anything is decoded). The path and
    // the reason of a failure are logged at OF_VERBOSE.
    bool loadImage(std::string fileName);
    // Writes the picture to the data folder in the format its name says; a
    // depth the format can't store is written as 24 bits or refused. When
    // nothing can be written (unknown or read-only format, missing folder,
    // permission) an error line says why.
    void saveImage(std::string fileName);
    // Creates a black picture of the given type; a bad type or a size that
    // can't be had logs an error and changes nothing.
    void allocate(int w, int h, int imageType);
    // Copies w x h pixels of the given type in; orderIsRGB false means blue
    // first. A bad type or size logs an error and changes nothing.
    void setFromPixels(const unsigned char* pixels, int w, int h, int imageType, bool orderIsRGB = true);
    // Frees the pixels and the texture (whether or not it is in use); the
    // image is empty again, with the texture switched on.
    void clear();

    unsigned char* getPixels() override;
    // The texture; logs a warning first when it is not allocated.
    ofTexture& getTextureReference() override;
    void setUseTexture(bool useTexture) override;

    // Rescales the picture (bicubic); without pixels or to an empty size it logs an error.
    void resize(int w, int h);
    // Converts to greyscale, colour or colour with alpha; other values log an error.
    void setImageType(int imageType);
    // Reads a region of the window (x, y from the top-left corner) into the
    // picture, resizing it first when needed; the depth stays as it was
    // (greyscale as the luminance of the colours). The pixels come from the
    // buffer being drawn into; the part of the region outside the window
    // reads as black.
    void captureScreen(int x, int y, int w, int h);
    // Uploads the pixels into the texture.
    void update();

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getHeight() override;
    float getWidth() override;
    void setAnchorFraction(float xFrac, float yFrac) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int imageType = IMAGE_TYPE_UNDEFINED;

protected:
    ofImagePixels pixels;
    bool useTexture = true;
    ofTexture texture;

private:
    // Takes over the other image's pixels and useTexture, with a texture of its own.
    void copyFrom(const ofImage& other);
    // A new texture object for the pixels' size; after a refusal (logged by
    // the texture) the texture stays unallocated.
    void remakeTexture(int internalFormat);
    // Reads w x h window pixels, bottom row first, as grey levels into the
    // greyscale pixels; false after an error line.
    bool readGreyLevels(int x, int bottom, int w, int h);
};

// De-initialises FreeImage if an image initialised it; called once at exit.
void ofCloseFreeImage();
