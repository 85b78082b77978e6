// Reading sound files as interleaved float frames: libsndfile for WAV, AIFF,
// FLAC, Ogg Vorbis, Opus and the rest, libmpg123 for MPEG audio (told to
// keep quiet about broken files), and FFmpeg's libraries for what those two
// refuse or misread. Only regular files are opened; a file whose length is
// not announced, or not exactly, is measured, and a file that announces
// what it can't hold is refused.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

class ofSoundFFmpegReader;
struct mpg123_handle_struct;

class ofSoundDecoder {
public:
    ofSoundDecoder();
    ~ofSoundDecoder();
    ofSoundDecoder(const ofSoundDecoder&) = delete;
    ofSoundDecoder& operator=(const ofSoundDecoder&) = delete;

    // Opens path for reading. False, with the reason in failure(), when it
    // is missing, not a regular file, not sound any of the libraries
    // decodes, truncated, or holds a channel count, rate or length outside
    // what is played here. knownFrames, when given, is the length an earlier
    // open found for the same file: it is taken as it is, nothing measured.
    bool open(const std::string& path, long long knownFrames = -1);
    void close();
    // Why the last open failed, a few words.
    const std::string& failure() const { return reason; }

    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    // The sound's length in frames: announced and checked at the end, or
    // counted by decoding; for MPEG audio whose header tells no exact length,
    // found by scanning the frames, which may count one more than decodes.
    long long frames() const { return frameCount; }
    // Whether frames() is exactly what reading from the start gives.
    bool exactLength() const { return exact; }

    // Reads up to nFrames interleaved frames into out; the frames read, 0 at
    // the end or when the file can't be read further.
    int read(float* out, int nFrames);
    // Moves to frame (0..frames()); false when the file can't go there.
    bool seek(long long frame);
    // The frame the next read starts at.
    long long tell() const { return position; }

    // Longest file played from memory (samples of both sides, in bytes) and
    // longest file streamed (seconds): anything longer is refused.
    static constexpr long long maxMemoryBytes = 512LL << 20;
    static constexpr long long maxStreamSeconds = 24LL * 3600;

private:
    // What an attempt with one library came to.
    enum class Outcome { opened, tryNext, refused };

    SNDFILE* sndfile = nullptr;
    mpg123_handle_struct* mpeg = nullptr;
    std::unique_ptr<ofSoundFFmpegReader> ffmpeg;
    int fd = -1;  // the file, checked regular; each library reads its own copy but libmpg123
    int channelCount = 0;
    int rate = 0;
    long long frameCount = 0;
    bool exact = false;
    long long position = 0;
    std::string reason;

    bool fail(const std::string& why);
    Outcome openMpeg(bool scan);
    Outcome openSndfile();
    Outcome openFFmpeg(const std::string& path);
    bool measure();
    bool checkLength(long long knownFrames);
};
