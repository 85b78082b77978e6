// The movie's sound feed: a second demuxer on the movie's file reading only
// the sound stream, decoded, converted to interleaved float and queued into
// a track by movie time, pass by pass.
#include "video/ofMovieSound.h"

#include "video/ofMovieDecoder.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int minSoundRate = 1000;       // sound rates a track plays
constexpr int maxSoundRate = 384000;
constexpr int maxSoundChannels = 8;      // wider sound is folded to stereo

}  // namespace

ofMovieSound::~ofMovieSound() {
    track.close();
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
}

// Sends the demuxer to the packet at or before second t of the file
// (its first packet when there is none before) and empties the decoder.
void ofMovieSound::seekFile(double t) {
    AVStream* st = format->streams[stream];
    const int64_t first = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const int64_t target = std::max(first, static_cast<int64_t>(std::floor((t + origin) / ofMovieSeconds(timeBase))));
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
void ofMovieSound::start(double t, double passTime, double length, bool wrapAround) {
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
void ofMovieSound::silent(double t) {
    finished = true;
    clocking = false;
    track.flush(t);
}

// Decodes the next frame of sound into frame; false when the sound has
// ended or failed for good.
bool ofMovieSound::decodeNext() {
    int badPackets = 0;
    while (true) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) return true;
        if (received != AVERROR(EAGAIN) || draining) return false;
        if (!ofMovieFeedDecoder(format, codec, packet, stream, draining, badPackets)) return false;
    }
}

// Converts frame into held as interleaved float; false for a frame that
// can't be (another rate, a layout the resampler refuses).
bool ofMovieSound::convertFrame() {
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
int64_t ofMovieSound::placeFrame() const {
    const int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return fresh ? next : lastEnd;
    const double seconds = static_cast<double>(pts) * ofMovieSeconds(timeBase) - origin;
    const int64_t placed = passStart + toFrames(seconds);
    if (!fresh && std::llabs(placed - lastEnd) <= rate / 50) return lastEnd;
    return placed;
}

void ofMovieSound::queueSilence(int64_t frames) {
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
void ofMovieSound::fill(int wanted) {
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

// Opens the sound of the movie at path, whose picture probe already holds;
// null when it has none (reason empty) or when it can't be decoded (reason
// says why). The track is not yet set up.
std::unique_ptr<ofMovieSound> ofMovieSound::open(const std::string& path, AVFormatContext* probe, double origin,
                                                 std::string& reason) {
    const int found = av_find_best_stream(probe, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (found == AVERROR_STREAM_NOT_FOUND) return nullptr;
    auto sound = std::make_unique<ofMovieSound>();
    sound->origin = origin;
    const AVCodec* decoder = nullptr;
    sound->stream = ofMovieOpenStream(path, AVMEDIA_TYPE_AUDIO, sound->format, decoder, reason);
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
    sound->codec = ofMovieOpenDecoder(decoder, parameters, reason);
    if (sound->codec == nullptr) return nullptr;
    sound->packet = av_packet_alloc();
    sound->frame = av_frame_alloc();
    if (sound->packet == nullptr || sound->frame == nullptr) {
        reason = "out of memory";
        return nullptr;
    }
    return sound;
}
