// Images: pixels in memory, a texture in step with them, and files read and
// written through FreeImage; conversion between greyscale, colour and
// colour with alpha, rescaling and window captures.
#include "graphics/ofImage.h"

#include "frame/ofAppRunner.h"
#include "graphics/ofGraphicsInternal.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"

#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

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

// Releases the pixel buffer, if any; the rest of the record is left as it is.
void freePixels(ofImagePixels& pix) {
    if (pix.allocated) std::free(pix.data);
    pix.data = nullptr;
    pix.allocated = false;
}

// Gives the pixels a w x h buffer of bpp bits per pixel, reusing the present
// one when nothing changes. A new buffer starts zeroed (calloc: the pages of
// a large one are not touched until used) and is released with freePixels.
// Sizes are worked out in size_t; a row must still fit the int pitches
// FreeImage and GL take. A refused or failed allocation logs an error and
// leaves the pixels as they were.
bool allocatePixels(ofImagePixels& pix, int w, int h, int bpp) {
    if (pix.allocated && w == pix.width && h == pix.height && bpp == pix.bitsPerPixel) return true;

    const int bytesPerPixel = bpp / 8;
    unsigned char* data = nullptr;
    if (w >= 0 && h >= 0 && bytesPerPixel > 0) {
        const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel);
        if (rowBytes <= static_cast<size_t>(INT_MAX)) {
            data = static_cast<unsigned char*>(std::calloc(std::max<size_t>(rowBytes * static_cast<size_t>(h), 1), 1));
        }
    }
    if (data == nullptr) {
        ofLog(OF_ERROR, "ofImage - can't allocate %d x %d pixels of %d bits", w, h, bpp);
        return false;
    }

    freePixels(pix);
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

// Why path is not a regular file (directly or through links), or empty when
// it is. Anything else is not read: opening a FIFO blocks until someone
// writes to it, and a device may never end.
std::string notARegularFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return "";
}

// Whether the picture the file's header announces is small enough to decode:
// at most 16384 x 16384 pixels of 32 bits (1 GiB, the largest texture common
// GL drivers take), counted at the file's own depth where that is deeper.
// Only the header is read; a format that can't stop there is read whole.
bool sizeAcceptable(FREE_IMAGE_FORMAT fif, const std::string& path) {
    constexpr std::uint64_t maxPictureBytes = std::uint64_t{1} << 30;
    if (!FreeImage_FIFSupportsNoPixels(fif)) return true;
    FIBITMAP* header = FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS);
    if (header == nullptr) return true;  // the full read decides
    const std::uint64_t pixelCount = std::uint64_t{FreeImage_GetWidth(header)} * FreeImage_GetHeight(header);
    const std::uint64_t bitsPerPixel = std::max<std::uint64_t>(FreeImage_GetBPP(header), 32);
    FreeImage_Unload(header);
    return pixelCount * bitsPerPixel / 8 <= maxPictureBytes;
}

// Reads a file into a bitmap: the format from the file's contents, else from
// its name. Null, with the reason in why, when the file is missing, not a
// regular file, unknown, unreadable or announces a picture too large to decode.
FIBITMAP* loadBitmap(const std::string& path, std::string& why) {
    why = notARegularFile(path);
    if (!why.empty()) return nullptr;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN) {
        why = "neither its contents nor its name tell an image format";
        return nullptr;
    }
    if (!FreeImage_FIFSupportsReading(fif)) {
        why = std::string("FreeImage can't read the ") + FreeImage_GetFormatFromFIF(fif) + " format";
        return nullptr;
    }
    if (!sizeAcceptable(fif, path)) {
        why = "its header announces a picture too large to decode";
        return nullptr;
    }
    FIBITMAP* bitmap = FreeImage_Load(fif, path.c_str(), 0);
    if (bitmap == nullptr) why = std::string("FreeImage could not decode it as ") + FreeImage_GetFormatFromFIF(fif);
    return bitmap;
}

// Replaces bitmap by converted (releasing it); null stays null.
FIBITMAP* replaceBitmap(FIBITMAP* bitmap, FIBITMAP* converted) {
    FreeImage_Unload(bitmap);
    return converted;
}

// Brings a freshly read bitmap to 8-bit greyscale, 24-bit or 32-bit pixels:
// 16-bit samples keep their high byte, other integer and floating-point
// greyscale is spread from its darkest to its brightest value over 0..255,
// floating-point colour (HDR) is tone-mapped; 8-bit min-is-white greys are
// turned into min-is-black ones, palettes and the small depths with a
// transparent entry are widened to 32 bits, the others to 24 bits. Takes the
// bitmap over; null when FreeImage can't convert it.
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
    if (bpp == 24 || bpp == 32) return bitmap;
    // The transparent entries become alpha.
    if (bpp <= 8 && FreeImage_IsTransparent(bitmap)) return replaceBitmap(bitmap, FreeImage_ConvertTo32Bits(bitmap));
    if (bpp == 8) {
        // Only levels that rise with brightness are grey levels as they are.
        const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
        if (colorType == FIC_MINISBLACK) return bitmap;
        if (colorType == FIC_MINISWHITE) return replaceBitmap(bitmap, FreeImage_ConvertToGreyscale(bitmap));
    }
    return replaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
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

// Why a file could not be written at path, as far as the file system tells:
// a missing folder, a folder in the way, permission; otherwise the encoder.
std::string whyNotWritten(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) return "the folder " + folder + " does not exist";
        return folder + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "a folder of that name is in the way";
        if (access(path.c_str(), W_OK) != 0) return "no permission to write it";
    } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "no permission to write in " + folder;
    }
    return "the encoder failed (the disk may be full)";
}

// The format a file name asks for when saving, or FIF_UNKNOWN with the
// reason in why.
FREE_IMAGE_FORMAT formatToWrite(const std::string& path, std::string& why) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN) {
        const std::string extension = std::filesystem::path(path).extension().string();
        why = extension.empty() ? "the name has no extension to choose an image format by"
                                : "no image format is known by the extension " + extension;
        return FIF_UNKNOWN;
    }
    if (!FreeImage_FIFSupportsWriting(fif)) {
        why = std::string("FreeImage can't write the ") + FreeImage_GetFormatFromFIF(fif) + " format";
        return FIF_UNKNOWN;
    }
    return fif;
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
    if (useTexture) remakeTexture(pixels.glFormat);
    update();
}

bool ofImage::loadImage(std::string fileName) {
    const std::string path = ofToDataPath(fileName);
    // Everything is decoded and converted aside; the present picture is
    // replaced only once a new one is in hand.
    std::string why;
    FIBITMAP* bitmap = loadBitmap(path, why);
    if (bitmap != nullptr) {
        bitmap = toStandardBitmap(bitmap);
        if (bitmap == nullptr) why = "FreeImage could not convert its pixels to 8, 24 or 32 bits";
    }
    if (bitmap == nullptr) {
        // Quiet at the usual threshold: a missing file is an answer, not a fault.
        ofLog(OF_VERBOSE, "ofImage::loadImage - could not load %s: %s", path.c_str(), why.c_str());
        return false;
    }
    const bool read = readBitmap(bitmap, pixels, true);
    FreeImage_Unload(bitmap);
    if (!read) return false;

    if (pixels.allocated && useTexture) remakeTexture(pixels.glFormat);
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
    std::string why;
    const FREE_IMAGE_FORMAT fif = formatToWrite(path, why);
    if (fif == FIF_UNKNOWN) {
        ofLog(OF_ERROR, "ofImage::saveImage - could not write %s: %s", path.c_str(), why.c_str());
        return;
    }

    FIBITMAP* bitmap = bitmapFromPixels(pixels, true);
    if (bitmap != nullptr) bitmap = fitForFormat(bitmap, fif, path);
    else ofLog(OF_ERROR, "ofImage::saveImage - can't convert the pixels for %s", path.c_str());
    if (bitmap == nullptr) return;
    if (!FreeImage_Save(fif, bitmap, path.c_str(), 0)) {
        ofLog(OF_ERROR, "ofImage::saveImage - could not write %s: %s", path.c_str(), whyNotWritten(path).c_str());
    }
    FreeImage_Unload(bitmap);
}

void ofImage::allocate(int w, int h, int type) {
    const int bpp = bitsForImageType(type);
    if (bpp == 0) {
        ofLog(OF_ERROR, "error = bad imageType in ofImage::allocate");
        return;
    }
    // A new picture is black: a new buffer starts zeroed, a reused one is cleared.
    const bool reused = pixels.allocated && w == pixels.width && h == pixels.height && bpp == pixels.bitsPerPixel;
    if (!allocatePixels(pixels, w, h, bpp)) return;
    if (reused) std::memset(pixels.data, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bpp / 8));
    if (pixels.allocated && useTexture) remakeTexture(pixels.glFormat);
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
        if (useTexture) remakeTexture(pixels.glFormat);
    }
    std::memcpy(pixels.data, source, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bpp / 8));
    if (!orderIsRGB) swapRedBlue(pixels);
    update();
}

void ofImage::clear() {
    freePixels(pixels);
    // Also with the texture switched off: the old picture must not be drawn
    // once the switch is back on.
    texture.clear();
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

    if (useTexture) remakeTexture(pixels.glFormat);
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

    if (larger && useTexture) remakeTexture(type == IMAGE_TYPE_COLOR ? GL_RGB : GL_RGBA);
    update();
}

void ofImage::captureScreen(int x, int y, int w, int h) {
    if (!pixels.allocated) allocate(w, h, IMAGE_TYPE_COLOR);
    else if (w != width || h != height) resize(w, h);
    // A size that couldn't be had leaves nothing safe to read into.
    if (!pixels.allocated || pixels.width != w || pixels.height != h) return;

    {
        using namespace ofGraphicsInternal;
        PixelStoreSaver tightRows(PixelStoreSaver::Pack);
        ReadFromDrawBuffer drawnPixels;
        const int bottom = ofGetHeight() - y - h;
        if (pixels.imageType == IMAGE_TYPE_GRAYSCALE) {
            if (!readGreyLevels(x, bottom, w, h)) return;
        } else {
            readWindowPixels(x, bottom, w, h, pixels.glFormat, pixels.bytesPerPixel, pixels.data);
        }
    }
    // GL reads the bottom row first.
    reverseRows(pixels);
    update();
}

bool ofImage::readGreyLevels(int x, int bottom, int w, int h) {
    // GL's own luminance read is the clamped sum of red, green and blue; the
    // colours are read and weighed as setImageType weighs them.
    ofImagePixels colour;
    if (!allocatePixels(colour, w, h, 24)) return false;
    ofGraphicsInternal::readWindowPixels(x, bottom, w, h, GL_RGB, 3, colour.data);
    FIBITMAP* bitmap = bitmapFromPixels(colour, true);
    freePixels(colour);
    FIBITMAP* grey = bitmap != nullptr ? FreeImage_ConvertToGreyscale(bitmap) : nullptr;
    if (bitmap != nullptr) FreeImage_Unload(bitmap);
    if (grey == nullptr) {
        ofLog(OF_ERROR, "ofImage::captureScreen - can't convert the window's colours to grey levels");
        return false;
    }
    const bool read = readBitmap(grey, pixels, false);
    FreeImage_Unload(grey);
    return read;
}

void ofImage::remakeTexture(int internalFormat) {
    // Cleared first, so a refused allocation leaves no stale picture behind
    // and update has nothing to upload into.
    texture.clear();
    texture.allocate(pixels.width, pixels.height, internalFormat);
}

void ofImage::update() {
    // An unallocated texture (switched off, or its storage refused with an
    // error already) takes no upload.
    if (pixels.allocated && useTexture && texture.isAllocated()) texture.loadData(pixels.data, pixels.width, pixels.height, pixels.glFormat);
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
