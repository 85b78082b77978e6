// The FFmpeg sound reader: FFmpeg reads the file through our own descriptor
// (a regular file, checked before), the best sound stream is decoded and
// resampled to float at its first rate and channel count, and seeks land on
// the exact frame asked for.
#include "sound/ofSoundFFmpegReader.h"

#include "video/ofVideoSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int ioBufferBytes = 1 << 16;  // FFmpeg's reading buffer
constexpr int maxBadPackets = 256;      // packets the decoder may refuse in a row before the data count as ended
constexpr int maxChannels = 8;          // wider sound is folded to stereo
constexpr int prerollDivisor = 10;      // seeks start a tenth of a second early, for decoders that need a run-up

// FFmpeg's reads and seeks on our descriptor, by offset (nothing else moves
// it: the reader owns its own copy).
struct Source {
    int fd;
    int64_t at;
    int64_t size;
};

int readSource(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<Source*>(opaque);
    ssize_t got;
    do got = pread(source->fd, buffer, static_cast<size_t>(size), source->at);
    while (got < 0 && errno == EINTR);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    source->at += got;
    return static_cast<int>(got);
}

int64_t seekSource(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<Source*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return source->size;
    case SEEK_SET: break;
    case SEEK_CUR: offset += source->at; break;
    case SEEK_END: offset += source->size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset < 0) return AVERROR(EINVAL);
    source->at = offset;
    return offset;
}

}  // namespace

ofSoundFFmpegReader::~ofSoundFFmpegReader() { close(); }

void ofSoundFFmpegReader::close() {
    closeFile();
    if (fd >= 0) ::close(fd);
    fd = -1;
    channelCount = rate = 0;
    announcedFrames = 0;
    losslessCodec = false;
}

void ofSoundFFmpegReader::closeFile() {
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) {
        delete static_cast<Source*>(io->opaque);
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    stream = -1;
    held.clear();
    heldAt = 0;
    position = 0;
    draining = ended = false;
    counting = true;
    inFormat = -1;
}

bool ofSoundFFmpegReader::open(int fileDescriptor, const std::string& fileName, std::string& reason) {
    close();
    fd = fileDescriptor;
    name = fileName;
    ofVideoSystemStart();  // FFmpeg's messages to the log, not standard error
    if (!openFile(reason)) {
        close();
        return false;
    }
    return true;
}

// Opens the file from its start with a fresh demuxer and decoder, and
// decodes the first sound: it sets the rate and channel count the first
// time, and must match them when the file is opened again to rewind.
bool ofSoundFFmpegReader::openFile(std::string& reason) {
    closeFile();
    struct stat info;
    if (fstat(fd, &info) != 0) {
        reason = "can't read the file";
        return false;
    }
    // FFmpeg guesses the format from the contents; when nothing fits (FLAC
    // after junk, say), the format the name says is tried.
    int result = openDemuxer(info.st_size, nullptr);
    if (result < 0) {
        const std::size_t dot = name.find_last_of("./");
        const AVInputFormat* named =
            dot != std::string::npos && name[dot] == '.' ? av_find_input_format(name.substr(dot + 1).c_str()) : nullptr;
        if (named) {
            closeFile();
            result = openDemuxer(info.st_size, named);
        }
    }
    if (result < 0) {
        reason = result == AVERROR(ENOMEM) ? "out of memory" : "not a sound file";
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream == AVERROR_DECODER_NOT_FOUND) {
        const int any = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        reason = std::string("no decoder for its ") +
                 (any >= 0 ? avcodec_get_name(format->streams[any]->codecpar->codec_id) : "") + " sound";
        return false;
    }
    if (stream < 0 || !decoder) {
        reason = stream == AVERROR_STREAM_NOT_FOUND ? "no sound in it" : "not a sound file";
        return false;
    }
    // Only the sound's packets are read.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* st = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!codec || !packet || !frame) {
        reason = "out of memory";
        return false;
    }
    result = avcodec_parameters_to_context(codec, st->codecpar);
    codec->thread_count = 1;
    if (result >= 0) result = avcodec_open2(codec, decoder, nullptr);
    if (result < 0) {
        reason = ofVideoErrorText(result);
        return false;
    }
    if (!decodeMore()) {
        reason = "no sound in it";
        return false;
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(st->codecpar->codec_id);
    losslessCodec = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS);
    announcedFrames = st->duration > 0 && st->time_base.num > 0 && st->time_base.den > 0
                          ? av_rescale_q(st->duration, st->time_base, AVRational{1, rate})
                          : 0;
    return true;
}

// Opens the demuxer on the file from its start (with the format given, or
// guessed) and reads its streams: FFmpeg's result.
int ofSoundFFmpegReader::openDemuxer(long long size, const AVInputFormat* forced) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
    if (buffer) io = avio_alloc_context(buffer, ioBufferBytes, 0, new Source{fd, 0, size}, readSource, nullptr, seekSource);
    format = avformat_alloc_context();
    if (!io || !format) {
        if (!io) av_free(buffer);
        return AVERROR(ENOMEM);
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    int result = avformat_open_input(&format, name.c_str(), forced, nullptr);
    if (result >= 0) result = avformat_find_stream_info(format, nullptr);
    return result;
}

// Sets the resampler up for the frame just decoded (the first one sets the
// output) and appends the frame, converted, to held; false when it can't.
bool ofSoundFFmpegReader::convert() {
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || frame->ch_layout.nb_channels < 1) return false;
    if (rate == 0) {
        rate = frame->sample_rate;
        channelCount = frame->ch_layout.nb_channels <= maxChannels ? frame->ch_layout.nb_channels : 2;
    }
    const unsigned long long mask =
        frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    if (!resampler || frame->format != inFormat || frame->sample_rate != inRate ||
        frame->ch_layout.nb_channels != inChannels || mask != inLayoutMask) {
        swr_free(&resampler);
        AVChannelLayout outLayout{};
        if (frame->ch_layout.nb_channels == channelCount) av_channel_layout_copy(&outLayout, &frame->ch_layout);
        else av_channel_layout_default(&outLayout, channelCount);
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, rate, &frame->ch_layout,
                                             static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || swr_init(resampler) < 0) {
            swr_free(&resampler);
            inFormat = -1;
            return false;
        }
        inFormat = frame->format;
        inRate = frame->sample_rate;
        inChannels = frame->ch_layout.nb_channels;
        inLayoutMask = mask;
    }
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    if (room <= 0) return false;
    const std::size_t start = held.size();
    held.resize(start + static_cast<std::size_t>(room) * channelCount);
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(held.data() + start)};
    const int converted = swr_convert(resampler, out, room, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
    held.resize(start + static_cast<std::size_t>(std::max(converted, 0)) * channelCount);
    return converted > 0;
}

// Decodes until held has frames to read; false at the end of the sound.
// The first frame decoded from the file's start marks frame 0's timestamp.
bool ofSoundFFmpegReader::decodeMore() {
    if (heldAt >= held.size()) {
        held.clear();
        heldAt = 0;
    }
    int badPackets = 0;
    while (!ended) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            const int64_t pts = frame->best_effort_timestamp;
            const bool first = rate == 0;
            const long long at = position + static_cast<long long>((held.size() - heldAt) / std::max(channelCount, 1));
            const bool ok = convert();
            if (ok && first) {
                // Timestamps in frames of the sound itself, and not from Ogg
                // (whose pages time their last packet only), may be used to seek.
                const AVStream* st = format->streams[stream];
                firstPts = pts;
                timestampsTrusted = pts != AV_NOPTS_VALUE && st->time_base.num == 1 && st->time_base.den == rate &&
                                    std::strcmp(format->iformat->name, "ogg") != 0;
            } else if (ok && timestampsTrusted && counting) {
                // Each frame's timestamp must say where it lies in the sound.
                const AVStream* st = format->streams[stream];
                timestampsTrusted = pts != AV_NOPTS_VALUE &&
                                    std::llabs(av_rescale_q(pts - firstPts, st->time_base, AVRational{1, rate}) - at) <= 1;
            }
            av_frame_unref(frame);
            if (ok) return true;
            continue;
        }
        if (received == AVERROR_EOF || draining) {
            // What the resampler still holds (a rate conversion's tail), then the end.
            if (resampler && rate > 0) {
                const int room = swr_get_out_samples(resampler, 0);
                if (room > 0) {
                    const std::size_t start = held.size();
                    held.resize(start + static_cast<std::size_t>(room) * channelCount);
                    uint8_t* out[] = {reinterpret_cast<uint8_t*>(held.data() + start)};
                    const int flushed = swr_convert(resampler, out, room, nullptr, 0);
                    held.resize(start + static_cast<std::size_t>(std::max(flushed, 0)) * channelCount);
                }
            }
            ended = true;
            return heldAt < held.size();
        }
        if (received != AVERROR(EAGAIN) && ++badPackets > maxBadPackets) {
            ended = true;
            break;
        }
        if (av_read_frame(format, packet) < 0) {
            draining = true;
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (packet->stream_index == stream) {
            const int sent = avcodec_send_packet(codec, packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (++badPackets > maxBadPackets) ended = true;
            } else {
                badPackets = 0;
            }
        }
        av_packet_unref(packet);
    }
    return false;
}

int ofSoundFFmpegReader::read(float* out, int nFrames) {
    if (!format || nFrames <= 0) return 0;
    int done = 0;
    while (done < nFrames) {
        if (heldAt >= held.size() && !decodeMore()) break;
        const int available = static_cast<int>((held.size() - heldAt) / channelCount);
        const int take = std::min(available, nFrames - done);
        std::memcpy(out + static_cast<std::size_t>(done) * channelCount, held.data() + heldAt,
                    static_cast<std::size_t>(take) * channelCount * sizeof(float));
        heldAt += static_cast<std::size_t>(take) * channelCount;
        done += take;
    }
    position += done;
    return done;
}

// Back to frame 0 the one exact way: the file opened again, so that the
// decoder trims its start as it did the first time.
void ofSoundFFmpegReader::restart() {
    const int keptRate = rate, keptChannels = channelCount;
    std::string ignored;
    if (!openFile(ignored) || rate != keptRate || channelCount != keptChannels) {
        closeFile();
        ended = true;
    }
    rate = keptRate;
    channelCount = keptChannels;
}

// Reads and drops frames up to target; false when the sound ends first.
bool ofSoundFFmpegReader::skipTo(long long target) {
    while (position < target) {
        if (heldAt >= held.size() && !decodeMore()) return false;
        const long long available = static_cast<long long>((held.size() - heldAt) / channelCount);
        const long long drop = std::min(available, target - position);
        heldAt += static_cast<std::size_t>(drop) * channelCount;
        position += drop;
    }
    return true;
}

bool ofSoundFFmpegReader::seek(long long target) {
    if (fd < 0 || target < 0) return false;
    if (format && target == position) return true;
    if (format && target > position && target - position <= rate) return skipTo(target);
    const AVStream* st = format ? format->streams[stream] : nullptr;
    if (st && timestampsTrusted && target > 0) {
        // By timestamp, a run-up early; kept only if it lands at or before target.
        const long long from = std::max(0LL, target - rate / prerollDivisor);
        const int64_t ts = firstPts + av_rescale_q(from, AVRational{1, rate}, st->time_base);
        if (avformat_seek_file(format, stream, INT64_MIN, ts, ts, 0) >= 0) {
            avcodec_flush_buffers(codec);
            swr_free(&resampler);
            inFormat = -1;
            held.clear();
            heldAt = 0;
            draining = ended = false;
            counting = false;
            position = -1;
            while (!ended && avcodec_receive_frame(codec, frame) != 0) {
                if (av_read_frame(format, packet) < 0) {
                    ended = true;
                    break;
                }
                if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
            }
            if (!ended) {
                const int64_t pts = frame->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE && pts >= firstPts) {
                    const long long landed = av_rescale_q(pts - firstPts, st->time_base, AVRational{1, rate});
                    if (landed <= target && convert()) position = landed;
                }
                av_frame_unref(frame);
            }
            if (position >= 0 && skipTo(target)) return true;
            held.clear();
            heldAt = 0;
        }
    }
    restart();
    return format && skipTo(target);
}
