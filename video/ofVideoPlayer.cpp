// The movie player: demuxing and decoding through FFmpeg on the calling
// thread, frames numbered from their timestamps, frame-exact seeks, the
// movie's clock with speed and loop states, RGB pixels and a texture, and
// the sound queued into a sound track whose clock then leads the picture.
#include "video/ofVideoPlayer.h"

#include "sound/ofSoundTrack.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"
#include "video/ofPixelFormat.h"
#include "video/ofVideoSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int maxSide = 16384;           // larger pictures are refused, as images are
constexpr double maxFrameRate = 1000.0;  // a rate above this is a broken header, not a movie
constexpr int forwardDecodeLimit = 90;   // frames decoded forward at most, without a keyframe between
constexpr int maxBadPackets = 256;       // packets the decoder may refuse in a row before the data count as ended
constexpr int maxScannedPackets = 1 << 20;  // packets counted when a file announces no length
constexpr int minSoundRate = 1000;       // sound rates a track plays
constexpr int maxSoundRate = 384000;
constexpr int maxSoundChannels = 8;      // wider sound is folded to stereo
constexpr double soundAhead = 0.5;       // seconds of playing kept queued ahead of the clock
constexpr double maxSoundQueued = 10.0;  // seconds of sound queued at most, whatever the speed
constexpr int minSoundQueued = 2048;     // sound frames queued at least, however slow the speed

double toDouble(AVRational r) { return r.den != 0 ? static_cast<double>(r.num) / r.den : 0.0; }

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

// Opens the file at path into format, reads its streams and finds the best
// one of the type with a decoder for it: its index, or -1 with the reason
// (format, if opened, is the caller's to close).
int openBestStream(const std::string& path, AVMediaType type, AVFormatContext*& format, const AVCodec*& decoder,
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
bool feedDecoder(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, bool& draining,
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
AVCodecContext* openDecoder(const AVCodec* decoder, const AVCodecParameters* parameters, std::string& reason,
                            int64_t maxPixels = 0) {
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

}  // namespace

// Everything FFmpeg holds for one open movie, and where decoding stands.
struct ofVideoPlayer::Movie {
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* scratch = nullptr;   // the decoder's output before it is known to be good
    AVFrame* decoded = nullptr;   // the last good frame out of the decoder
    int stream = -1;
    AVRational timeBase{1, 1};
    int64_t firstPts = 0;         // timestamp of frame 0
    double frameRate = 0.0;
    double duration = 0.0;
    int totalFrames = 0;
    int width = 0;
    int height = 0;

    int decodedIndex = -1;        // index of the frame in decoded; -1 after a seek
    bool draining = false;        // the demuxer has ended; the decoder gives what it holds
    bool dataEnded = false;       // nothing more comes out of the decoder
    int shownIndex = -1;          // index of the frame in pixels
    std::vector<unsigned char> pixels;
    ofPixelConverter converter;

    static std::unique_ptr<Movie> open(const std::string& path, std::string& reason);

    ~Movie() {
        av_frame_free(&scratch);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The index of a decoded frame from its timestamp; the next index when it has none.
    int indexOf(const AVFrame* frame) const {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return decodedIndex + 1;
        const double seconds = static_cast<double>(pts - firstPts) * toDouble(timeBase);
        const double index = std::floor(seconds * frameRate + 0.5);
        if (index < 0) return 0;
        return index > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(index);
    }

    // Decodes the next frame into decoded; false when the data have ended
    // (or failed for good), decoded then still holding the last good frame.
    bool decodeNext() {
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
            if (!feedDecoder(format, codec, packet, stream, draining, badPackets)) dataEnded = true;
        }
        return false;
    }

    // Moves the demuxer to the keyframe at or before frame n (to the start
    // of the file when from the start) and empties the decoder.
    void seekBefore(int n, bool fromStart) {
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
    int64_t ptsOf(int n) const {
        return firstPts + static_cast<int64_t>(std::llround(n / frameRate / toDouble(timeBase)));
    }

    // Whether the file's index shows a keyframe after the decoded frame and
    // at or before frame n: then a seek decodes less than going on would.
    bool keyframeBetween(int n) const {
        AVStream* st = format->streams[stream];
        const int entry = av_index_search_timestamp(st, ptsOf(n), AVSEEK_FLAG_BACKWARD);
        if (entry < 0) return false;
        const AVIndexEntry* keyframe = avformat_index_get_entry(st, entry);
        return keyframe != nullptr && keyframe->timestamp > ptsOf(decodedIndex);
    }

    // Brings frame n (or the last frame there is, before it) into decoded.
    void decodeTo(int n) {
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
    bool convertDecoded() {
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
};

// The movie's sound: a second demuxer on the same file that reads only the
// sound stream (so seeking and decoding the picture stay as they are), its
// decoder, the conversion to interleaved float and the track it plays on.
// Samples are queued by movie time: sample x of the track plays at movie
// time x / rate, so the track's clock is the movie's clock. One pass through
// the file lasts exactly as long as the picture: sound past the picture's
// end is cut, a sound that ends early (or fails to decode) goes on as
// silence, and a looping movie's passes follow each other without a gap.
struct ofVideoPlayer::Sound {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    double origin = 0.0;          // seconds of the stream's clock at which the picture's frame 0 shows
    int channels = 0;             // channels of the track (wider sound is folded to stereo)
    int rate = 0;                 // frames per second of the sound and of the track
    ofSoundTrack track;

    // Where queuing stands. Positions are counted in sound frames (one
    // sample per channel) of movie time: position x plays at x / rate.
    double passLength = 0.0;      // seconds of one pass (the picture's length)
    double passStartTime = 0.0;   // movie time at which the current pass began
    int pass = 0;                 // passes wrapped since then
    int64_t passStart = 0;        // position at which the current pass began
    int64_t passEnd = 0;          // position at which it ends
    int64_t next = 0;             // position of the next sound frame to queue
    bool wrap = false;            // at the pass's end, go on from the file's start
    bool finished = true;         // nothing more to queue until the next seek
    bool clocking = false;        // the track's clock is the movie's clock
    double heard = 0.0;           // the track's clock when last read
    int leg = -1;                 // palindrome: the forward leg last given sound

    // Where decoding stands.
    bool draining = false;        // the demuxer has ended; the decoder gives what it holds
    bool dataEnded = false;       // nothing more comes out of the decoder this pass
    bool fresh = true;            // the next decoded frame is the first after a seek
    bool fromStart = true;        // the demuxer was sent to the file's start
    std::vector<float> held;      // decoded samples not yet queued, interleaved
    int64_t heldStart = 0;        // position of held's first sound frame
    int64_t lastEnd = 0;          // position just after the last decoded sound frame
    std::vector<float> silence;   // zeros for gaps and for sound that ended early
    AVChannelLayout inLayout{};   // what the resampler was set up for
    int inFormat = -1;

    static std::unique_ptr<Sound> open(const std::string& path, AVFormatContext* probe, double origin,
                                       std::string& reason);

    ~Sound() {
        track.close();
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    int64_t toFrames(double seconds) const { return std::llround(seconds * rate); }

    // Sends the demuxer to the packet at or before second t of the file
    // (its first packet when there is none before) and empties the decoder.
    void seekFile(double t) {
        AVStream* st = format->streams[stream];
        const int64_t first = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        const int64_t target = std::max(first, static_cast<int64_t>(std::floor((t + origin) / toDouble(timeBase))));
        fromStart = target <= first;
        if (avformat_seek_file(format, stream, INT64_MIN, target, target, 0) < 0) {
            fromStart = true;
            if (avformat_seek_file(format, stream, INT64_MIN, first, first, 0) < 0) {
                av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
            }
        }
        avcodec_flush_buffers(codec);
        draining = false;
        dataEnded = false;
        fresh = true;
        held.clear();
    }

    // Sets the queue to start at movie time t in a pass that began at
    // passTime and lasts length seconds (then wrapping to the file's start,
    // or ending), dropping what the track held.
    void start(double t, double passTime, double length, bool wrapAround) {
        passLength = length;
        passStartTime = passTime;
        pass = 0;
        wrap = wrapAround;
        passStart = toFrames(passTime);
        passEnd = toFrames(passTime + length);
        next = std::max(toFrames(t), passStart);
        finished = next >= passEnd;
        clocking = !finished;
        heard = static_cast<double>(next) / rate;
        track.flush(heard);
        if (!finished) seekFile(static_cast<double>(next - passStart) / rate);
    }

    // Drops what the track held and queues nothing: silence from movie time t.
    void silent(double t) {
        finished = true;
        clocking = false;
        track.flush(t);
    }

    // Decodes the next frame of sound into frame; false when the sound has
    // ended or failed for good.
    bool decodeNext() {
        int badPackets = 0;
        while (true) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) return true;
            if (received != AVERROR(EAGAIN) || draining) return false;
            if (!feedDecoder(format, codec, packet, stream, draining, badPackets)) return false;
        }
    }

    // Converts frame into held as interleaved float; false for a frame that
    // can't be (another rate, a layout the resampler refuses).
    bool convertFrame() {
        if (frame->sample_rate != rate || frame->nb_samples <= 0 || frame->ch_layout.nb_channels < 1) return false;
        if (resampler == nullptr || frame->format != inFormat || av_channel_layout_compare(&frame->ch_layout, &inLayout) != 0) {
            swr_free(&resampler);
            av_channel_layout_uninit(&inLayout);
            inFormat = -1;
            AVChannelLayout outLayout{};
            if (frame->ch_layout.nb_channels == channels) {
                av_channel_layout_copy(&outLayout, &frame->ch_layout);
            } else {
                av_channel_layout_default(&outLayout, channels);
            }
            const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, rate, &frame->ch_layout,
                                                 static_cast<AVSampleFormat>(frame->format), rate, 0, nullptr);
            av_channel_layout_uninit(&outLayout);
            if (made < 0 || swr_init(resampler) < 0) {
                swr_free(&resampler);
                return false;
            }
            av_channel_layout_copy(&inLayout, &frame->ch_layout);
            inFormat = frame->format;
        }
        held.resize(static_cast<size_t>(frame->nb_samples) * channels);
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(held.data())};
        const int converted = swr_convert(resampler, out, frame->nb_samples,
                                          const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted <= 0) {
            held.clear();
            return false;
        }
        held.resize(static_cast<size_t>(converted) * channels);
        return true;
    }

    // Places the decoded frame in movie time: by its timestamp right after
    // a seek, and whenever it strays from where the frame before it ended
    // (a gap or an overlap); otherwise straight after that frame, so that
    // timestamps rounded to a coarse time base cause no clicks.
    int64_t placeFrame() const {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return fresh ? next : lastEnd;
        const double seconds = static_cast<double>(pts) * toDouble(timeBase) - origin;
        const int64_t placed = passStart + toFrames(seconds);
        if (!fresh && std::llabs(placed - lastEnd) <= rate / 50) return lastEnd;
        return placed;
    }

    void queueSilence(int64_t frames) {
        while (frames > 0) {
            const int chunk = static_cast<int>(std::min<int64_t>(frames, 4096));
            silence.assign(static_cast<size_t>(chunk) * channels, 0.0f);
            track.queue(silence.data(), chunk);
            next += chunk;
            frames -= chunk;
        }
    }

    // Queues sound until the track holds at least wanted frames or there is
    // nothing more to queue before the next seek.
    void fill(int wanted) {
        while (!finished && track.isSetup() && track.getQueuedFrames() < wanted) {
            if (next >= passEnd) {
                if (!wrap) {
                    finished = true;
                    break;
                }
                // The next pass starts where this one ends, from the file's start.
                ++pass;
                passStart = passEnd;
                passEnd = toFrames(passStartTime + (pass + 1) * passLength);
                seekFile(0.0);
                continue;
            }
            if (held.empty() && !dataEnded) {
                if (!decodeNext()) {
                    dataEnded = true;
                    continue;
                }
                const int64_t placed = placeFrame();
                const bool ok = convertFrame();
                av_frame_unref(frame);
                if (!ok) continue;
                // A seek that landed after the moment asked for: read from the file's start.
                if (fresh && placed > next + rate / 50 && !fromStart) {
                    seekFile(0.0);
                    continue;
                }
                fresh = false;
                heldStart = placed;
                lastEnd = placed + static_cast<int64_t>(held.size() / channels);
            }
            if (held.empty()) {
                // The sound ended before the picture: silence to the pass's end.
                queueSilence(std::min<int64_t>(passEnd - next, std::max(wanted - track.getQueuedFrames(), 1024)));
                continue;
            }
            if (heldStart > next) {
                // A gap in the sound: silence up to where it goes on.
                queueSilence(std::min(std::min(heldStart, passEnd) - next,
                                      static_cast<int64_t>(std::max(wanted - track.getQueuedFrames(), 1024))));
                continue;
            }
            const int64_t heldFrames = static_cast<int64_t>(held.size() / channels);
            const int64_t from = next - heldStart;
            const int64_t to = std::min(heldFrames, passEnd - heldStart);
            if (to > from) {
                track.queue(held.data() + from * channels, static_cast<int>(to - from));
                next += to - from;
            }
            held.clear();
        }
    }
};

// Opens the sound of the movie at path, whose picture probe already holds;
// null when it has none (reason empty) or when it can't be decoded (reason
// says why). The track is not yet set up.
std::unique_ptr<ofVideoPlayer::Sound> ofVideoPlayer::Sound::open(const std::string& path, AVFormatContext* probe,
                                                                 double origin, std::string& reason) {
    const int found = av_find_best_stream(probe, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (found == AVERROR_STREAM_NOT_FOUND) return nullptr;
    auto sound = std::make_unique<ofVideoPlayer::Sound>();
    sound->origin = origin;
    const AVCodec* decoder = nullptr;
    sound->stream = openBestStream(path, AVMEDIA_TYPE_AUDIO, sound->format, decoder, reason);
    if (sound->stream < 0) return nullptr;
    // The picture's packets are of no use here: the demuxer skips them.
    for (unsigned i = 0; i < sound->format->nb_streams; ++i) {
        if (static_cast<int>(i) != sound->stream) sound->format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* stream = sound->format->streams[sound->stream];
    const AVCodecParameters* parameters = stream->codecpar;
    sound->timeBase = stream->time_base;
    if (sound->timeBase.num <= 0 || sound->timeBase.den <= 0) {
        reason = "no usable time base";
        return nullptr;
    }
    if (parameters->sample_rate < minSoundRate || parameters->sample_rate > maxSoundRate) {
        reason = "unusable rate " + std::to_string(parameters->sample_rate) + " Hz";
        return nullptr;
    }
    if (parameters->ch_layout.nb_channels < 1) {
        reason = "no channels";
        return nullptr;
    }
    sound->rate = parameters->sample_rate;
    sound->channels = parameters->ch_layout.nb_channels <= maxSoundChannels ? parameters->ch_layout.nb_channels : 2;
    sound->codec = openDecoder(decoder, parameters, reason);
    if (sound->codec == nullptr) return nullptr;
    sound->packet = av_packet_alloc();
    sound->frame = av_frame_alloc();
    if (sound->packet == nullptr || sound->frame == nullptr) {
        reason = "out of memory";
        return nullptr;
    }
    return sound;
}

// Opens the movie at path and decodes its first frame; on failure null
// and the reason for the warning line.
std::unique_ptr<ofVideoPlayer::Movie> ofVideoPlayer::Movie::open(const std::string& path, std::string& reason) {
    // Only a regular file, directly or through links: a FIFO would block the
    // open, a device or a directory is no movie.
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    if (!exists || !S_ISREG(info.st_mode)) {
        reason = exists ? "not a regular file" : "no such file";
        return nullptr;
    }
    auto movie = std::make_unique<ofVideoPlayer::Movie>();
    movie->path = path;
    const AVCodec* decoder = nullptr;
    movie->stream = openBestStream(path, AVMEDIA_TYPE_VIDEO, movie->format, decoder, reason);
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
    const double average = toDouble(stream->avg_frame_rate);
    const double base = toDouble(stream->r_frame_rate);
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

    movie->codec = openDecoder(decoder, parameters, reason, static_cast<int64_t>(maxSide) * maxSide);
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
        movie->duration = static_cast<double>(stream->duration) * toDouble(stream->time_base);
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

ofVideoPlayer::ofVideoPlayer() = default;

ofVideoPlayer::~ofVideoPlayer() { closeMovie(); }

bool ofVideoPlayer::loadMovie(std::string name) {
    closeMovie();
    ofVideoSystemStart();
    const std::string path = ofToDataPath(name);
    std::string reason;
    movie = Movie::open(path, reason);
    if (!movie) {
        ofLog(OF_WARNING, "ofVideoPlayer - can't load movie %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    ofVideoSystemAdd(this, [this] { closeMovie(); });
    playing = false;
    paused = false;
    done = false;
    timeAtStart = 0.0;

    // The sound, if any: a failure to open the audio system has said so
    // already; a sound that can't be decoded is named here.
    const double origin = static_cast<double>(movie->firstPts) * toDouble(movie->timeBase);
    sound = Sound::open(path, movie->format, origin, reason);
    if (!sound && !reason.empty()) {
        ofLog(OF_WARNING, "ofVideoPlayer - movie %s plays without sound: its sound can't be decoded: %s", path.c_str(),
              reason.c_str());
    }
    if (sound && !sound->track.setup(sound->channels, sound->rate)) sound.reset();
    if (sound) {
        sound->track.setVolume(volume);
        sound->track.setSpeed(speed);
        soundRun(false);
        soundSeek(0.0);
    }
    textureStale = true;
    changedSinceUpdate = true;
    return true;
}

void ofVideoPlayer::closeMovie() {
    if (!movie) return;
    ofVideoSystemRemove(this);
    sound.reset();
    movie.reset();
    texture.clear();
    playing = false;
    paused = false;
    done = false;
    frameNew = false;
    changedSinceUpdate = false;
    textureStale = false;
}

bool ofVideoPlayer::isLoaded() const { return movie != nullptr; }

double ofVideoPlayer::getClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ofVideoPlayer::movieTime() {
    if (!playing || paused) return timeAtStart;
    if (sound && sound->clocking) {
        // A track closed under the movie keeps its last reading until update hands over.
        if (sound->track.isSetup()) sound->heard = sound->track.getPlayedSeconds();
        return sound->heard;
    }
    return timeAtStart + (getClockSeconds() - clockStart) * speed;
}

void ofVideoPlayer::soundRun(bool run) {
    if (!sound) return;
    if (run) {
        sound->track.play();
    } else {
        sound->track.setPaused(true);
    }
}

int ofVideoPlayer::soundQueue() const {
    const double seconds = std::min(soundAhead * speed, maxSoundQueued);
    return std::max(minSoundQueued, static_cast<int>(seconds * sound->rate));
}

void ofVideoPlayer::soundSeek(double t) {
    if (!sound || !movie) return;
    const double length = movie->totalFrames / movie->frameRate;
    if (loopState == OF_LOOP_NORMAL) {
        const double pass = std::floor(t / length);
        sound->start(t, pass * length, length, true);
    } else if (loopState == OF_LOOP_PALINDROME && movie->totalFrames >= 2) {
        // Sound plays forward only: each period's first leg has it, the
        // leg back is silent and runs on the wall clock.
        const double period = 2.0 * (movie->totalFrames - 1) / movie->frameRate;
        const double leg = std::floor(t / period);
        sound->leg = static_cast<int>(leg);
        if (t - leg * period < length) {
            sound->start(t, leg * period, length, false);
        } else {
            sound->silent(t);
        }
    } else {
        sound->start(t, 0.0, length, false);
    }
    restartClock(t);
    sound->fill(soundQueue());
}

void ofVideoPlayer::soundUpdate() {
    if (!sound) return;
    if (!sound->track.isSetup()) {
        // The audio system was closed under the movie: the wall clock goes on.
        if (sound->clocking) restartClock(sound->heard);
        sound.reset();
        return;
    }
    if (sound->clocking && sound->finished && sound->track.getQueuedFrames() == 0) {
        // Everything queued was heard: the wall clock takes over from there.
        restartClock(sound->track.getPlayedSeconds());
        sound->clocking = false;
    }
    if (!sound->clocking && loopState == OF_LOOP_PALINDROME && movie->totalFrames >= 2) {
        // A new leg forward brings the sound back.
        const double t = movieTime();
        const double period = 2.0 * (movie->totalFrames - 1) / movie->frameRate;
        if (static_cast<int>(std::floor(t / period)) != sound->leg) soundSeek(t);
    }
    sound->fill(soundQueue());
}

void ofVideoPlayer::restartClock(double t) {
    timeAtStart = t;
    clockStart = getClockSeconds();
}

int ofVideoPlayer::dueFrame(double t) {
    const int total = movie->totalFrames;
    const double exact = t * movie->frameRate + 1e-6;
    const double frame = exact > 0.0 ? std::floor(exact) : 0.0;
    if (loopState == OF_LOOP_NONE) {
        if (frame >= total - 1) {
            done = frame >= total;
            return total - 1;
        }
        return static_cast<int>(frame);
    }
    if (loopState == OF_LOOP_PALINDROME) {
        if (total < 2) return 0;
        const double period = 2.0 * (total - 1);
        const int inPeriod = static_cast<int>(std::fmod(frame, period));
        return inPeriod < total ? inPeriod : static_cast<int>(period) - inPeriod;
    }
    return static_cast<int>(std::fmod(frame, static_cast<double>(total)));
}

int ofVideoPlayer::frameToShow(double t) {
    // A sketch paced near the movie's rate updates with some jitter: landing
    // a little past the start of the frame after next would skip a frame
    // that was due for a whole period. Within a quarter frame of that start
    // the next frame is shown instead (the picture stays within a frame of
    // the clock); a sketch slower than that still skips. The neighbours are
    // asked for by time, so loops and palindromes turn as for the frame due.
    const double quarter = 0.25 / movie->frameRate;
    const int before = dueFrame(t - quarter - 1.0 / movie->frameRate);
    const int lenient = dueFrame(t - quarter);
    const int due = dueFrame(t);
    return before == movie->shownIndex && lenient != before && due != lenient ? lenient : due;
}

bool ofVideoPlayer::showFrame(int frame) {
    if (!movie) return false;
    if (frame < 0) frame = 0;
    if (frame > movie->totalFrames - 1) frame = movie->totalFrames - 1;
    if (frame == movie->shownIndex) return true;
    movie->decodeTo(frame);
    if (movie->decodedIndex < 0) return false;
    if (movie->decodedIndex == movie->shownIndex) return true;
    if (!movie->convertDecoded()) return false;
    textureStale = true;
    changedSinceUpdate = true;
    return true;
}

void ofVideoPlayer::update() {
    frameNew = false;
    if (!movie) return;
    if (playing && !paused) {
        soundUpdate();
        const int before = movie->totalFrames;
        showFrame(frameToShow(movieTime()));
        // The data ended early: the movie is shorter than it said, so the
        // frame due is worked out again on its real length, and the sound
        // follows that length.
        if (movie->totalFrames != before) {
            soundSeek(movieTime());
            showFrame(dueFrame(movieTime()));
        }
    }
    frameNew = changedSinceUpdate;
    changedSinceUpdate = false;
}

bool ofVideoPlayer::isFrameNew() const { return frameNew; }

void ofVideoPlayer::play() {
    if (!movie) return;
    if (done) {
        done = false;
        showFrame(0);
        restartClock(0.0);
        soundSeek(0.0);
    } else {
        restartClock(playing && !paused ? movieTime() : timeAtStart);
    }
    playing = true;
    paused = false;
    soundRun(true);
}

void ofVideoPlayer::stop() {
    if (!movie) return;
    playing = false;
    paused = false;
    done = false;
    showFrame(0);
    restartClock(0.0);
    soundRun(false);
    soundSeek(0.0);
}

void ofVideoPlayer::setPaused(bool pause) {
    if (!movie || pause == paused) return;
    if (pause) {
        // The sound stops first, so that the clock read after it stands.
        soundRun(false);
        timeAtStart = movieTime();
        paused = true;
    } else {
        paused = false;
        restartClock(timeAtStart);
        if (playing) soundRun(true);
    }
}

bool ofVideoPlayer::isPlaying() const { return playing && !paused; }

bool ofVideoPlayer::isPaused() const { return paused; }

bool ofVideoPlayer::getIsMovieDone() const { return done; }

unsigned char* ofVideoPlayer::getPixels() { return movie ? movie->pixels.data() : nullptr; }

void ofVideoPlayer::refreshTexture() {
    if (!movie || !useTexture || !textureStale) return;
    if (!texture.isAllocated() || texture.getWidth() != movie->width || texture.getHeight() != movie->height) {
        texture.allocate(movie->width, movie->height, GL_RGB);
    }
    texture.loadData(movie->pixels.data(), movie->width, movie->height, GL_RGB);
    textureStale = false;
}

ofTexture& ofVideoPlayer::getTextureReference() {
    refreshTexture();
    return texture;
}

void ofVideoPlayer::setUseTexture(bool use) {
    useTexture = use;
    if (!use) {
        texture.clear();
    } else {
        textureStale = true;
    }
}

void ofVideoPlayer::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void ofVideoPlayer::draw(float x, float y, float w, float h) {
    if (!movie || !useTexture) return;
    refreshTexture();
    texture.draw(x, y, w, h);
}

float ofVideoPlayer::getWidth() { return movie ? static_cast<float>(movie->width) : 0.0f; }

float ofVideoPlayer::getHeight() { return movie ? static_cast<float>(movie->height) : 0.0f; }

void ofVideoPlayer::setAnchorFraction(float xFrac, float yFrac) { texture.setAnchorFraction(xFrac, yFrac); }

void ofVideoPlayer::setAnchorPoint(float x, float y) { texture.setAnchorPoint(x, y); }

void ofVideoPlayer::resetAnchor() { texture.resetAnchor(); }

float ofVideoPlayer::getDuration() const { return movie ? static_cast<float>(movie->duration) : 0.0f; }

float ofVideoPlayer::getFrameRate() const { return movie ? static_cast<float>(movie->frameRate) : 0.0f; }

int ofVideoPlayer::getTotalNumFrames() const { return movie ? movie->totalFrames : 0; }

float ofVideoPlayer::getPosition() const {
    if (!movie || movie->totalFrames <= 0) return 0.0f;
    return static_cast<float>(getCurrentFrame()) / static_cast<float>(movie->totalFrames);
}

void ofVideoPlayer::setPosition(float pct) {
    if (!movie) return;
    if (!(pct > 0.0f)) pct = 0.0f;
    if (pct > 1.0f) pct = 1.0f;
    setFrame(static_cast<int>(std::floor(static_cast<double>(pct) * movie->totalFrames + 1e-4)));
}

int ofVideoPlayer::getCurrentFrame() const { return movie && movie->shownIndex > 0 ? movie->shownIndex : 0; }

void ofVideoPlayer::setFrame(int frame) {
    if (!movie) return;
    if (frame < 0) frame = 0;
    if (frame > movie->totalFrames - 1) frame = movie->totalFrames - 1;
    showFrame(frame);
    // The movie may have turned out shorter than announced.
    if (movie->shownIndex != frame) showFrame(frame > movie->totalFrames - 1 ? movie->totalFrames - 1 : frame);
    done = false;
    restartClock(movie->shownIndex / movie->frameRate);
    soundSeek(movie->shownIndex / movie->frameRate);
}

void ofVideoPlayer::firstFrame() { setFrame(0); }

void ofVideoPlayer::nextFrame() {
    if (!movie) return;
    const int current = getCurrentFrame();
    if (current + 1 < movie->totalFrames) {
        setFrame(current + 1);
    } else if (loopState == OF_LOOP_NORMAL) {
        setFrame(0);
    } else {
        setFrame(current);
    }
}

void ofVideoPlayer::previousFrame() {
    if (!movie) return;
    setFrame(getCurrentFrame() > 0 ? getCurrentFrame() - 1 : 0);
}

float ofVideoPlayer::getSpeed() const { return speed; }

void ofVideoPlayer::setSpeed(float newSpeed) {
    if (!(newSpeed > 0.0f) || !std::isfinite(newSpeed)) {
        ofLog(OF_WARNING, "ofVideoPlayer - setSpeed: the speed must be above 0, not %f", newSpeed);
        return;
    }
    if (movie) restartClock(movieTime());
    speed = newSpeed;
    if (sound) sound->track.setSpeed(speed);
}

void ofVideoPlayer::setLoopState(int state) {
    if (state != OF_LOOP_NONE && state != OF_LOOP_NORMAL && state != OF_LOOP_PALINDROME) {
        ofLog(OF_WARNING, "ofVideoPlayer - setLoopState: unknown loop state %d", state);
        return;
    }
    loopState = state;
    // The frame on show stays; the clock goes on from it under the new rule.
    if (movie) {
        restartClock(getCurrentFrame() / movie->frameRate);
        soundSeek(getCurrentFrame() / movie->frameRate);
    }
    done = false;
}

int ofVideoPlayer::getLoopState() const { return loopState; }

void ofVideoPlayer::setVolume(float newVolume) {
    if (!(newVolume >= 0.0f)) newVolume = 0.0f;
    if (newVolume > 1.0f) newVolume = 1.0f;
    volume = newVolume;
    if (sound) sound->track.setVolume(volume);
}

float ofVideoPlayer::getVolume() const { return volume; }
