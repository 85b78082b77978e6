// Reading sound files as interleaved float frames: libsndfile for WAV, AIFF,
// FLAC, Ogg Vorbis, Opus and the rest, libmpg123 for MPEG audio (told to
// keep quiet about broken files). Only regular files are opened, and a file
// that announces what it can't hold is refused before anything is decoded.
#pragma once

#include <sndfile.h>

#include <string>

struct mpg123_handle_struct;

class ofSoundDecoder {
public:
    ofSoundDecoder() = default;
    ~ofSoundDecoder();
    ofSoundDecoder(const ofSoundDecoder&) = delete;
    ofSoundDecoder& operator=(const ofSoundDecoder&) = delete;

    // Opens path for reading. False, with the reason in failure(), when it
    // is missing, not a regular file, not sound, truncated, or announces a
    // channel count, rate or length outside what is played here.
    bool open(const std::string& path);
    void close();
    // Why the last open failed, a few words.
    const std::string& failure() const { return reason; }

    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    // The length the file announces, in frames.
    long long frames() const { return frameCount; }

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
    SNDFILE* sndfile = nullptr;
    mpg123_handle_struct* mpeg = nullptr;
    int fd = -1;  // the MPEG reader's file (libsndfile closes its own)
    int channelCount = 0;
    int rate = 0;
    long long frameCount = 0;
    long long position = 0;
    std::string reason;

    bool fail(const char* why);
    bool openMpeg();
    bool openSndfile();
};
