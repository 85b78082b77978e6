// Images: pixels in memory, a texture in step with them, and files read and
// written through FreeImage; conversion between greyscale, colour and
// colour with alpha, rescaling and window captures.
#include "graphics/ofImage.h"

#include "frame/ofAppRunner.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"

#include <FreeImage.h>

#include <climits>
#include <cstring>
#include <new>

namespace {

bool freeImageInitialised = false;  // FreeImage is up; set by the first image, cleared at exit

// Bits per pixel of the three image types that hold pixels; 0 for any other value.
int bitsForImageType(int imageType) {
    switch (imageType) {
        case IMAGE_TYPE_GRAYSCALE: return 8;
        case IMAGE_TYPE_COLOR: return 24;
        case IMAGE_TYPE_COLOR_ALPHA: return 32;
        default: return 0;
    }
}

// Exchanges the first and third byte of each of count pixels: red-first
// order to FreeImage's blue-first order and back. One-byte pixels are left alone.
void swapRedBlue(unsigned char* bytes, size_t count, int bytesPerPixel) {
    if (bytesPerPixel < 3) return;
    for (size_t i = 0; i < count; ++i, bytes += bytesPerPixel) {
        const unsigned char red = bytes[0];
        bytes[0] = bytes[2];
        bytes[2] = red;
    }
}

void swapRedBlue(ofImagePixels& pix) {
    swapRedBlue(pix.data, static_cast<size_t>(pix.width) * static_cast<size_t>(pix.height), pix.bytesPerPixel);
}

// Gives the pixels a w x h buffer of bpp bits per pixel, reusing the present
// one when nothing changes. Sizes are worked out in size_t; a row must still
// fit the int pitches FreeImage and GL take. A refused or failed allocation
// logs an error and leaves the pixels as they were.
bool allocatePixels(ofImagePixels& pix, int w, int h, int bpp) {
    if (pix.allocated && w == pix.width && h == pix.height && bpp == pix.bitsPerPixel) return true;

    const int bytesPerPixel = bpp / 8;
    unsigned char* data = nullptr;
    if (w >= 0 && h >= 0 && bytesPerPixel > 0) {
        const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel);
        if (rowBytes <= static_cast<size_t>(INT_MAX)) {
            data = new (std::nothrow) unsigned char[rowBytes * static_cast<size_t>(h)];
        }
    }
    if (data == nullptr) {
        ofLog(OF_ERROR, "ofImage - can't allocate %d x %d pixels of %d bits", w, h, bpp);
        return false;
    }

    if (pix.allocated) delete[] pix.data;
    pix.data = data;
    pix.width = w;
    pix.height = h;
    pix.bitsPerPixel = bpp;
    pix.bytesPerPixel = bytesPerPixel;
    switch (bpp) {
        case 8:
            pix.glFormat = GL_LUMINANCE;
            pix.imageType = IMAGE_TYPE_GRAYSCALE;
            break;
        case 24:
            pix.glFormat = GL_RGB;
            pix.imageType = IMAGE_TYPE_COLOR;
            break;
        case 32:
            pix.glFormat = GL_RGBA;
            pix.imageType = IMAGE_TYPE_COLOR_ALPHA;
            break;
        default:
            break;
    }
    pix.allocated = true;
    return true;
}

// Reverses the order of the rows in place.
void reverseRows(ofImagePixels& pix) {
    const size_t rowBytes = static_cast<size_t>(pix.width) * static_cast<size_t>(pix.bytesPerPixel);
    if (rowBytes == 0) return;
    unsigned char* spare = new (std::nothrow) unsigned char[rowBytes];
    if (spare == nullptr) return;
    for (int i = 0; i < pix.height / 2; ++i) {
        unsigned char* top = pix.data + rowBytes * static_cast<size_t>(i);
        unsigned char* bottom = pix.data + rowBytes * static_cast<size_t>(pix.height - 1 - i);
        std::memcpy(spare, top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spare, rowBytes);
    }
    delete[] spare;
}

// Reads a file into a bitmap: the format from the file's contents, else from
// its name. Null when the file is missing, unknown or unreadable.
FIBITMAP* loadBitmap(const std::string& path) {
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return nullptr;
    return FreeImage_Load(fif, path.c_str(), 0);
}

// Replaces bitmap by converted (releasing it); null stays null.
FIBITMAP* replaceBitmap(FIBITMAP* bitmap, FIBITMAP* converted) {
    FreeImage_Unload(bitmap);
    return converted;
}

// Brings a freshly read bitmap to 8-bit greyscale, 24-bit or 32-bit pixels:
// 16-bit samples keep their high byte, other integer and floating-point
// greyscale is spread from its darkest to its brightest value over 0..255,
// floating-point colour (HDR) is tone-mapped; palettes and the small depths
// are widened to 24 bits. Takes the bitmap over; null when FreeImage can't
// convert it.
FIBITMAP* toStandardBitmap(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_BITMAP:
            break;
        case FIT_UINT16:
            // The high byte of each sample, as for 16-bit colour channels.
            bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo8Bits(bitmap));
            break;
        case FIT_RGB16:
            bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
            break;
        case FIT_RGBA16:
            bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo32Bits(bitmap));
            break;
        case FIT_RGBF:
        case FIT_RGBAF:
            bitmap = replaceBitmap(bitmap, FreeImage_ToneMapping(bitmap, FITMO_DRAGO03));
            break;
        default:
            bitmap = replaceBitmap(bitmap, FreeImage_ConvertToStandardType(bitmap, TRUE));
            break;
    }
    if (bitmap == nullptr) return nullptr;

    const unsigned bpp = FreeImage_GetBPP(bitmap);
    const bool keep = bpp == 24 || bpp == 32 || (bpp == 8 && FreeImage_GetColorType(bitmap) != FIC_PALETTE);
    if (!keep) bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
    return bitmap;
}

// Copies a bitmap's pixels into pix, top row first; with fromFreeImageOrder
// the blue-first bytes are turned to red first. False (pix unchanged) when
// the buffer can't be had.
bool readBitmap(FIBITMAP* bitmap, ofImagePixels& pix, bool fromFreeImageOrder) {
    const int w = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int h = static_cast<int>(FreeImage_GetHeight(bitmap));
    const int bpp = static_cast<int>(FreeImage_GetBPP(bitmap));
    if (!allocatePixels(pix, w, h, bpp)) return false;
    FreeImage_ConvertToRawBits(pix.data, bitmap, w * pix.bytesPerPixel, bpp, 0xFF0000, 0x00FF00, 0x0000FF, TRUE);
    if (fromFreeImageOrder) swapRedBlue(pix);
    return true;
}

// A bitmap holding a copy of the pixels, in FreeImage's blue-first order when
// toFreeImageOrder, else byte for byte. Greyscale pixels get the grey ramp as
// palette, so FreeImage treats them as grey levels. Null when FreeImage
// can't make it (e.g. an empty picture).
FIBITMAP* bitmapFromPixels(const ofImagePixels& pix, bool toFreeImageOrder) {
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(pix.data, pix.width, pix.height, pix.width * pix.bytesPerPixel,
                                                    pix.bitsPerPixel, 0, 0, 0, TRUE);
    if (bitmap == nullptr) return nullptr;
    if (pix.imageType == IMAGE_TYPE_GRAYSCALE) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        for (int i = 0; palette != nullptr && i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        }
    }
    if (toFreeImageOrder) {
        for (int row = 0; row < pix.height; ++row) {
            swapRedBlue(FreeImage_GetScanLine(bitmap, row), static_cast<size_t>(pix.width), pix.bytesPerPixel);
        }
    }
    return bitmap;
}

// Makes a bitmap something the format can store: a depth it can't write is
// widened or narrowed to 24 bits where it takes those. Takes the bitmap
// over; null (after an error line) when there is no such depth.
FIBITMAP* fitForFormat(FIBITMAP* bitmap, FREE_IMAGE_FORMAT fif, const std::string& path) {
    const int bpp = static_cast<int>(FreeImage_GetBPP(bitmap));
    // JPEG keeps no alpha: its 32-bit form is CMYK, which RGBA pixels are not.
    const bool writable = FreeImage_FIFSupportsExportBPP(fif, bpp) && !(fif == FIF_JPEG && bpp == 32);
    if (writable) return bitmap;
    if (bpp != 24 && FreeImage_FIFSupportsExportBPP(fif, 24)) return replaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
    ofLog(OF_ERROR, "ofImage::saveImage - the format of %s can't store %d-bit pixels", path.c_str(), bpp);
    FreeImage_Unload(bitmap);
    return nullptr;
}

}  // namespace

ofImage::ofImage() {
    if (!freeImageInitialised) {
        FreeImage_Initialise(FALSE);
        freeImageInitialised = true;
    }
}

ofImage::ofImage(const ofImage& other) : ofImage() { copyFrom(other); }

ofImage& ofImage::operator=(const ofImage& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

ofImage::~ofImage() { clear(); }

void ofImage::copyFrom(const ofImage& other) {
    if (!other.pixels.allocated) {
        clear();
        useTexture = other.useTexture;
        return;
    }
    const ofImagePixels& source = other.pixels;
    if (!allocatePixels(pixels, source.width, source.height, source.bitsPerPixel)) return;
    std::memcpy(pixels.data, source.data,
                static_cast<size_t>(source.width) * static_cast<size_t>(source.height) * source.bytesPerPixel);
    useTexture = other.useTexture;
    // Each image has a texture of its own.
    texture.clear();
    if (useTexture) texture.allocate(pixels.width, pixels.height, pixels.glFormat);
    update();
}

bool ofImage::loadImage(std::string fileName) {
    const std::string path = ofToDataPath(fileName);
    // Everything is decoded and converted aside; the present picture is
    // replaced only once a new one is in hand.
    FIBITMAP* bitmap = loadBitmap(path);
    if (bitmap == nullptr) return false;
    bitmap = toStandardBitmap(bitmap);
    if (bitmap == nullptr) return false;
    const bool read = readBitmap(bitmap, pixels, true);
    FreeImage_Unload(bitmap);
    if (!read) return false;

    if (pixels.allocated && useTexture) texture.allocate(pixels.width, pixels.height, pixels.glFormat);
    update();
    return true;
}

void ofImage::saveImage(std::string fileName) {
    if (!pixels.allocated) {
        ofLog(OF_ERROR, "error saving image - pixels aren't allocated");
        return;
    }
    const std::string path = ofToDataPath(fileName);
    // The name says what is wanted, whatever a file already there holds.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif)) return;

    FIBITMAP* bitmap = bitmapFromPixels(pixels, true);
    if (bitmap != nullptr) bitmap = fitForFormat(bitmap, fif, path);
    else ofLog(OF_ERROR, "ofImage::saveImage - can't convert the pixels for %s", path.c_str());
    if (bitmap == nullptr) return;
    if (!FreeImage_Save(fif, bitmap, path.c_str(), 0)) {
        ofLog(OF_ERROR, "ofImage::saveImage - could not write %s", path.c_str());
    }
    FreeImage_Unload(bitmap);
}

void ofImage::allocate(int w, int h, int type) {
    const int bpp = bitsForImageType(type);
    if (bpp == 0) {
        ofLog(OF_ERROR, "error = bad imageType in ofImage::allocate");
        return;
    }
    if (!allocatePixels(pixels, w, h, bpp)) return;
    if (pixels.allocated && useTexture) texture.allocate(w, h, pixels.glFormat);
    update();
}

void ofImage::setFromPixels(const unsigned char* source, int w, int h, int type, bool orderIsRGB) {
    const int bpp = bitsForImageType(type);
    if (bpp == 0) {
        ofLog(OF_ERROR, "error = bad imageType in ofImage::setFromPixels");
        return;
    }
    if (!pixels.allocated || w != width || h != height || type != imageType) {
        if (!allocatePixels(pixels, w, h, bpp)) return;
        if (useTexture) texture.allocate(w, h, pixels.glFormat);
    }
    std::memcpy(pixels.data, source, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bpp / 8));
    if (!orderIsRGB) swapRedBlue(pixels);
    update();
}

void ofImage::clear() {
    if (pixels.allocated) delete[] pixels.data;
    if (useTexture) texture.clear();
    pixels = ofImagePixels();
    width = 0;
    height = 0;
    bitsPerPixel = 0;
    imageType = IMAGE_TYPE_UNDEFINED;
    useTexture = true;
}

unsigned char* ofImage::getPixels() { return pixels.data; }

ofTexture& ofImage::getTextureReference() {
    if (!texture.isAllocated()) ofLog(OF_WARNING, "ofImage - getTextureReference - texture is not allocated");
    return texture;
}

void ofImage::setUseTexture(bool use) { useTexture = use; }

void ofImage::resize(int w, int h) {
    if (!pixels.allocated) {
        ofLog(OF_ERROR, "ofImage::resize - pixels aren't allocated");
        return;
    }
    FIBITMAP* bitmap = bitmapFromPixels(pixels, false);
    FIBITMAP* scaled = bitmap != nullptr ? FreeImage_Rescale(bitmap, w, h, FILTER_BICUBIC) : nullptr;
    if (bitmap != nullptr) FreeImage_Unload(bitmap);
    if (scaled == nullptr) {
        ofLog(OF_ERROR, "ofImage::resize - can't resize %d x %d pixels to %d x %d", pixels.width, pixels.height, w, h);
        return;
    }
    const bool read = readBitmap(scaled, pixels, false);
    FreeImage_Unload(scaled);
    if (!read) return;

    if (useTexture) {
        texture.clear();
        texture.allocate(pixels.width, pixels.height, pixels.glFormat);
    }
    update();
}

void ofImage::setImageType(int type) {
    if (bitsForImageType(type) == 0) {
        ofLog(OF_ERROR, "ofImage::setImageType - bad imageType %d", type);
        return;
    }
    if (type == pixels.imageType) return;
    if (!pixels.allocated) {
        ofLog(OF_ERROR, "ofImage::setImageType - pixels aren't allocated");
        return;
    }

    // Converted in FreeImage's own byte order, so grey levels weigh red and
    // blue correctly.
    FIBITMAP* bitmap = bitmapFromPixels(pixels, true);
    FIBITMAP* converted = nullptr;
    if (bitmap != nullptr) {
        if (type == IMAGE_TYPE_GRAYSCALE) converted = FreeImage_ConvertToGreyscale(bitmap);
        else if (type == IMAGE_TYPE_COLOR) converted = FreeImage_ConvertTo24Bits(bitmap);
        else converted = FreeImage_ConvertTo32Bits(bitmap);
        FreeImage_Unload(bitmap);
    }
    if (converted == nullptr) {
        ofLog(OF_ERROR, "ofImage::setImageType - can't convert the pixels to imageType %d", type);
        return;
    }

    const bool larger = type > pixels.imageType;
    const bool read = readBitmap(converted, pixels, true);
    FreeImage_Unload(converted);
    if (!read) return;

    if (larger && useTexture) {
        texture.clear();
        texture.allocate(pixels.width, pixels.height, type == IMAGE_TYPE_COLOR ? GL_RGB : GL_RGBA);
    }
    update();
}

void ofImage::captureScreen(int x, int y, int w, int h) {
    if (!pixels.allocated) allocate(w, h, IMAGE_TYPE_COLOR);
    else if (w != width || h != height) resize(w, h);
    // A size that couldn't be had leaves nothing safe to read into.
    if (!pixels.allocated || pixels.width != w || pixels.height != h) return;

    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, ofGetHeight() - y - h, w, h, pixels.glFormat, GL_UNSIGNED_BYTE, pixels.data);
    glPopClientAttrib();
    // GL reads the bottom row first.
    reverseRows(pixels);
    update();
}

void ofImage::update() {
    if (pixels.allocated && useTexture) texture.loadData(pixels.data, pixels.width, pixels.height, pixels.glFormat);
    width = pixels.width;
    height = pixels.height;
    bitsPerPixel = pixels.bitsPerPixel;
    imageType = pixels.imageType;
}

void ofImage::draw(float x, float y, float w, float h) {
    if (useTexture) texture.draw(x, y, w, h);
}

void ofImage::draw(float x, float y) {
    draw(x, y, static_cast<float>(pixels.width), static_cast<float>(pixels.height));
}

float ofImage::getHeight() { return static_cast<float>(height); }

float ofImage::getWidth() { return static_cast<float>(width); }

void ofImage::setAnchorFraction(float xFrac, float yFrac) {
    if (useTexture) texture.setAnchorFraction(xFrac, yFrac);
}

void ofImage::setAnchorPoint(float x, float y) {
    if (useTexture) texture.setAnchorPoint(x, y);
}

void ofImage::resetAnchor() {
    if (useTexture) texture.resetAnchor();
}

void ofCloseFreeImage() {
    if (!freeImageInitialised) return;
    FreeImage_DeInitialise();
    freeImageInitialised = false;
}
