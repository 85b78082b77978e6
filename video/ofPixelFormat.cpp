// Pixel-format conversion over libswscale: packed pictures in the
// framework's layouts, or the planes decoders and encoders use, converted
// and rescaled in one pass.
#include "video/ofPixelFormat.h"

#include "graphics/ofImage.h"
#include "utils/ofLog.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

// Converts and rescales pictures with libswscale. A call checks formats and sizes, has prepare
// build or reuse a scaler context, and runs it; packed pictures, which have no row padding, pass
// through aligned staging buffers on the way in or out, while planes given by the caller are read
// or written directly. The context, its recorded shape and the staging buffers are kept between
// calls, so a stream of equal pictures pays for setup once. They are shared by every conversion on
// a converter, so two threads must not use the same one at once.
constexpr int maxSide = 16384;  // the largest picture side taken, as for images

// libswscale's number for a layout; AV_PIX_FMT_NONE for an unknown one.
AVPixelFormat avFormatOf(ofPixelFormat format) {
    // These cases decide what the packed entry points accept: a layout without one maps to
    // AV_PIX_FMT_NONE, which packedPlanes and ofPixelFormatBytes turn into a refusal.
    switch (format) {
        case OF_PIXELS_GRAY: return AV_PIX_FMT_GRAY8;
        case OF_PIXELS_RGB: return AV_PIX_FMT_RGB24;
        case OF_PIXELS_RGBA: return AV_PIX_FMT_RGBA;
        case OF_PIXELS_BGR: return AV_PIX_FMT_BGR24;
        case OF_PIXELS_BGRA: return AV_PIX_FMT_BGRA;
        case OF_PIXELS_YUV420P: return AV_PIX_FMT_YUV420P;
        case OF_PIXELS_YUV422P: return AV_PIX_FMT_YUV422P;
        case OF_PIXELS_YUV444P: return AV_PIX_FMT_YUV444P;
        case OF_PIXELS_NV12: return AV_PIX_FMT_NV12;
        case OF_PIXELS_YUYV422: return AV_PIX_FMT_YUYV422;
        default: return AV_PIX_FMT_NONE;
    }
}

bool sizeUsable(int w, int h) { return w > 0 && h > 0 && w <= maxSide && h <= maxSide; }

// Whether libswscale reads the format as YUV (as opposed to RGB or grey).
bool isYuv(int avFormat) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(avFormat));
    // Grey formats have fewer than three components, so they count as not YUV; a format without a
    // descriptor does too.
    return d != nullptr && d->nb_components >= 3 && !(d->flags & AV_PIX_FMT_FLAG_RGB);
}

// libswscale's coefficient table for FFmpeg's matrix number; BT.601 for the rest.
int swsMatrixOf(int colorSpace) {
    // Picture size plays no part in the choice: an HD frame that doesn't state its matrix gets
    // BT.601 as well.
    switch (colorSpace) {
        case AVCOL_SPC_BT709: return SWS_CS_ITU709;
        case AVCOL_SPC_FCC: return SWS_CS_FCC;
        case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
        default: return SWS_CS_ITU601;
    }
}

// Whether a YUV source uses the full 0-255 levels: said by the frame, or by
// one of the older yuvj formats that carry it in their name.
bool isFullRange(int avFormat, int range) {
    switch (avFormat) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ411P: return true;
        // An unspecified range counts as limited.
        default: return range == AVCOL_RANGE_JPEG;
    }
}

// Plane pointers and strides of a packed picture at data; false for an
// unknown format or size.
bool packedPlanes(ofPixelFormat format, const unsigned char* data, int w, int h, uint8_t* planes[4], int strides[4]) {
    const AVPixelFormat av = avFormatOf(format);
    if (av == AV_PIX_FMT_NONE || !sizeUsable(w, h)) return false;
    // Allocates nothing: the planes point into data, so they are valid only as long as it is.
    // Alignment 1 means rows follow each other without padding.
    return av_image_fill_arrays(planes, strides, data, av, w, h, 1) >= 0;
}

}  // namespace

// Chroma sides round up when odd: 5 x 3 in YUV420P takes 15 bytes of luma and two chroma planes of
// 3 x 2, 27 in all. A result of 0 stands for an unknown format, an unusable size or an FFmpeg
// error.
size_t ofPixelFormatBytes(ofPixelFormat format, int w, int h) {
    const AVPixelFormat av = avFormatOf(format);
    if (av == AV_PIX_FMT_NONE || !sizeUsable(w, h)) return 0;
    const int bytes = av_image_get_buffer_size(av, w, h, 1);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

ofPixelFormat ofPixelFormatFromImageType(int imageType) {
    switch (imageType) {
        case IMAGE_TYPE_GRAYSCALE: return OF_PIXELS_GRAY;
        case IMAGE_TYPE_COLOR: return OF_PIXELS_RGB;
        case IMAGE_TYPE_COLOR_ALPHA: return OF_PIXELS_RGBA;
        default: return OF_PIXELS_UNKNOWN;
    }
}

ofPixelConverter::~ofPixelConverter() { clear(); }

// Leaves the converter as good as new: a later conversion finds no context and empty stagings, and
// sets them up again.
void ofPixelConverter::clear() {
    sws_freeContext(context);
    context = nullptr;
    shape = Shape();
    release(source);
    release(destination);
}

void ofPixelConverter::release(Staging& staging) {
    // av_image_alloc makes one block for all planes, starting at planes[0], so this single free
    // releases them all; the others must not be freed separately.
    av_freep(&staging.planes[0]);
    staging = Staging();
}

bool ofPixelConverter::stage(Staging& staging, int w, int h, int avFormat) {
    // A matching buffer is handed back with its old contents, so callers overwrite the picture
    // area every time.
    if (staging.planes[0] != nullptr && staging.w == w && staging.h == h && staging.avFormat == avFormat) return true;
    release(staging);
    // Rows aligned to 64 bytes, and a few spare rows after the picture.
    if (av_image_alloc(staging.planes, staging.strides, w, h + 4, static_cast<AVPixelFormat>(avFormat), 64) < 0) {
        ofLog(OF_ERROR, "ofPixelConverter - out of memory for %d x %d pixels", w, h);
        release(staging);
        return false;
    }
    staging.w = w;
    staging.h = h;
    staging.avFormat = avFormat;
    return true;
}

// Takes effect at the next conversion: the flags are part of the shape, so a context built with
// the other setting no longer matches.
void ofPixelConverter::setAccurate(bool accurate) { accurateOnly = accurate; }

bool ofPixelConverter::prepare(int srcW, int srcH, int srcAvFormat, int dstW, int dstH, int dstAvFormat,
                               int srcColorSpace, int srcRange) {
    // Chroma at full horizontal resolution in and out, accurate rounding:
    // without them the edges of odd-sized pictures lose their colour. A YUV
    // picture of even sides going to RGB at its size does without (the
    // bounds are in the header).
    const bool yuv = isYuv(srcAvFormat);
    // Grey is not YUV here, so a YUV picture going to grey counts too.
    const bool yuvToRgb = yuv && !isYuv(dstAvFormat);
    // For example, 640 x 480 YUV420P to RGB at the same size is fast; 641 x 480 is not, and
    // neither is scaling to 320 x 240, which also switches from bilinear to bicubic.
    const bool fast = !accurateOnly && yuvToRgb && srcW == dstW && srcH == dstH && srcW % 2 == 0 && srcH % 2 == 0;
    const int flags = fast ? SWS_BILINEAR
                           : (srcW == dstW && srcH == dstH ? SWS_BILINEAR : SWS_BICUBIC) | SWS_ACCURATE_RND |
                                 SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    // A source that isn't YUV gets fixed values here, so a differing colour space or range
    // argument doesn't force a new setup.
    const int matrix = yuv ? swsMatrixOf(srcColorSpace) : SWS_CS_DEFAULT;
    const int full = yuv && isFullRange(srcAvFormat, srcRange) ? 1 : 0;
    const Shape wanted{srcW, srcH, srcAvFormat, dstW, dstH, dstAvFormat, flags, matrix, full};
    // Matrix and range are compared here because sws_getCachedContext doesn't look at them.
    if (context != nullptr && shape == wanted) return true;
    // Forgotten before the rebuild, so that a failure can't leave the old shape recorded as ready.
    shape = Shape();
    // The old context is either returned or freed by this call, so its pointer must be replaced by
    // the result, even when that is null.
    context = sws_getCachedContext(context, srcW, srcH, static_cast<AVPixelFormat>(srcAvFormat), dstW, dstH,
                                   static_cast<AVPixelFormat>(dstAvFormat), flags, nullptr, nullptr, nullptr);
    if (context == nullptr) {
        ofLog(OF_ERROR, "ofPixelConverter - can't convert %d x %d %s to %d x %d %s", srcW, srcH,
              av_get_pix_fmt_name(static_cast<AVPixelFormat>(srcAvFormat)), dstW, dstH,
              av_get_pix_fmt_name(static_cast<AVPixelFormat>(dstAvFormat)));
        return false;
    }
    // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point,
    // leaves the levels unadjusted.
    if (yuvToRgb) {
        // The destination's table and range are unused for RGB.
        sws_setColorspaceDetails(context, sws_getCoefficients(matrix), full, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                                 1 << 16, 1 << 16);
    }
    shape = wanted;
    return true;
}

bool ofPixelConverter::convert(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                               unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat) {
    uint8_t* srcPlanes[4];
    int srcStrides[4];
    if (src == nullptr || !packedPlanes(srcFormat, src, srcW, srcH, srcPlanes, srcStrides)) {
        ofLog(OF_ERROR, "ofPixelConverter - unusable source: %d x %d, format %d", srcW, srcH, static_cast<int>(srcFormat));
        return false;
    }
    // convertPlanes stages only the destination, so the pointers into source passed to it below
    // stay valid throughout.
    if (!stage(source, srcW, srcH, avFormatOf(srcFormat))) return false;
    av_image_copy(source.planes, source.strides, const_cast<const uint8_t**>(srcPlanes), srcStrides, avFormatOf(srcFormat),
                  srcW, srcH);
    return convertPlanes(source.planes, source.strides, srcW, srcH, avFormatOf(srcFormat), dst, dstW, dstH, dstFormat);
}

bool ofPixelConverter::convertPlanes(const unsigned char* const srcPlanes[], const int srcStrides[], int srcW, int srcH,
                                     int srcAvFormat, unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat,
                                     int srcColorSpace, int srcRange) {
    uint8_t* dstPlanes[4];
    int dstStrides[4];
    if (dst == nullptr || !packedPlanes(dstFormat, dst, dstW, dstH, dstPlanes, dstStrides)) {
        ofLog(OF_ERROR, "ofPixelConverter - unusable destination: %d x %d, format %d", dstW, dstH, static_cast<int>(dstFormat));
        return false;
    }
    const AVPixelFormat to = avFormatOf(dstFormat);
    if (!sizeUsable(srcW, srcH) || !prepare(srcW, srcH, srcAvFormat, dstW, dstH, to, srcColorSpace, srcRange)) return false;
    if (!stage(destination, dstW, dstH, to)) return false;
    sws_scale(context, srcPlanes, srcStrides, 0, srcH, destination.planes, destination.strides);
    // Copies only the dstH picture rows, leaving out the padding and spare rows. A 10 x 4 RGB
    // picture goes from 64-byte staged rows to 30-byte packed ones.
    av_image_copy(dstPlanes, dstStrides, const_cast<const uint8_t**>(destination.planes), destination.strides, to, dstW, dstH);
    return true;
}

// The mirror of convertPlanes: the packed source is staged, and the scaler writes straight into
// the caller's planes, which must already be allocated for dstW x dstH in dstAvFormat with the
// given strides.
bool ofPixelConverter::convertToPlanes(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                                       unsigned char* const dstPlanes[], const int dstStrides[], int dstW, int dstH,
                                       int dstAvFormat) {
    uint8_t* srcPlanes[4];
    int srcStrides[4];
    if (src == nullptr || !packedPlanes(srcFormat, src, srcW, srcH, srcPlanes, srcStrides)) {
        ofLog(OF_ERROR, "ofPixelConverter - unusable source: %d x %d, format %d", srcW, srcH, static_cast<int>(srcFormat));
        return false;
    }
    const AVPixelFormat from = avFormatOf(srcFormat);
    if (!sizeUsable(dstW, dstH) || !prepare(srcW, srcH, from, dstW, dstH, dstAvFormat)) return false;
    if (!stage(source, srcW, srcH, from)) return false;
    av_image_copy(source.planes, source.strides, const_cast<const uint8_t**>(srcPlanes), srcStrides, from, srcW, srcH);
    sws_scale(context, source.planes, source.strides, 0, srcH, dstPlanes, dstStrides);
    return true;
}

bool ofConvertPixels(const unsigned char* src, int srcW, int srcH, ofPixelFormat srcFormat,
                     unsigned char* dst, int dstW, int dstH, ofPixelFormat dstFormat) {
    // The context and stagings live for this one call; repeated conversions are cheaper on a
    // converter that is kept.
    ofPixelConverter converter;
    return converter.convert(src, srcW, srcH, srcFormat, dst, dstW, dstH, dstFormat);
}

bool ofConvertImage(ofImage& image, int imageType, int w, int h) {
    const ofPixelFormat from = ofPixelFormatFromImageType(image.imageType);
    const ofPixelFormat to = ofPixelFormatFromImageType(imageType);
    if (image.getPixels() == nullptr || from == OF_PIXELS_UNKNOWN) {
        ofLog(OF_ERROR, "ofConvertImage - the image holds no pixels");
        return false;
    }
    // Also catches a target type with no matching layout, since OF_PIXELS_UNKNOWN gives 0 bytes.
    const size_t bytes = ofPixelFormatBytes(to, w, h);
    if (bytes == 0) {
        ofLog(OF_ERROR, "ofConvertImage - can't convert to type %d at %d x %d", imageType, w, h);
        return false;
    }
    // Converted into a separate buffer, since the image's own pixels are the source; the image is
    // replaced only after success, so a failed conversion leaves it as it was.
    std::vector<unsigned char> converted(bytes);
    ofPixelConverter converter;
    if (!converter.convert(image.getPixels(), image.width, image.height, from, converted.data(), w, h, to)) return false;
    image.setFromPixels(converted.data(), w, h, imageType);
    return true;
}
