// Opening, demuxing and decoding a movie's picture through FFmpeg: the
// stream and its decoder, the length and rate, frames numbered from their
// timestamps, frame-exact seeks, the conversion to RGB and the thread that
// decodes ahead.
#include "video/ofMovieDecoder.h"

#include "video/ofVideoSystem.h"

extern "C" {
#include <libavutil/display.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int maxSide = 16384;           // larger pictures are refused, as images are
constexpr double maxFrameRate = 1000.0;  // a rate above this is a broken header, not a movie
constexpr int forwardDecodeLimit = 90;   // frames decoded forward at most, without a keyframe between
constexpr int maxBadPackets = 256;       // packets the decoder may refuse in a row before the data count as ended
constexpr int maxScannedPackets = 1 << 22;  // frames numbered at most (38 hours at 30 fps)
constexpr double rateTolerance = 0.02;   // a stated rate this close to the timestamps' own is taken
constexpr size_t framesAhead = 3;        // frames the thread keeps decoded ahead of the one shown

// a - b and a + b, or the fallback where a damaged file's timestamps would
// overflow.
int64_t minus(int64_t a, int64_t b, int64_t fallback) {
    int64_t result;
    return __builtin_sub_overflow(a, b, &result) ? fallback : result;
}
int64_t plus(int64_t a, int64_t b, int64_t fallback) {
    int64_t result;
    return __builtin_add_overflow(a, b, &result) ? fallback : result;
}

// The orientation a stream's display matrix asks for, in quarter turns and
// flips; a turn by another angle is shown upright.
ofMovieOrientation orientationOf(const AVStream* stream) {
    ofMovieOrientation o;
    const int32_t* matrix =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix == nullptr) return o;
    const double angle = av_display_rotation_get(matrix);
    if (!std::isfinite(angle)) return o;
    double theta = -std::round(angle);
    theta -= 360.0 * std::floor(theta / 360.0 + 0.9 / 360.0);
    if (std::fabs(theta - 90.0) < 1.0) {
        o.transpose = true;
        o.flipX = matrix[3] <= 0;
    } else if (std::fabs(theta - 180.0) < 1.0) {
        o.flipX = matrix[0] < 0;
        o.flipY = matrix[4] < 0;
    } else if (std::fabs(theta - 270.0) < 1.0) {
        o.transpose = true;
        o.flipX = matrix[3] < 0;
        o.flipY = true;
    } else if (std::fabs(theta) < 1.0) {
        o.flipY = matrix[4] < 0;
    }
    return o;
}

// The frame rate: the stated average or base rate nearest to what the
// timestamps measure over the whole movie, when one is close (a file that
// stores millisecond timestamps measures 29.99 for 30000/1001); else the
// measured rate itself, unless one long gap in the timestamps (a damaged
// file) makes it a tenth of the typical rate between frames: then the
// stated rate nearest that, or that. With fewer than two frames, the
// stated rate.
double chooseRate(const AVStream* stream, const std::vector<int64_t>& times) {
    const double average = ofMovieSeconds(stream->avg_frame_rate);
    const double base = ofMovieSeconds(stream->r_frame_rate);
    const double unit = ofMovieSeconds(stream->time_base);
    const double span =
        times.size() >= 2 ? (static_cast<double>(times.back()) - static_cast<double>(times.front())) * unit : 0.0;
    if (!(span > 0.0)) return average > 0.0 && average <= maxFrameRate ? average : base;
    auto nearestStated = [&](double measured, double tolerance) {
        double rate = 0.0;
        double nearest = tolerance;
        for (double stated : {average, base}) {
            const double off = std::fabs(stated - measured) / measured;
            if (stated > 0.0 && off < nearest) {
                nearest = off;
                rate = stated;
            }
        }
        return rate;
    };
    const double measured = static_cast<double>(times.size() - 1) / span;
    const double stated = nearestStated(measured, rateTolerance);
    if (stated > 0.0) return stated;
    std::vector<double> steps;
    steps.reserve(times.size() - 1);
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] > times[i - 1]) steps.push_back(static_cast<double>(times[i]) - static_cast<double>(times[i - 1]));
    }
    if (steps.empty()) return measured;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const double typical = 1.0 / (steps[steps.size() / 2] * unit);
    if (measured >= 0.1 * typical) return measured;
    const double near = nearestStated(typical, 0.05);
    return near > 0.0 ? near : typical;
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
    endAhead();
    av_frame_free(&scratch);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
}

// The index of a decoded frame from its timestamp: its place among the
// frames' timestamps (the nearest one where it matches none, the next of
// several that share it); the next index when it has none.
int ofMovieDecoder::indexOf(const AVFrame* frame) const {
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE || frameTimes.empty()) return decodedIndex + 1;
    const int64_t pts = minus(frame->best_effort_timestamp, timeShift, frame->best_effort_timestamp);
    const auto begin = frameTimes.begin();
    const auto at = std::lower_bound(begin, frameTimes.end(), pts);
    const int low = static_cast<int>(at - begin);
    if (at != frameTimes.end() && *at == pts) {
        const int high = static_cast<int>(std::upper_bound(at, frameTimes.end(), pts) - begin);
        return decodedIndex + 1 >= low && decodedIndex + 1 < high ? decodedIndex + 1 : low;
    }
    if (low == 0) return 0;
    if (low == static_cast<int>(frameTimes.size())) return low - 1;
    const double before = static_cast<double>(pts) - static_cast<double>(frameTimes[low - 1]);
    const double after = static_cast<double>(frameTimes[low]) - static_cast<double>(pts);
    return before <= after ? low - 1 : low;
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
// of the file when from the start) and empties the decoder. A file that
// can be sent nowhere is opened again from its start.
void ofMovieDecoder::seekBefore(int n, bool fromStart) {
    AVStream* st = format->streams[stream];
    const int64_t target = fromStart ? (st->start_time != AV_NOPTS_VALUE ? std::min(st->start_time, ptsOf(0)) : 0)
                                     : ptsOf(n);
    if (av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0) {
        restart();
        return;
    }
    avcodec_flush_buffers(codec);
    decodedIndex = -1;
    draining = false;
    dataEnded = false;
}

// Opens the file again at its start and empties the decoder.
void ofMovieDecoder::restart() {
    reopen();
    avcodec_flush_buffers(codec);
    decodedIndex = -1;
    draining = false;
    dataEnded = false;
}

// Opens the file again, positioned at its start, the decoder kept.
void ofMovieDecoder::reopen() {
    AVFormatContext* fresh = nullptr;
    if (avformat_open_input(&fresh, path.c_str(), nullptr, nullptr) < 0) return;
    if (avformat_find_stream_info(fresh, nullptr) < 0 || static_cast<int>(fresh->nb_streams) <= stream ||
        fresh->streams[stream]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
        avformat_close_input(&fresh);
        return;
    }
    avformat_close_input(&format);
    format = fresh;
    onlyThePicture();
}

// Has the demuxer skip every stream but the picture's.
void ofMovieDecoder::onlyThePicture() {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    }
}

// Reads every packet of the picture from the start: the timestamps of the
// frames it holds, in order of presentation. Packets the decoder makes no
// frame of (empty ones, those an edit list drops) are left out.
void ofMovieDecoder::scanFrames() {
    frameTimes.clear();
    guessedTimes = false;
    // A packet without a presentation time (MPEG program streams give one
    // to some only) shows as far after its decoding time as the last one
    // that had both, as the decoder's own guess has it.
    int64_t delay = 0;
    while (static_cast<int>(frameTimes.size()) < maxScannedPackets && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && packet->size > 0 && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            int64_t ts = packet->pts;
            if (ts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE) delay = minus(packet->pts, packet->dts, 0);
            if (ts == AV_NOPTS_VALUE) guessedTimes = true;
            if (ts == AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE) ts = plus(packet->dts, delay, packet->dts);
            if (ts == AV_NOPTS_VALUE) ts = frameTimes.empty() ? 0 : plus(frameTimes.back(), 1, frameTimes.back());
            frameTimes.push_back(ts);
        }
        av_packet_unref(packet);
    }
    std::sort(frameTimes.begin(), frameTimes.end());
}

// Timestamp of frame n in the stream's time base.
int64_t ofMovieDecoder::ptsOf(int n) const {
    if (frameTimes.empty()) return 0;
    return frameTimes[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(frameTimes.size()) - 1))];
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
        // Landing past the frame (odd timestamps) means starting from the
        // top; a demuxer that can't find its own start opens the file again.
        if (!decodeNext() || decodedIndex > n) {
            seekBefore(n, true);
            if (!decodeNext() || decodedIndex > n) {
                restart();
                if (!decodeNext()) return;
            }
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

// Converts the decoded frame, turned as the display matrix asks, into out
// (sized already); false when it can't be.
bool ofMovieDecoder::convertInto(std::vector<unsigned char>& out) {
    if (decoded->data[0] == nullptr) return false;
    const bool turned = orientation.transpose || orientation.flipX || orientation.flipY;
    const int codedWidth = orientation.transpose ? height : width;
    const int codedHeight = orientation.transpose ? width : height;
    unsigned char* target = turned ? upright.data() : out.data();
    if (!converter.convertPlanes(decoded->data, decoded->linesize, decoded->width, decoded->height, decoded->format,
                                 target, codedWidth, codedHeight, OF_PIXELS_RGB, decoded->colorspace,
                                 decoded->color_range)) {
        return false;
    }
    if (turned) {
        for (int y = 0; y < height; ++y) {
            const int v = orientation.flipY ? height - 1 - y : y;
            for (int x = 0; x < width; ++x) {
                const int u = orientation.flipX ? width - 1 - x : x;
                const int column = orientation.transpose ? v : u;
                const int row = orientation.transpose ? u : v;
                const unsigned char* from = &upright[(static_cast<size_t>(row) * codedWidth + column) * 3];
                unsigned char* to = &out[(static_cast<size_t>(y) * width + x) * 3];
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
    }
    return true;
}

// Copies RGB pixels into BGRA ones, alpha opaque.
void ofMovieRgbToBgra(const unsigned char* rgb, unsigned char* bgra, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        bgra[i * 4] = rgb[i * 3 + 2];
        bgra[i * 4 + 1] = rgb[i * 3 + 1];
        bgra[i * 4 + 2] = rgb[i * 3];
        bgra[i * 4 + 3] = 255;
    }
}

// Brings bgra up to the frame in pixels.
void ofMovieDecoder::refreshBgra() {
    if (bgraCurrent) return;
    const size_t count = static_cast<size_t>(width) * height;
    bgra.resize(count * 4);
    ofMovieRgbToBgra(pixels.data(), bgra.data(), count);
    bgraCurrent = true;
}

// Converts the decoded frame into the RGB pixels; false when it can't be.
bool ofMovieDecoder::convertDecoded() {
    if (!convertInto(pixels)) return false;
    bgraCurrent = false;
    // A frame stamped past the end counts as the last frame, so the frame
    // shown stays in the movie.
    shownIndex = std::min(decodedIndex, totalFrames - 1);
    return true;
}

// The thread's loop: waits for room in the queue (or the end), then
// decodes and converts the next frame without the lock and queues it; a
// frame that can't be had marks the data exhausted until the next drop.
void ofMovieDecoder::runAhead() {
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
        wake.wait(guard, [this] { return aheadEnds || (aheadRuns && !aheadExhausted && ready.size() < framesAhead); });
        if (aheadEnds) return;
        aheadBusy = true;
        const bool wrap = aheadWraps;
        const bool withBgra = aheadBgra;
        ofMovieFrame frame;
        if (!spare.empty()) {
            frame.pixels = std::move(spare.back());
            spare.pop_back();
        }
        if (withBgra && !spareBgra.empty()) {
            frame.bgra = std::move(spareBgra.back());
            spareBgra.pop_back();
        }
        guard.unlock();

        // The decoder is this thread's until aheadBusy is cleared.
        bool got = decodeNext();
        if (!got && wrap && decodedIndex >= totalFrames - 1) {
            // The end of a looping movie: on from its first frame.
            seekBefore(0, true);
            got = decodeNext() && decodedIndex == 0;
        }
        if (got) {
            const size_t count = static_cast<size_t>(width) * height;
            frame.pixels.resize(count * 3);
            got = convertInto(frame.pixels);
            frame.index = std::min(decodedIndex, totalFrames - 1);
            if (got && withBgra) {
                frame.bgra.resize(count * 4);
                ofMovieRgbToBgra(frame.pixels.data(), frame.bgra.data(), count);
            }
        }

        guard.lock();
        aheadBusy = false;
        if (got) {
            ready.push_back(std::move(frame));
            ++decodedAhead;
        } else {
            // What happens at the end is worked out by whoever decodes next.
            aheadExhausted = true;
            if (!frame.pixels.empty()) spare.push_back(std::move(frame.pixels));
            if (!frame.bgra.empty()) spareBgra.push_back(std::move(frame.bgra));
        }
        handedBack.notify_all();
    }
}

// Lets the thread decode ahead from the decoded frame (starting it the
// first time), wrapping to frame 0 after the last when wrap is set, and
// making each frame's BGRA too when withBgra is set.
void ofMovieDecoder::startAhead(bool wrap, bool withBgra) {
    {
        std::lock_guard<std::mutex> guard(lock);
        aheadRuns = true;
        aheadWraps = wrap;
        aheadBgra = withBgra;
        aheadEnds = false;
    }
    if (!worker.joinable()) worker = std::thread([this] { runAhead(); });
    wake.notify_all();
}

// Asks the thread to stop after the frame in hand, without waiting.
void ofMovieDecoder::pauseAhead() {
    std::lock_guard<std::mutex> guard(lock);
    aheadRuns = false;
}

// Stops the thread and waits until it has handed the decoder back.
void ofMovieDecoder::holdAhead() {
    std::unique_lock<std::mutex> guard(lock);
    aheadRuns = false;
    handedBack.wait(guard, [this] { return !aheadBusy; });
}

// Frame n from the queue into pixels, the frames queued before it dropped:
// true when it was there.
bool ofMovieDecoder::takeAhead(int n) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = ready.begin();
    while (found != ready.end() && found->index != n) ++found;
    if (found == ready.end()) return false;
    for (auto it = ready.begin(); it != found; ++it) {
        spare.push_back(std::move(it->pixels));
        if (!it->bgra.empty()) spareBgra.push_back(std::move(it->bgra));
    }
    // The old picture's buffers go back to the pool; their memory stays.
    spare.push_back(std::move(pixels));
    pixels = std::move(found->pixels);
    if (!found->bgra.empty()) {
        if (!bgra.empty()) spareBgra.push_back(std::move(bgra));
        bgra = std::move(found->bgra);
        bgraCurrent = true;
    } else {
        bgraCurrent = false;
    }
    shownIndex = found->index;
    ready.erase(ready.begin(), found + 1);
    wake.notify_all();
    return true;
}

// Empties the queue (the caller owns the decoder: holdAhead first).
void ofMovieDecoder::dropAhead() {
    std::lock_guard<std::mutex> guard(lock);
    for (ofMovieFrame& frame : ready) {
        spare.push_back(std::move(frame.pixels));
        if (!frame.bgra.empty()) spareBgra.push_back(std::move(frame.bgra));
    }
    ready.clear();
    aheadExhausted = false;
}

// Ends the thread and waits for it; the queue is emptied.
void ofMovieDecoder::endAhead() {
    if (worker.joinable()) {
        {
            std::lock_guard<std::mutex> guard(lock);
            aheadEnds = true;
        }
        wake.notify_all();
        worker.join();
    }
    std::lock_guard<std::mutex> guard(lock);
    ready.clear();
    spare.clear();
    spareBgra.clear();
    aheadRuns = false;
    aheadEnds = false;
    aheadExhausted = false;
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
    movie->timeBase = stream->time_base;
    if (movie->timeBase.num <= 0 || movie->timeBase.den <= 0) {
        reason = "no usable time base";
        return nullptr;
    }
    movie->orientation = orientationOf(stream);
    movie->width = movie->orientation.transpose ? parameters->height : parameters->width;
    movie->height = movie->orientation.transpose ? parameters->width : parameters->height;

    movie->codec = ofMovieOpenDecoder(decoder, parameters, reason, static_cast<int64_t>(maxSide) * maxSide);
    if (movie->codec == nullptr) return nullptr;
    movie->packet = av_packet_alloc();
    movie->scratch = av_frame_alloc();
    movie->decoded = av_frame_alloc();
    if (movie->packet == nullptr || movie->scratch == nullptr || movie->decoded == nullptr) {
        reason = "out of memory";
        return nullptr;
    }

    // The frames are numbered by a scan of the whole stream: headers miss
    // frames, count ones that decode to nothing or estimate from a length,
    // and millisecond timestamps say little of the rate.
    movie->onlyThePicture();
    movie->scanFrames();
    if (movie->frameTimes.empty()) {
        reason = "no frame could be decoded";
        return nullptr;
    }
    const double rate = chooseRate(stream, movie->frameTimes);
    if (!(rate > 0.0) || rate > maxFrameRate || !std::isfinite(rate)) {
        reason = "no usable frame rate";
        return nullptr;
    }
    movie->frameRate = rate;
    movie->totalFrames = static_cast<int>(movie->frameTimes.size());

    // Frame 0 is the first frame the decoder gives: frames it drops at the
    // start (a stream cut before its first keyframe) are not counted.
    movie->seekBefore(0, true);
    if (!movie->decodeNext() || movie->decodedIndex > 0) {
        movie->restart();
        if (!movie->decodeNext()) {
            reason = "no frame could be decoded";
            return nullptr;
        }
    }
    if (movie->decodedIndex > 0) {
        if (movie->guessedTimes) {
            // Timestamps the decoder guesses from decoding times come late
            // by as many frames as it holds back: its first frame is frame 0.
            movie->timeShift = minus(movie->decoded->best_effort_timestamp, movie->frameTimes.front(), 0);
        } else {
            movie->frameTimes.erase(movie->frameTimes.begin(), movie->frameTimes.begin() + movie->decodedIndex);
            movie->totalFrames = static_cast<int>(movie->frameTimes.size());
        }
        movie->decodedIndex = 0;
    }
    movie->firstPts = movie->frameTimes.front();
    movie->duration = movie->totalFrames / movie->frameRate;
    movie->pixels.assign(static_cast<size_t>(movie->width) * movie->height * 3, 0);
    if (movie->orientation.transpose || movie->orientation.flipX || movie->orientation.flipY) {
        movie->upright.assign(movie->pixels.size(), 0);
    }
    if (!movie->convertDecoded()) {
        reason = "its frames can't be converted to RGB";
        return nullptr;
    }
    return movie;
}
