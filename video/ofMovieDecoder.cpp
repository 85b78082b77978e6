// Opening, demuxing and decoding a movie's picture through FFmpeg: the
// stream and its decoder, the length and rate, frames numbered from their
// timestamps, frame-exact seeks and the conversion to RGB.
#include "video/ofMovieDecoder.h"

#include "video/ofVideoSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int maxSide = 16384;           // larger pictures are refused, as images are
constexpr double maxFrameRate = 1000.0;  // a rate above this is a broken header, not a movie
constexpr int forwardDecodeLimit = 90;   // frames decoded forward at most, without a keyframe between
constexpr int maxBadPackets = 256;       // packets the decoder may refuse in a row before the data count as ended
constexpr int maxScannedPackets = 1 << 20;  // packets counted when a file announces no length

// Counts the video packets of a file that announces no length, then goes
// back to the start.
int countPackets(AVFormatContext* format, int stream, AVPacket* packet) {
    int count = 0;
    for (int i = 0; i < maxScannedPackets && av_read_frame(format, packet) >= 0; ++i) {
        if (packet->stream_index == stream) ++count;
        av_packet_unref(packet);
    }
    av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    return count;
}

}  // namespace

// Opens the file at path into format, reads its streams and finds the best
// one of the type with a decoder for it: its index, or -1 with the reason
// (format, if opened, is the caller's to close).
int ofMovieOpenStream(const std::string& path, AVMediaType type, AVFormatContext*& format, const AVCodec*& decoder,
                      std::string& reason) {
    int result = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (result >= 0) result = avformat_find_stream_info(format, nullptr);
    if (result < 0) {
        reason = ofVideoErrorText(result);
        return -1;
    }
    const int stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) {
        const std::string what = type == AVMEDIA_TYPE_VIDEO ? "video" : "sound";
        reason = stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its " + what : "no " + what + " stream";
        return -1;
    }
    return stream;
}

// Gives the decoder the demuxer's next packet when it belongs to stream, or
// tells it that the data have ended (draining is then set). False once the
// decoder has refused more than maxBadPackets packets in a row.
bool ofMovieFeedDecoder(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, bool& draining,
                 int& badPackets) {
    if (av_read_frame(format, packet) < 0) {
        draining = true;
        avcodec_send_packet(codec, nullptr);
        return true;
    }
    bool accepted = true;
    if (packet->stream_index == stream) {
        const int sent = avcodec_send_packet(codec, packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            accepted = ++badPackets <= maxBadPackets;
        } else {
            badPackets = 0;
        }
    }
    av_packet_unref(packet);
    return accepted;
}

// A decoder for the stream's parameters, on one thread, opened (maxPixels,
// when given, caps the pictures it takes): null with the reason when it
// can't be.
AVCodecContext* ofMovieOpenDecoder(const AVCodec* decoder, const AVCodecParameters* parameters, std::string& reason,
                            int64_t maxPixels) {
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (codec == nullptr) {
        reason = "out of memory";
        return nullptr;
    }
    int result = avcodec_parameters_to_context(codec, parameters);
    if (maxPixels > 0) codec->max_pixels = maxPixels;
    codec->thread_count = 1;
    if (result >= 0) result = avcodec_open2(codec, decoder, nullptr);
    if (result < 0) {
        reason = ofVideoErrorText(result);
        avcodec_free_context(&codec);
    }
    return codec;
}

ofMovieDecoder::~ofMovieDecoder() {
    av_frame_free(&scratch);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
}

// The index of a decoded frame from its timestamp; the next index when it has none.
int ofMovieDecoder::indexOf(const AVFrame* frame) const {
    const int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return decodedIndex + 1;
    const double seconds = static_cast<double>(pts - firstPts) * ofMovieSeconds(timeBase);
    const double index = std::floor(seconds * frameRate + 0.5);
    if (index < 0) return 0;
    return index > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(index);
}

// Decodes the next frame into decoded; false when the data have ended
// (or failed for good), decoded then still holding the last good frame.
bool ofMovieDecoder::decodeNext() {
    int badPackets = 0;
    while (!dataEnded) {
        const int received = avcodec_receive_frame(codec, scratch);
        if (received == 0) {
            if (scratch->width <= 0 || scratch->height <= 0 || scratch->width > maxSide || scratch->height > maxSide) {
                av_frame_unref(scratch);
                continue;
            }
            const int index = indexOf(scratch);
            av_frame_unref(decoded);
            av_frame_move_ref(decoded, scratch);
            decodedIndex = index;
            return true;
        }
        if (received != AVERROR(EAGAIN)) {
            dataEnded = true;
            break;
        }
        if (draining) {
            dataEnded = true;
            break;
        }
        if (!ofMovieFeedDecoder(format, codec, packet, stream, draining, badPackets)) dataEnded = true;
    }
    return false;
}

// Moves the demuxer to the keyframe at or before frame n (to the start
// of the file when from the start) and empties the decoder.
void ofMovieDecoder::seekBefore(int n, bool fromStart) {
    const int64_t target = ptsOf(n);
    if (av_seek_frame(format, stream, fromStart ? (format->streams[stream]->start_time != AV_NOPTS_VALUE
                                                         ? format->streams[stream]->start_time
                                                         : 0)
                                                : target,
                      AVSEEK_FLAG_BACKWARD) < 0) {
        av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(codec);
    decodedIndex = -1;
    draining = false;
    dataEnded = false;
}

// Timestamp of frame n in the stream's time base.
int64_t ofMovieDecoder::ptsOf(int n) const {
    return firstPts + static_cast<int64_t>(std::llround(n / frameRate / ofMovieSeconds(timeBase)));
}

// Whether the file's index shows a keyframe after the decoded frame and
// at or before frame n: then a seek decodes less than going on would.
bool ofMovieDecoder::keyframeBetween(int n) const {
    AVStream* st = format->streams[stream];
    const int entry = av_index_search_timestamp(st, ptsOf(n), AVSEEK_FLAG_BACKWARD);
    if (entry < 0) return false;
    const AVIndexEntry* keyframe = avformat_index_get_entry(st, entry);
    return keyframe != nullptr && keyframe->timestamp > ptsOf(decodedIndex);
}

// Brings frame n (or the last frame there is, before it) into decoded.
void ofMovieDecoder::decodeTo(int n) {
    if (decodedIndex == n) return;
    const bool forward = decodedIndex >= 0 && n > decodedIndex &&
                         (n - decodedIndex <= 2 || (n - decodedIndex <= forwardDecodeLimit && !keyframeBetween(n)));
    if (!forward) {
        seekBefore(n, false);
        // Landing past the frame (odd timestamps) means starting from the top.
        if (!decodeNext() || decodedIndex > n) {
            seekBefore(n, true);
            if (!decodeNext()) return;
        }
    }
    while (decodedIndex < n) {
        if (!decodeNext()) {
            // The data ended before frame n: the movie is shorter than it said.
            if (decodedIndex >= 0 && decodedIndex + 1 < totalFrames) totalFrames = decodedIndex + 1;
            return;
        }
    }
}

// Converts the decoded frame into the RGB pixels; false when it can't be.
bool ofMovieDecoder::convertDecoded() {
    if (decoded->data[0] == nullptr) return false;
    if (!converter.convertPlanes(decoded->data, decoded->linesize, decoded->width, decoded->height, decoded->format,
                                 pixels.data(), width, height, OF_PIXELS_RGB)) {
        return false;
    }
    // A frame stamped past the end (a gap in a damaged file's timestamps)
    // counts as the last frame, so the frame shown stays in the movie.
    shownIndex = std::min(decodedIndex, totalFrames - 1);
    return true;
}

// Opens the movie at path and decodes its first frame; on failure null
// and the reason for the warning line.
std::unique_ptr<ofMovieDecoder> ofMovieDecoder::open(const std::string& path, std::string& reason) {
    // Only a regular file, directly or through links: a FIFO would block the
    // open, a device or a directory is no movie.
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    if (!exists || !S_ISREG(info.st_mode)) {
        reason = exists ? "not a regular file" : "no such file";
        return nullptr;
    }
    auto movie = std::make_unique<ofMovieDecoder>();
    movie->path = path;
    const AVCodec* decoder = nullptr;
    movie->stream = ofMovieOpenStream(path, AVMEDIA_TYPE_VIDEO, movie->format, decoder, reason);
    if (movie->stream < 0) return nullptr;
    AVStream* stream = movie->format->streams[movie->stream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > maxSide || parameters->height > maxSide) {
        reason = "unusable picture size " + std::to_string(parameters->width) + " x " + std::to_string(parameters->height);
        return nullptr;
    }
    // The average rate, unless it is FFmpeg's guess from rounded timestamps
    // (an MKV that stores no rate: 1000/33 for 30 fps); the base rate it
    // derives from the timestamps is then the exact one.
    const double average = ofMovieSeconds(stream->avg_frame_rate);
    const double base = ofMovieSeconds(stream->r_frame_rate);
    double rate = average > 0.0 ? average : base;
    if (average > 0.0 && base > 0.0 && std::fabs(average - base) < 0.02 * base) rate = base;
    if (!(rate > 0.0) || rate > maxFrameRate || !std::isfinite(rate)) {
        reason = "no usable frame rate";
        return nullptr;
    }
    movie->frameRate = rate;
    movie->timeBase = stream->time_base;
    if (movie->timeBase.num <= 0 || movie->timeBase.den <= 0) {
        reason = "no usable time base";
        return nullptr;
    }
    movie->width = parameters->width;
    movie->height = parameters->height;

    movie->codec = ofMovieOpenDecoder(decoder, parameters, reason, static_cast<int64_t>(maxSide) * maxSide);
    if (movie->codec == nullptr) return nullptr;
    movie->packet = av_packet_alloc();
    movie->scratch = av_frame_alloc();
    movie->decoded = av_frame_alloc();
    if (movie->packet == nullptr || movie->scratch == nullptr || movie->decoded == nullptr) {
        reason = "out of memory";
        return nullptr;
    }

    // Length: the stream's own, else the file's; the count the file stores,
    // else the estimate from length and rate, else the packets counted.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        movie->duration = static_cast<double>(stream->duration) * ofMovieSeconds(stream->time_base);
    } else if (movie->format->duration != AV_NOPTS_VALUE && movie->format->duration > 0) {
        movie->duration = static_cast<double>(movie->format->duration) / AV_TIME_BASE;
    }
    if (stream->nb_frames > 0 && stream->nb_frames < INT_MAX / 2) {
        movie->totalFrames = static_cast<int>(stream->nb_frames);
    } else if (movie->duration > 0.0 && movie->duration * rate < INT_MAX / 2) {
        movie->totalFrames = static_cast<int>(std::llround(movie->duration * rate));
    } else {
        movie->totalFrames = countPackets(movie->format, movie->stream, movie->packet);
    }
    if (movie->totalFrames < 1) movie->totalFrames = 1;
    if (!(movie->duration > 0.0)) movie->duration = movie->totalFrames / rate;

    // Frame 0 is the first frame the decoder gives; its timestamp is the origin.
    movie->firstPts = 0;
    movie->decodedIndex = -1;
    if (!movie->decodeNext()) {
        reason = "no frame could be decoded";
        return nullptr;
    }
    const int64_t pts = movie->decoded->best_effort_timestamp;
    movie->firstPts = pts != AV_NOPTS_VALUE ? pts : 0;
    movie->decodedIndex = 0;
    movie->pixels.assign(static_cast<size_t>(movie->width) * movie->height * 3, 0);
    if (!movie->convertDecoded()) {
        reason = "its frames can't be converted to RGB";
        return nullptr;
    }
    return movie;
}
