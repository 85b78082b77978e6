// The movie recorder: frames converted to the codec's layout, encoded and
// muxed through FFmpeg; every packet carries its duration, so the file's
// length is its frames times the frame period. The first failure (a full
// disk, a file-size limit) is said once and ends the writing.
#include "video/ofVideoRecorder.h"

#include "graphics/ofImage.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"
#include "video/ofPixelFormat.h"
#include "video/ofVideoSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int maxSide = 16384;  // the largest picture side, as for images and the player

// How a file name's extension is written.
struct Recipe {
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixelFormat;
    const char* description;
};

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The recipe for a file name; false for a name that says nothing known.
bool recipeFor(const std::string& path, Recipe& recipe) {
    const std::string extension = lowerExtension(path);
    if (extension == "mp4") recipe = {"mp4", "libx264", AV_PIX_FMT_YUV420P, "H.264"};
    else if (extension == "mov") recipe = {"mov", "libx264", AV_PIX_FMT_YUV420P, "H.264"};
    else if (extension == "mkv") recipe = {"matroska", "libx264", AV_PIX_FMT_YUV420P, "H.264"};
    else if (extension == "webm") recipe = {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "VP9"};
    else if (extension == "webp") recipe = {"webp", "libwebp_anim", AV_PIX_FMT_YUV420P, "animated WebP"};
    else if (extension == "apng") recipe = {"apng", "apng", AV_PIX_FMT_RGB24, "animated PNG"};
    else return false;
    return true;
}

// Encoder settings per codec: quick enough to record a sketch as it runs,
// a keyframe every second so that players seek quickly.
void tuneEncoder(AVCodecContext* codec, const std::string& encoder) {
    if (encoder == "libx264") {
        av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        av_opt_set(codec->priv_data, "crf", "18", 0);
    } else if (encoder == "libvpx-vp9") {
        av_opt_set(codec->priv_data, "deadline", "realtime", 0);
        av_opt_set(codec->priv_data, "cpu-used", "8", 0);
        av_opt_set(codec->priv_data, "crf", "24", 0);
        av_opt_set(codec->priv_data, "row-mt", "1", 0);
        codec->bit_rate = 0;
    } else if (encoder == "libwebp_anim") {
        av_opt_set(codec->priv_data, "quality", "80", 0);
        av_opt_set(codec->priv_data, "preset", "picture", 0);
    } else if (encoder == "apng") {
        av_opt_set(codec->priv_data, "pred", "mixed", 0);
    }
}

}  // namespace

// The movie being written and the encoder's working buffers.
struct ofVideoRecorder::Output {
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ofPixelConverter converter;
    int width = 0;
    int height = 0;
    int frames = 0;
    bool headerWritten = false;
    bool failed = false;  // encoding or writing failed once: nothing more is written

    ~Output() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (!(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Writes every packet the encoder has ready; false on a failure.
    bool writePackets() {
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) {
                ofLog(OF_ERROR, "ofVideoRecorder - encoding %s failed: %s", path.c_str(), ofVideoErrorText(received).c_str());
                return false;
            }
            if (packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) {
                ofLog(OF_ERROR, "ofVideoRecorder - writing %s failed: %s", path.c_str(), ofVideoErrorText(written).c_str());
                return false;
            }
        }
    }

    // Encodes frame (null: the end of the movie) and writes what comes out.
    bool encode(AVFrame* input) {
        const int sent = avcodec_send_frame(codec, input);
        if (sent < 0) {
            ofLog(OF_ERROR, "ofVideoRecorder - encoding %s failed: %s", path.c_str(), ofVideoErrorText(sent).c_str());
            return false;
        }
        return writePackets();
    }
};

ofVideoRecorder::ofVideoRecorder() = default;

ofVideoRecorder::~ofVideoRecorder() {
    if (output) close();
}

bool ofVideoRecorder::open(std::string name, int width, int height, float fps) {
    if (output) close();
    ofVideoSystemStart();
    const std::string path = ofToDataPath(name);
    Recipe recipe;
    if (!recipeFor(path, recipe)) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: the name must end in .mp4, .mov, .mkv, .webm, .webp or .apng",
              path.c_str());
        return false;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: unusable size %d x %d", path.c_str(), width, height);
        return false;
    }
    if (!(fps > 0.0f) || fps > 1000.0f) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: unusable frame rate %f", path.c_str(), fps);
        return false;
    }
    // Only a new or regular file is written: a FIFO would block, a device or
    // a directory is no place for a movie.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: not a regular file", path.c_str());
        return false;
    }

    auto out = std::make_unique<Output>();
    out->path = path;
    out->width = width;
    out->height = height;
    const AVCodec* encoder = avcodec_find_encoder_by_name(recipe.encoder);
    const AVOutputFormat* muxer = av_guess_format(recipe.muxer, nullptr, nullptr);
    if (encoder == nullptr || muxer == nullptr) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: this FFmpeg has no %s encoder", path.c_str(), recipe.description);
        return false;
    }
    int result = avformat_alloc_output_context2(&out->format, muxer, nullptr, path.c_str());
    if (result < 0 || out->format == nullptr) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: %s", path.c_str(), ofVideoErrorText(result).c_str());
        return false;
    }
    out->codec = avcodec_alloc_context3(encoder);
    out->frame = av_frame_alloc();
    out->packet = av_packet_alloc();
    out->stream = avformat_new_stream(out->format, nullptr);
    if (out->codec == nullptr || out->frame == nullptr || out->packet == nullptr || out->stream == nullptr) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: out of memory", path.c_str());
        return false;
    }

    // H.264 in 4:2:0 needs even sides (and crops only by two): an odd
    // picture gets its last column or row repeated.
    const bool padded = std::strcmp(recipe.encoder, "libx264") == 0 && (width % 2 != 0 || height % 2 != 0);
    const AVRational rate = av_d2q(fps, 100000);
    out->codec->width = padded ? (width + 1) / 2 * 2 : width;
    out->codec->height = padded ? (height + 1) / 2 * 2 : height;
    out->codec->pix_fmt = recipe.pixelFormat;
    out->codec->time_base = av_inv_q(rate);
    out->codec->framerate = rate;
    out->codec->gop_size = std::max(1, static_cast<int>(std::lround(fps)));
    out->codec->color_range = AVCOL_RANGE_MPEG;
    out->codec->colorspace = AVCOL_SPC_BT470BG;
    out->codec->color_primaries = AVCOL_PRI_BT470BG;
    out->codec->color_trc = AVCOL_TRC_GAMMA22;
    if (out->format->oformat->flags & AVFMT_GLOBALHEADER) out->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    tuneEncoder(out->codec, recipe.encoder);
    result = avcodec_open2(out->codec, encoder, nullptr);
    if (result < 0) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: %s", path.c_str(), ofVideoErrorText(result).c_str());
        return false;
    }
    avcodec_parameters_from_context(out->stream->codecpar, out->codec);
    out->stream->time_base = out->codec->time_base;
    out->stream->avg_frame_rate = rate;

    out->frame->format = out->codec->pix_fmt;
    out->frame->width = out->codec->width;
    out->frame->height = out->codec->height;
    result = av_frame_get_buffer(out->frame, 0);
    if (result < 0) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't record %s: %s", path.c_str(), ofVideoErrorText(result).c_str());
        return false;
    }

    result = avio_open(&out->format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't create %s: %s", path.c_str(), ofVideoErrorText(result).c_str());
        return false;
    }
    AVDictionary* options = nullptr;
    if (std::strcmp(recipe.muxer, "mp4") == 0 || std::strcmp(recipe.muxer, "mov") == 0) {
        // The index goes to the front: a cut file still opens.
        av_dict_set(&options, "movflags", "+faststart", 0);
    }
    if (std::strcmp(recipe.muxer, "webp") == 0 || std::strcmp(recipe.muxer, "apng") == 0) {
        av_dict_set(&options, "loop", "0", 0);  // README viewers loop it for ever
        if (std::strcmp(recipe.muxer, "apng") == 0) av_dict_set(&options, "plays", "0", 0);
    }
    result = avformat_write_header(out->format, &options);
    av_dict_free(&options);
    if (result < 0) {
        ofLog(OF_ERROR, "ofVideoRecorder - can't write %s: %s", path.c_str(), ofVideoErrorText(result).c_str());
        return false;
    }
    out->headerWritten = true;
    output = std::move(out);
    ofVideoSystemAdd(this, [this] { close(); });
    return true;
}

bool ofVideoRecorder::addFrame(const unsigned char* rgbPixels) {
    if (!output) {
        ofLog(OF_ERROR, "ofVideoRecorder - addFrame: no movie is open");
        return false;
    }
    if (rgbPixels == nullptr) {
        ofLog(OF_ERROR, "ofVideoRecorder - addFrame: no pixels for %s", output->path.c_str());
        return false;
    }
    Output& out = *output;
    // The failure was said when it happened; what follows it would only
    // repeat it in FFmpeg's changing words.
    if (out.failed) return false;
    const int made = av_frame_make_writable(out.frame);
    if (made < 0) {
        ofLog(OF_ERROR, "ofVideoRecorder - addFrame: %s", ofVideoErrorText(made).c_str());
        return false;
    }
    if (!out.converter.convertToPlanes(rgbPixels, out.width, out.height, OF_PIXELS_RGB, out.frame->data,
                                       out.frame->linesize, out.width, out.height, out.frame->format)) {
        return false;
    }
    // The padding of an odd picture repeats its last column and row.
    uint8_t* luma = out.frame->data[0];
    const int stride = out.frame->linesize[0];
    if (out.frame->width > out.width) {
        for (int y = 0; y < out.height; ++y) luma[y * stride + out.width] = luma[y * stride + out.width - 1];
    }
    if (out.frame->height > out.height) {
        std::memcpy(luma + out.height * stride, luma + (out.height - 1) * stride, static_cast<size_t>(out.frame->width));
    }
    out.frame->pts = out.frames;
    if (!out.encode(out.frame)) {
        out.failed = true;
        return false;
    }
    ++out.frames;
    return true;
}

bool ofVideoRecorder::addFrame(const ofImage& image) {
    if (!output) {
        ofLog(OF_ERROR, "ofVideoRecorder - addFrame: no movie is open");
        return false;
    }
    if (output->failed) return false;
    ofImage& source = const_cast<ofImage&>(image);  // getPixels only reads
    const ofPixelFormat format = ofPixelFormatFromImageType(image.imageType);
    if (source.getPixels() == nullptr || format == OF_PIXELS_UNKNOWN || image.width != output->width ||
        image.height != output->height) {
        ofLog(OF_ERROR, "ofVideoRecorder - addFrame: the image is %d x %d of type %d, %s takes %d x %d", image.width,
              image.height, image.imageType, output->path.c_str(), output->width, output->height);
        return false;
    }
    if (format == OF_PIXELS_RGB) return addFrame(source.getPixels());
    std::vector<unsigned char> rgb(static_cast<size_t>(image.width) * image.height * 3);
    if (!output->converter.convert(source.getPixels(), image.width, image.height, format, rgb.data(), image.width,
                                   image.height, OF_PIXELS_RGB)) {
        return false;
    }
    return addFrame(rgb.data());
}

bool ofVideoRecorder::close() {
    if (!output) return false;
    ofVideoSystemRemove(this);
    std::unique_ptr<Output> out = std::move(output);
    // After a failure the file is only closed: the error line was written
    // then, and the end of the movie could not be written either.
    bool ok = !out->failed && out->encode(nullptr);
    if (ok) {
        const int trailer = av_write_trailer(out->format);
        if (trailer < 0) {
            ofLog(OF_ERROR, "ofVideoRecorder - finishing %s failed: %s", out->path.c_str(),
                  ofVideoErrorText(trailer).c_str());
            ok = false;
        }
    }
    const int closed = avio_closep(&out->format->pb);
    if (closed < 0 && ok) {
        ofLog(OF_ERROR, "ofVideoRecorder - finishing %s failed: %s", out->path.c_str(), ofVideoErrorText(closed).c_str());
        ok = false;
    }
    return ok;
}

bool ofVideoRecorder::isOpen() const { return output != nullptr; }

int ofVideoRecorder::getFrameCount() const { return output ? output->frames : 0; }
