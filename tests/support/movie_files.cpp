// Movie fixtures for the tests: index frames through the recorder, remuxing
// and cutting through FFmpeg's libraries, hand-written raw headers.
#include "support/movie_files.h"

#include "glint.h"
#include "support/child_process.h"
#include "support/pixels.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace glintTest {

namespace {

// Makes movie files whose frames carry their own number, so that a test can tell from the pixels
// which frame it sees. indexFramePixels paints the number, and indexOfPixels and indexOfWindow
// read it back from the same layout, so the three must change together. remuxWith copies a
// recorded movie into another container and lets hooks add a gap or a sound stream. The remaining
// functions write cut, Y4M and WAV files directly or run the ffmpeg program. Eight stripes hold
// eight bits: frames 0 to 255 are distinct, and 256 reads as 0 again.
constexpr int stripes = 8;

}  // namespace

// The upper three quarters show the index in binary, lowest bit in the leftmost stripe, white for
// 1; the bottom quarter is a grey band. Index 5 paints stripes 0 and 2 white and the band at level
// 40.
std::vector<unsigned char> indexFramePixels(int index, int w, int h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    const int band = h / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            int level;
            if (y >= h - band) {
                // The grey repeats every 32 frames (31 gives 248, 32 gives 0); the functions that
                // read the index don't look at it.
                level = (index * 8) & 255;
            } else {
                // Integer division spreads the columns over the stripes: at w = 320, x = 39 is
                // still stripe 0 and x = 319 is stripe 7.
                const int bit = x * stripes / w;
                level = (index >> bit) & 1 ? 255 : 0;
            }
            p[0] = p[1] = p[2] = static_cast<unsigned char>(level);
        }
    }
    return rgb;
}

int indexOfPixels(const unsigned char* rgb, int w, int h) {
    int index = 0;
    // Half the height of the striped part, clear of the grey band: row 90 for h = 240.
    const int y = (h - h / 4) / 2;
    for (int bit = 0; bit < stripes; ++bit) {
        // The middle column of each stripe, farthest from edges that compression blurs: 20, 60 and
        // so on to 300 for w = 320.
        const int x = (2 * bit + 1) * w / (2 * stripes);
        const unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
        // Black and white are told apart at mid level, which leaves room for the losses of a
        // codec.
        if ((p[0] + p[1] + p[2]) / 3 > 127) index |= 1 << bit;
    }
    return index;
}

// Reads the index as indexOfPixels does, but from a picture drawn in the window with its top-left
// corner at (x, y) and a size of w x h, which needn't be the size of the movie.
int indexOfWindow(int x, int y, int w, int h) {
    int index = 0;
    const int row = y + (h - h / 4) / 2;
    for (int bit = 0; bit < stripes; ++bit) {
        const Rgb c = readPixel(x + (2 * bit + 1) * w / (2 * stripes), row);
        if ((c.r + c.g + c.b) / 3 > 127) index |= 1 << bit;
    }
    return index;
}

bool writeIndexMovie(const std::string& path, int count, float fps, int w, int h) {
    ofVideoRecorder recorder;
    if (!recorder.open(path, w, h, fps)) return false;
    for (int i = 0; i < count; ++i) {
        if (!recorder.addFrame(indexFramePixels(i, w, h).data())) return false;
    }
    // The result of close counts too: a movie that could not be finished is reported as a failure.
    return recorder.close();
}

namespace {

// What a remux adds to copying every packet.
struct RemuxExtras {
    double gapSeconds = 0;    // packets from the eleventh on come that much later
    bool keepRates = false;   // the streams' frame rates go along, for the muxer to store
    // Adds streams after the copied ones, once the output exists.
    std::function<bool(AVFormatContext* out)> addStreams;
    // Writes packets of the added streams up to a time in seconds: before
    // each copied packet, and with infinity at the end.
    std::function<bool(AVFormatContext* out, double seconds)> writeUpTo;
};

// Copies every packet of src into dst with FFmpeg's muxer chosen by dst's
// name, with the extras; false when FFmpeg refused.
bool remuxWith(const std::string& src, const std::string& dst, const RemuxExtras& extras) {
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, src.c_str(), nullptr, nullptr) < 0) return false;
    // From here on ok guards each step, so a failure skips the remaining work but still reaches
    // the clean-up at the end.
    bool ok = avformat_find_stream_info(in, nullptr) >= 0;
    AVFormatContext* out = nullptr;
    ok = ok && avformat_alloc_output_context2(&out, nullptr, nullptr, dst.c_str()) >= 0;
    // Output streams are created in input order, so a packet's stream_index holds for both files;
    // added streams come after them.
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(out, nullptr);
        ok = stream != nullptr && avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) >= 0;
        if (ok) {
            // A tag from the source container may not be valid in the new one; 0 lets the muxer
            // pick its own.
            stream->codecpar->codec_tag = 0;
            stream->time_base = in->streams[i]->time_base;
            if (extras.keepRates) {
                stream->avg_frame_rate = in->streams[i]->avg_frame_rate;
                stream->r_frame_rate = in->streams[i]->r_frame_rate;
            }
        }
    }
    // The muxer has to know every stream before the header is written.
    if (ok && extras.addStreams) ok = extras.addStreams(out);
    ok = ok && avio_open(&out->pb, dst.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    for (int n = 0; ok && av_read_frame(in, packet) >= 0; ++n) {
        const AVRational timeBase = in->streams[packet->stream_index]->time_base;
        // The time is taken before the gap is added, so the added streams follow the original
        // timing.
        if (extras.writeUpTo && packet->pts != AV_NOPTS_VALUE) ok = extras.writeUpTo(out, packet->pts * av_q2d(timeBase));
        if (extras.gapSeconds != 0 && n >= 10) {
            // Seconds become ticks of the stream: a gap of 2 s at a time base of 1/1000 is 2000.
            // Both timestamps move by the same amount, which keeps their order.
            const auto gap = static_cast<int64_t>(extras.gapSeconds * timeBase.den / timeBase.num);
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += gap;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts += gap;
        }
        // Writing the header may have replaced the time base asked for, so timestamps are
        // converted to the one the output stream has now.
        av_packet_rescale_ts(packet, timeBase, out->streams[packet->stream_index]->time_base);
        ok = ok && av_interleaved_write_frame(out, packet) >= 0;
        av_packet_unref(packet);
    }
    // Writes what is left of the added streams, such as sound that lasts longer than the picture.
    if (ok && extras.writeUpTo) ok = extras.writeUpTo(out, INFINITY);
    if (ok) ok = av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    if (out != nullptr) {
        // The file is closed before the context that holds its handle is freed; a null handle,
        // when the file was never opened, is accepted.
        avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    return ok;
}

}  // namespace

bool remux(const std::string& src, const std::string& dst, double gapSeconds) {
    RemuxExtras extras;
    extras.gapSeconds = gapSeconds;
    return remuxWith(src, dst, extras);
}

namespace {

// The sound stream's packets, timestamps in frames of the sound: raw PCM,
// zero-byte MP3 packets, or AAC from FFmpeg's encoder (whose parameters go
// into par). Empty when the encoder refused.
std::vector<AVPacket*> soundPackets(const std::vector<float>& samples, int channels, int rate, MovieSound kind,
                                    AVCodecParameters* par, bool globalHeader) {
    std::vector<AVPacket*> packets;
    // Samples are interleaved, so this counts sample frames: 2000 stereo values make 1000.
    const int frames = static_cast<int>(samples.size() / channels);
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->sample_rate = rate;
    av_channel_layout_default(&par->ch_layout, channels);
    if (kind != MovieSound::Aac) {
        const int frameSamples = kind == MovieSound::Pcm ? 1024 : 1152;
        par->codec_id = kind == MovieSound::Pcm ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP3;
        if (kind == MovieSound::Pcm) {
            par->bits_per_coded_sample = 16;
            par->block_align = 2 * channels;
        } else {
            par->frame_size = frameSamples;
        }
        for (int at = 0; at < frames; at += frameSamples) {
            const int n = std::min(frameSamples, frames - at);
            AVPacket* packet = av_packet_alloc();
            av_new_packet(packet, kind == MovieSound::Pcm ? n * channels * 2 : 417);
            std::fill(packet->data, packet->data + packet->size, 0);
            for (int i = 0; kind == MovieSound::Pcm && i < n * channels; ++i) {
                // Clamping first keeps the scaled value within -32767 to 32767, so it can't
                // overflow 16 bits.
                const float v = std::max(-1.0f, std::min(1.0f, samples[static_cast<size_t>(at) * channels + i]));
                const int16_t q = static_cast<int16_t>(std::lround(v * 32767.0f));
                // Low byte first, as PCM_S16LE demands, whatever the byte order of the machine.
                packet->data[2 * i] = static_cast<uint8_t>(q & 0xff);
                packet->data[2 * i + 1] = static_cast<uint8_t>((q >> 8) & 0xff);
            }
            packet->pts = packet->dts = at;
            packet->duration = n;
            packets.push_back(packet);
        }
        return packets;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    if (codec == nullptr) return packets;
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = rate;
    av_channel_layout_default(&codec->ch_layout, channels);
    codec->bit_rate = 128000;
    codec->time_base = AVRational{1, rate};
    // Containers that keep the codec's set-up in their own header need it from the encoder
    // separately; the flag only works if set before the encoder is opened.
    if (globalHeader) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVFrame* frame = av_frame_alloc();
    // The parameters are copied after opening because the encoder fills in its set-up data and
    // frame size there.
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 && avcodec_parameters_from_context(par, codec) >= 0;
    // Collects each packet the encoder has ready. One packet is always allocated ahead; the last
    // one stays unfilled and is freed.
    auto drain = [&] {
        AVPacket* packet = av_packet_alloc();
        while (avcodec_receive_packet(codec, packet) == 0) {
            packets.push_back(packet);
            packet = av_packet_alloc();
        }
        av_packet_free(&packet);
    };
    for (int at = 0; ok && at < frames; at += codec->frame_size) {
        // The encoder may still hold the previous buffers, so each round lets go of them and gets
        // new ones.
        av_frame_unref(frame);
        // The last frame may be shorter: 48000 frames in steps of 1024 end with one of 896.
        frame->nb_samples = std::min(codec->frame_size, frames - at);
        frame->format = codec->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int c = 0; ok && c < channels; ++c) {
            float* plane = reinterpret_cast<float*>(frame->extended_data[c]);
            // Takes the interleaved samples apart, as the encoder's format wants one plane per
            // channel.
            for (int i = 0; i < frame->nb_samples; ++i) plane[i] = samples[static_cast<size_t>(at + i) * channels + c];
        }
        frame->pts = at;
        ok = ok && avcodec_send_frame(codec, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that the input is over; without it the packets it holds back
    // would be lost.
    if (ok) avcodec_send_frame(codec, nullptr);
    drain();
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (!ok) {
        // Packets made before a failure are thrown away, so the caller gets the whole sound or
        // nothing.
        for (AVPacket*& packet : packets) av_packet_free(&packet);
        packets.clear();
    }
    return packets;
}

}  // namespace

// Records the picture alone into a file beside the target, then remuxes it with the sound as an
// extra stream. The hooks share sound and soundAt by reference, which works because remuxWith
// calls them before this function returns.
bool writeIndexMovieWithSound(const std::string& path, int count, float fps, const std::vector<float>& samples,
                              int channels, int rate, MovieSound kind, int w, int h) {
    const std::string picture = path + ".picture.mkv";
    if (!writeIndexMovie(picture, count, fps, w, h)) return false;
    std::vector<AVPacket*> sound;
    size_t soundAt = 0;
    RemuxExtras extras;
    // The rates go along, or the muxer stores none and readers guess them from millisecond timestamps.
    extras.keepRates = true;
    extras.addStreams = [&](AVFormatContext* out) {
        AVStream* audio = avformat_new_stream(out, nullptr);
        if (audio == nullptr) return false;
        sound = soundPackets(samples, channels, rate, kind, audio->codecpar, out->oformat->flags & AVFMT_GLOBALHEADER);
        audio->time_base = AVRational{1, rate};
        return !sound.empty();
    };
    // Sound packets go in as the picture's reach their time, so that the muxer interleaves them.
    extras.writeUpTo = [&](AVFormatContext* out, double seconds) {
        // The sound is the one stream added, and added last, so it is found at the end of the
        // list.
        AVStream* audio = out->streams[out->nb_streams - 1];
        // soundAt keeps its place between calls. Timestamps are still in sound frames here: up to
        // 0.5 s at 44100 Hz means packets that start before frame 22050.
        for (; soundAt < sound.size() && sound[soundAt]->pts < seconds * rate; ++soundAt) {
            sound[soundAt]->stream_index = audio->index;
            av_packet_rescale_ts(sound[soundAt], AVRational{1, rate}, audio->time_base);
            if (av_interleaved_write_frame(out, sound[soundAt]) < 0) return false;
        }
        return true;
    };
    const bool ok = remuxWith(picture, path, extras);
    // Writing takes over a packet's data but not the packet itself, so written and unwritten ones
    // alike are freed here.
    for (AVPacket*& packet : sound) av_packet_free(&packet);
    std::remove(picture.c_str());
    return ok;
}

// Cuts by bytes, wherever that falls in the container: 0.5 of 1001 bytes keeps 500. A missing or
// empty source returns false before dst is touched.
bool writeCut(const std::string& src, const std::string& dst, double fraction) {
    std::ifstream in(src, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    writeBytes(dst, bytes.substr(0, static_cast<size_t>(bytes.size() * fraction)));
    return true;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// w and h only set how many bytes each frame gets; the size a reader sees is whatever the caller
// puts in header.
void writeY4m(const std::string& path, const std::string& header, int w, int h, int frames) {
    std::string bytes = "YUV4MPEG2 " + header + " C420jpeg\n";
    for (int i = 0; i < frames; ++i) {
        bytes += "FRAME\n";
        // The brightness plane rises by one per frame from 100, so neighbouring frames differ.
        bytes += std::string(static_cast<size_t>(w) * h, static_cast<char>(100 + i));
        // Two colour planes at half size, rounded up: a 5x3 picture needs 3 * 2 * 2 = 12 bytes.
        // The value 128 means no colour.
        bytes += std::string(static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2) * 2, static_cast<char>(128));
    }
    writeBytes(path, bytes);
}

// Writes one second of silence: mono, 16 bits, 8000 Hz, with no picture in the file.
void writeWav(const std::string& path) {
    const uint32_t rate = 8000, samples = 8000;
    std::string bytes;
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8);
    };
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus 16000
    // bytes of samples.
    put32(36 + samples * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(samples * 2);
    bytes += std::string(samples * 2, '\0');
    writeBytes(path, bytes);
}

// ChildProcess doesn't search PATH, so the folders are tried here in order and the first
// executable match wins. With no match the bare name stays, and a failed start shows up as a
// non-zero exit status.
bool runFfmpeg(const std::vector<std::string>& arguments) {
    // The program on the search path, as a shell would find it.
    std::string program = "ffmpeg";
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
    for (size_t at = 0; at <= folders.size();) {
        const size_t end = std::min(folders.find(':', at), folders.size());
        const std::string candidate = folders.substr(at, end - at) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) {
            program = candidate;
            break;
        }
        // At the last folder end is the length of the string, so this steps past it and ends the
        // loop.
        at = end + 1;
    }
    std::vector<std::string> argv = {program, "-nostdin", "-loglevel", "error", "-y"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv);
    if (!child.start()) return false;
    // Generous: a loaded machine may be many times slower than a quiet one.
    const ChildResult result = child.wait(300000);
    // A run killed at the time limit has exited false and so fails here too.
    if (!result.exited || result.status != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", child.stderrText().c_str());
        return false;
    }
    return true;
}

// Decodes the first video stream to one raw RGB file and slices it into frames. The passthrough
// mode keeps ffmpeg from repeating or dropping frames to even out the rate, so the slices match
// the decoded frames one to one.
std::vector<std::vector<unsigned char>> ffmpegFrames(const std::string& path, int w, int h) {
    const std::string raw = path + ".rgb";
    std::vector<std::vector<unsigned char>> frames;
    if (w <= 0 || h <= 0 || !runFfmpeg({"-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-f", "rawvideo",
                                        "-pix_fmt", "rgb24", raw})) {
        return frames;
    }
    const std::string bytes = readFile(raw);
    std::remove(raw.c_str());
    const size_t size = static_cast<size_t>(w) * h * 3;
    // A 320x240 frame takes 230400 bytes; a total that isn't a multiple of the frame size means w
    // and h don't fit the movie, and no frames are returned rather than shifted ones.
    if (bytes.empty() || bytes.size() % size != 0) return frames;
    for (size_t at = 0; at < bytes.size(); at += size) frames.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return frames;
}

}  // namespace glintTest
