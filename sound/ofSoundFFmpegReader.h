// Reading a sound file through FFmpeg's libraries, for what libsndfile and
// libmpg123 refuse or misread: the file's best sound stream decoded and
// converted to interleaved float at the rate and channel count of its first
// sound, counted to its end, with frame-exact seeking.
#pragma once

#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVInputFormat;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

class ofSoundFFmpegReader {
public:
    ofSoundFFmpegReader() = default;
    ~ofSoundFFmpegReader();
    ofSoundFFmpegReader(const ofSoundFFmpegReader&) = delete;
    ofSoundFFmpegReader& operator=(const ofSoundFFmpegReader&) = delete;

    // Opens the regular file behind fd (taken over, closed with the reader;
    // name only guides the guess of the format) and decodes its first sound.
    // False, with the reason, when FFmpeg finds no sound it can decode.
    bool open(int fd, const std::string& name, std::string& reason);
    void close();

    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    // The length the stream's header announces in frames (0 when it tells
    // none), and whether the codec is lossless, so that fewer decoded frames
    // mean the file lost its tail.
    long long announced() const { return announcedFrames; }
    bool lossless() const { return losslessCodec; }

    // Reads up to nFrames interleaved frames into out; the frames read, 0 at
    // the end.
    int read(float* out, int nFrames);
    // Moves to frame, exactly: by the timestamps when they can be trusted,
    // else by decoding from the start. False when the file ends before it.
    bool seek(long long frame);

private:
    int fd = -1;
    std::string name;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    int stream = -1;
    int channelCount = 0;
    int rate = 0;
    long long announcedFrames = 0;
    bool losslessCodec = false;
    long long firstPts = 0;         // timestamp of the first sound, frame 0
    bool timestampsTrusted = false; // each frame's timestamp said where it lies, as far as decoded
    bool counting = true;           // decoding from the file's start: positions are counted, not taken
    std::vector<float> held;        // converted frames not yet read, interleaved
    std::size_t heldAt = 0;         // the first of them not yet read, in samples
    long long position = 0;         // the frame held[heldAt] is
    bool draining = false;          // the demuxer has ended; the decoder gives what it holds
    bool ended = false;             // nothing more comes out until the next seek
    int inFormat = -1;              // what the resampler was set up for
    int inRate = 0;
    unsigned long long inLayoutMask = 0;
    int inChannels = 0;

    bool openFile(std::string& reason);
    int openDemuxer(long long size, const AVInputFormat* forced);
    void closeFile();
    bool decodeMore();
    bool convert();
    void restart();
    bool skipTo(long long target);
};
