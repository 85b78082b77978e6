// Pixel layouts and conversion between them: grey, RGB, RGBA and the YUV
// layouts movies use, at any size, through libswscale.
#pragma once

#include <cstddef>

class ofImage;

// Layouts of a packed picture: rows top first, no gap between rows. Planar
// layouts hold their planes one after the other (Y, then U, then V).
enum ofPixelFormat {
    OF_PIXELS_GRAY = 0,     // one byte a pixel
    OF_PIXELS_RGB = 1,      // red, green, blue
    OF_PIXELS_RGBA = 2,     // red, green, blue, alpha
    OF_PIXELS_BGR = 3,      // blue, green, red
    OF_PIXELS_BGRA = 4,     // blue, green, red, alpha
    OF_PIXELS_YUV420P = 5,  // planar Y, then U and V at half width and half height (I420)
    OF_PIXELS_YUV422P = 6,  // planar Y, then U and V at half width
    OF_PIXELS_YUV444P = 7,  // planar Y, U, V at full size
    OF_PIXELS_NV12 = 8,     // planar Y, then interleaved U, V at half width and half height
    OF_PIXELS_YUYV422 = 9,  // packed Y, U, Y, V for each two pixels
    OF_PIXELS_UNKNOWN = -1,
};

// Bytes a packed w x h picture of the format takes; 0 for an unknown format
// or a size that is empty, negative or larger than 16384 on a side.
size_t ofPixelFormatBytes(ofPixelFormat format, int w, int h);

// The layout of an image type's pixels (grey, RGB, RGBA); unknown for others.
ofPixelFormat ofPixelFormatFromImageType(int imageType);

// Converts pictures from one layout and size to another, keeping its
// scaling set-up between calls of the same shape. YUV is BT.601 limited
// range, the way movies are usually coded, unless the planes say otherwise.
//
// A YUV picture converted to RGB at its own size, both sides even, takes
// libswscale's fast path: chroma taken from the nearest sample, plain
// rounding, about fifteen times cheaper. Against the accurate path
// (chroma interpolated, accurate rounding), measured over BT.601 and
// BT.709, limited and full range: on smooth pictures at most 4 apart per
// channel, both within 5 of the picture before it was coded; inside flat
// areas both within 2 of it. Only along sharp colour edges, where a 2 x 2
// block's shared chroma is a mix either way, do they guess it apart (up to
// about 150 at a pixel). Odd sizes always take the accurate path, which
// keeps the colour of the last row and column.
class ofPixelConverter {
public:
    ofPixelConverter() = default;
    ofPixelConverter(const ofPixelConverter&) = delete;
    ofPixelConverter& operator=(const ofPixelConverter&) = delete;
    ~ofPixelConverter();

    // Converts a packed srcW x srcH picture into a packed dstW x dstH one in
    // dst (ofPixelFormatBytes(dstFormat, dstW, dstH) bytes). Scaling is
    // bicubic; equal sizes copy pixels one to one. False with an error line
    // for an unknown format or an unusable size, dst untouched.
    bool convert(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                 unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat);

    // Converts a picture given as planes with their row strides, in
    // libswscale's own format numbering, to a packed one. The planes must be
    // aligned and padded as decoders hand them out. A YUV source's matrix
    // and range come in FFmpeg's numbering (AVColorSpace, AVColorRange):
    // BT.709, FCC, SMPTE 240M and BT.2020 are taken, others are BT.601;
    // full range for AVCOL_RANGE_JPEG or a yuvj format, else limited.
    bool convertPlanes(const unsigned char* const srcPlanes[], const int srcStrides[], int srcW, int srcH, int srcAvFormat,
                       unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat, int srcColorSpace = 2,
                       int srcRange = 0);

    // Converts packed pixels into planes with their row strides, aligned and
    // padded as encoders' frames are.
    bool convertToPlanes(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                         unsigned char* const dstPlanes[], const int dstStrides[], int dstW, int dstH, int dstAvFormat);

    // Forgets the scaling set-up.
    void clear();

    // Takes the accurate path for every conversion (true), or the fast one
    // where it applies (false, the default); the bounds between them are above.
    void setAccurate(bool accurate);

private:
    // An aligned, padded picture libswscale may read and write in whole
    // vector steps (packed buffers of odd sizes make it overrun or crash).
    struct Staging {
        unsigned char* planes[4] = {nullptr, nullptr, nullptr, nullptr};
        int strides[4] = {0, 0, 0, 0};
        int w = 0, h = 0, avFormat = -1;
    };
    // Points context at a set-up for this shape and the source's matrix and
    // range; false when none can be had.
    bool prepare(int srcW, int srcH, int srcAvFormat, int dstW, int dstH, int dstAvFormat, int srcColorSpace = 2,
                 int srcRange = 0);
    // Gives staging a w x h picture of the format, kept while the shape stays.
    bool stage(Staging& staging, int w, int h, int avFormat);
    static void release(Staging& staging);

    // What the set-up was made for.
    struct Shape {
        int srcW = 0, srcH = 0, srcAvFormat = -1, dstW = 0, dstH = 0, dstAvFormat = -1, flags = 0, matrix = 0, full = 0;
        bool operator==(const Shape& o) const {
            return srcW == o.srcW && srcH == o.srcH && srcAvFormat == o.srcAvFormat && dstW == o.dstW && dstH == o.dstH &&
                   dstAvFormat == o.dstAvFormat && flags == o.flags && matrix == o.matrix && full == o.full;
        }
    };

    struct SwsContext* context = nullptr;  // libswscale's set-up for the last shape
    Shape shape;          // the shape, flags, matrix and range context was made for
    Staging source;       // the source, copied in from a packed buffer
    Staging destination;  // the result, copied out to a packed buffer
    bool accurateOnly = false;  // the fast path is never taken
};

// One conversion without keeping anything; as ofPixelConverter::convert.
bool ofConvertPixels(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                     unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat);

// Converts an image's pixels to another image type and size (grey, RGB,
// RGBA) through the converter, its texture following; false with an error
// line when the image holds no pixels or the type or size is not usable.
bool ofConvertImage(ofImage& image, int imageType, int w, int h);
