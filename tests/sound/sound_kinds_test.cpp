// Sound files as other programs write them, made here with the ffmpeg
// command: MP3 without an exact length header, at low rates, MPEG layer II,
// WAV holding GSM 6.10 or MP3, FLAC of unknown length, behind an ID3v2 tag,
// inside Ogg, after junk or starting at a frame header, a 12-bit FLAC (which
// ffmpeg can't write: written here), and a WAV of 16 channels (folded to
// stereo). Each loads in memory
// and streamed, says nothing on standard error, reports its length within
// 1 % (or 10 ms) of what ffmpeg decodes of it, and plays the tone to its end.
#include "sound/ofSoundPlayer.h"
#include "sound_support.h"
#include "support/capture.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace soundTest;
using glintTest::soundFiles::put;
using glintTest::soundFiles::slurp;

// What is done to the encoded file before it is loaded.
enum class Edit { none, id3Tag, junk, fromFrameHeader };

struct Kind {
    const char* name;
    const char* file;
    int sampleRate;      // of the tone encoded
    const char* encode;  // ffmpeg's output options; null: a 12-bit FLAC written here
    Edit edit = Edit::none;
    bool piped = false;  // written to a pipe: a FLAC then can't go back to fill in its length
};

std::ostream& operator<<(std::ostream& out, const Kind& k) { return out << k.name; }

const Kind kinds[] = {
    {"Mp3CbrWithId3v1", "cbr.mp3", 44100,
     "-c:a libmp3lame -b:a 64k -write_xing 0 -id3v2_version 0 -write_id3v1 1 -metadata title=glint"},
    {"Mp3VbrWithoutXing", "vbr.mp3", 44100, "-c:a libmp3lame -q:a 6 -write_xing 0"},
    {"Mp3WithInfoFrameAndId3v2", "info.mp3", 48000, "-c:a libmp3lame -b:a 96k -id3v2_version 3 -metadata title=glint"},
    {"Mpeg2Layer3", "low.mp3", 16000, "-c:a libmp3lame -b:a 24k -write_xing 0"},
    {"Mpeg25Layer3", "lowest.mp3", 8000, "-c:a libmp3lame -b:a 8k -write_xing 0"},
    {"Mpeg1Layer2", "tone.mp2", 32000, "-c:a mp2 -b:a 64k"},
    {"WavGsm", "gsm.wav", 8000, "-c:a libgsm_ms"},
    {"WavMp3", "mp3.wav", 44100, "-c:a libmp3lame -b:a 64k -ac 2 -f wav"},
    {"FlacOfUnknownLength", "unknown.flac", 44100, "-c:a flac -f flac", Edit::none, true},
    {"FlacAfterId3v2Tag", "tagged.flac", 44100, "-c:a flac", Edit::id3Tag},
    {"FlacInOgg", "flac.oga", 48000, "-c:a flac -ac 2 -f ogg"},
    {"FlacAfterJunk", "junk.flac", 44100, "-c:a flac", Edit::junk},
    {"FlacFromFrameHeader", "frames.flac", 22050, "-c:a flac", Edit::fromFrameHeader},
    {"Flac12Bit", "twelve.flac", 44100, nullptr},
    {"WavOf16Channels", "wide.wav", 44100,
     "-af 'pan=hexadecagonal|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0|c6=c0|c7=c0|c8=c0|c9=c0|c10=c0|c11=c0|c12=c0|"
     "c13=c0|c14=c0|c15=c0' -c:a pcm_s16le"},
};

constexpr double toneSeconds = 2.0;
constexpr int chunkFrames = rate / 100;  // the mix rendered 10 ms at a time

// An ID3v2.4 tag holding a title.
std::string id3Tag() {
    const std::string title = std::string("\x03", 1) + "glint tone";
    std::string frame = "TIT2";
    frame += std::string("\0\0\0", 3) + static_cast<char>(title.size()) + std::string("\0\0", 2) + title;
    return std::string("ID3\x04\0\0\0\0\0", 9) + static_cast<char>(frame.size()) + frame;
}

// The FLAC stream from its first frame on: the marker and metadata blocks dropped.
std::string fromFrameHeader(const std::string& flac) {
    std::size_t at = 4;
    while (at + 4 <= flac.size()) {
        const bool last = static_cast<unsigned char>(flac[at]) & 0x80;
        at += 4 + (static_cast<std::size_t>(static_cast<unsigned char>(flac[at + 1])) << 16 |
                   static_cast<unsigned char>(flac[at + 2]) << 8 | static_cast<unsigned char>(flac[at + 3]));
        if (last) break;
    }
    return at < flac.size() ? flac.substr(at) : "";
}

// Bits written most significant first.
struct Bits {
    std::string bytes;
    int used = 8;  // bits used of the last byte
    void put(unsigned long long value, int count) {
        while (count-- > 0) {
            if (used == 8) {
                bytes += '\0';
                used = 0;
            }
            if ((value >> count) & 1) bytes.back() = static_cast<char>(bytes.back() | (0x80 >> used));
            ++used;
        }
    }
};

unsigned crc(const std::string& bytes, std::size_t from, unsigned polynomial, int width) {
    const unsigned top = 1u << (width - 1), mask = (top << 1) - 1;
    unsigned value = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        value ^= static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << (width - 8);
        for (int b = 0; b < 8; ++b) value = (value & top ? (value << 1) ^ polynomial : value << 1) & mask;
    }
    return value;
}

// A mono 12-bit FLAC of the 440 Hz tone at 44.1 kHz: stream information
// (length and block sizes, no checksum) and frames of 4096 verbatim samples.
std::string flac12(double seconds) {
    constexpr int block = 4096, bits = 12;
    const long long total = static_cast<long long>(seconds * 44100) / 2 * 2;
    Bits out;
    out.put(0x664c6143, 32);  // "fLaC"
    out.put(0x80000022, 32);  // the last metadata block: stream information, 34 bytes
    out.put(block, 16);
    out.put(block, 16);
    out.put(0, 48);
    out.put(44100, 20);
    out.put(0, 3);  // one channel
    out.put(bits - 1, 5);
    out.put(static_cast<unsigned long long>(total), 36);
    out.put(0, 64);
    out.put(0, 64);
    for (long long at = 0, n = 0; at < total; at += block, ++n) {
        const int size = static_cast<int>(std::min<long long>(block, total - at));
        const std::size_t start = out.bytes.size();
        out.put(0xfff8, 16);
        out.put(0x7, 4);  // block size at the end of the header
        out.put(0x9, 4);  // 44.1 kHz
        out.put(0, 4);    // mono
        out.put(0x2, 3);  // 12 bits
        out.put(0, 1);
        out.put(static_cast<unsigned>(n), 8);  // frame number (below 128: one byte)
        out.put(static_cast<unsigned>(size - 1), 16);
        out.put(crc(out.bytes, start, 0x07, 8), 8);
        out.put(0x02, 8);  // a verbatim subframe
        for (int i = 0; i < size; ++i) {
            const double v = 0.5 * std::sin(2 * pi * 440 * static_cast<double>(at + i) / 44100);
            out.put(static_cast<unsigned>(std::lround(v * 2047)) & 0xfff, bits);
        }
        out.put(crc(out.bytes, start, 0x8005, 16), 16);
    }
    return out.bytes;
}

class SoundKindTest : public LoopbackTest, public testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        dir = testing::TempDir() + "glint-sound-kinds-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        LoopbackTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Encodes the tone as the kind says into dir/file; false when ffmpeg can't.
    bool make(const Kind& k, const std::string& path) {
        if (!k.encode) return put(path, flac12(toneSeconds));
        const std::string encoded = dir + "/encoded" + std::filesystem::path(k.file).extension().string();
        const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=" +
                                    std::to_string(k.sampleRate) + ":duration=" + std::to_string(toneSeconds) + " " +
                                    k.encode + (k.piped ? " - > " : " ") + encoded;
        if (std::system(command.c_str()) != 0) return false;
        const std::string bytes = slurp(encoded);
        std::filesystem::remove(encoded);
        switch (k.edit) {
        case Edit::none: return put(path, bytes);
        case Edit::id3Tag: return put(path, id3Tag() + bytes);
        case Edit::junk: return put(path, glintTest::soundFiles::randomBytes(1000, 20) + bytes);
        case Edit::fromFrameHeader: return put(path, fromFrameHeader(bytes));
        }
        return false;
    }

    // Milliseconds of sound ffmpeg decodes from path, or -1.
    double ffmpegMilliseconds(const std::string& path) {
        const std::string raw = dir + "/decoded.raw";
        const std::string command =
            "ffmpeg -nostdin -loglevel quiet -y -i " + path + " -f f32le -ac 1 -ar " + std::to_string(rate) + " " + raw;
        if (std::system(command.c_str()) != 0) return -1;
        const double frames = static_cast<double>(std::filesystem::file_size(raw)) / sizeof(float);
        std::filesystem::remove(raw);
        return frames * 1000 / rate;
    }

    std::string dir;
};

INSTANTIATE_TEST_SUITE_P(Files, SoundKindTest, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

TEST_P(SoundKindTest, LoadsMeasuresAndPlaysToTheEnd) {
    const Kind& k = GetParam();
    const std::string path = dir + "/" + k.file;
    ASSERT_TRUE(make(k, path)) << "ffmpeg could not make " << k.file;
    const double expected = ffmpegMilliseconds(path);
    ASSERT_GT(expected, 0) << "ffmpeg could not decode " << k.file;
    const double tolerance = std::max(10.0, expected / 100);
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "in memory");
        ofSoundPlayer player;
        testing::internal::CaptureStderr();
        bool loaded = false;
        const std::string out = glintTest::capturedStdout([&] { loaded = player.loadSound(path, stream); });
        EXPECT_TRUE(loaded) << out;
        EXPECT_EQ(out, "");
        if (!loaded) {
            testing::internal::GetCapturedStderr();
            continue;
        }

        // Half-way, by the length the player found.
        player.play();
        player.setPosition(0.5f);
        EXPECT_NEAR(2.0 * player.getPositionMS(), expected, tolerance);

        // From the start to the end: the tone heard all along, and then silence.
        player.setPosition(0.0f);
        std::vector<float> heard;
        int chunks = 0;
        const int limit = static_cast<int>(2 * expected / 10) + 20;
        while (player.getIsPlaying() && chunks < limit) {
            const Mix mix = render(chunkFrames);
            heard.insert(heard.end(), mix.samples.begin(), mix.samples.end());
            ofSoundUpdate();
            ++chunks;
        }
        EXPECT_NEAR(chunks * 10.0, expected, tolerance + 10);
        Mix played;
        played.samples = heard;
        const int from = played.frames() / 10, to = played.frames() * 9 / 10;
        EXPECT_NEAR(played.frequency(0, from, to), 440, 3);
        EXPECT_GT(played.rms(0, from, to), 0.03);
        EXPECT_GT(played.rms(0, to), 0.02) << "the end of the tone";
        EXPECT_FALSE(player.getIsPlaying());
        EXPECT_LT(render(chunkFrames).peak(0), 1e-6);

        // Looping from near the end: round to the start without a pause.
        player.setLoop(true);
        player.play();
        player.setPosition(0.9f);
        const Mix wrapped = render(static_cast<int>(expected * 0.3 * rate / 1000));
        EXPECT_GT(wrapped.rms(0, wrapped.frames() / 2), 0.03) << "after the wrap";
        EXPECT_NEAR(player.getPositionMS(), expected * 0.2, tolerance + 10);
        player.stop();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
