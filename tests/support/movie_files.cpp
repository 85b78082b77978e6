// Movie fixtures for the tests: index frames through the recorder, remuxing
// and cutting through FFmpeg's libraries, hand-written raw headers.
#include "support/movie_files.h"

#include "glint.h"
#include "support/pixels.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <fstream>
#include <iterator>

namespace glintTest {

namespace {

constexpr int stripes = 8;

}  // namespace

std::vector<unsigned char> indexFramePixels(int index, int w, int h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    const int band = h / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            int level;
            if (y >= h - band) {
                level = (index * 8) & 255;
            } else {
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
    const int y = (h - h / 4) / 2;
    for (int bit = 0; bit < stripes; ++bit) {
        const int x = (2 * bit + 1) * w / (2 * stripes);
        const unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
        if ((p[0] + p[1] + p[2]) / 3 > 127) index |= 1 << bit;
    }
    return index;
}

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
    return recorder.close();
}

bool remux(const std::string& src, const std::string& dst, double gapSeconds) {
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, src.c_str(), nullptr, nullptr) < 0) return false;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0;
    AVFormatContext* out = nullptr;
    ok = ok && avformat_alloc_output_context2(&out, nullptr, nullptr, dst.c_str()) >= 0;
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(out, nullptr);
        ok = stream != nullptr && avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) >= 0;
        if (ok) {
            stream->codecpar->codec_tag = 0;
            stream->time_base = in->streams[i]->time_base;
        }
    }
    ok = ok && avio_open(&out->pb, dst.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    for (int n = 0; ok && av_read_frame(in, packet) >= 0; ++n) {
        const AVRational timeBase = in->streams[packet->stream_index]->time_base;
        if (gapSeconds != 0 && n >= 10) {
            const auto gap = static_cast<int64_t>(gapSeconds * timeBase.den / timeBase.num);
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += gap;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts += gap;
        }
        av_packet_rescale_ts(packet, timeBase, out->streams[packet->stream_index]->time_base);
        ok = av_interleaved_write_frame(out, packet) >= 0;
        av_packet_unref(packet);
    }
    if (ok) ok = av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    if (out != nullptr) {
        avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    return ok;
}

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

void writeY4m(const std::string& path, const std::string& header, int w, int h, int frames) {
    std::string bytes = "YUV4MPEG2 " + header + " C420jpeg\n";
    for (int i = 0; i < frames; ++i) {
        bytes += "FRAME\n";
        bytes += std::string(static_cast<size_t>(w) * h, static_cast<char>(100 + i));
        bytes += std::string(static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2) * 2, static_cast<char>(128));
    }
    writeBytes(path, bytes);
}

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

}  // namespace glintTest
