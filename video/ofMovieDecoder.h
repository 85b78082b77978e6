// Opening, demuxing and decoding a movie's picture through FFmpeg: frames
// numbered from their timestamps, frame-exact seeks, the frame converted to
// RGB pixels, and a thread that decodes ahead while the movie plays.
// Internal to the movie player.
#pragma once

#include "video/ofPixelFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A rational as a double; 0 for a zero denominator.
inline double ofMovieSeconds(AVRational r) { return r.den != 0 ? static_cast<double>(r.num) / r.den : 0.0; }

// Opens the file at path into format, reads its streams and finds the best
// one of the type with a decoder for it: its index, or -1 with the reason
// (format, if opened, is the caller's to close).
int ofMovieOpenStream(const std::string& path, AVMediaType type, AVFormatContext*& format, const AVCodec*& decoder,
                      std::string& reason);

// Gives the decoder the demuxer's next packet when it belongs to stream, or
// tells it that the data have ended (draining is then set). False once the
// decoder has refused too many packets in a row.
bool ofMovieFeedDecoder(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, bool& draining,
                        int& badPackets);

// A decoder for the stream's parameters, on one thread, opened (maxPixels,
// when given, caps the pictures it takes): null with the reason when it
// can't be.
AVCodecContext* ofMovieOpenDecoder(const AVCodec* decoder, const AVCodecParameters* parameters, std::string& reason,
                                   int64_t maxPixels = 0);

// How the display matrix turns the picture: transposed (columns become
// rows), then mirrored across or down.
struct ofMovieOrientation {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;
};

// A frame decoded and converted ahead of the clock.
struct ofMovieFrame {
    int index = -1;
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> bgra;  // the same as BGRA, for the texture; empty when not made
};

// Copies w x h RGB pixels into BGRA ones, alpha opaque (what the texture
// takes without converting on upload).
void ofMovieRgbToBgra(const unsigned char* rgb, unsigned char* bgra, size_t pixels);

// Everything FFmpeg holds for one open movie, and where decoding stands.
//
// The decoder (the FFmpeg state, decodedIndex, the converter) belongs to
// one thread at a time: to the decode-ahead thread while it is let run, to
// the caller once holdAhead has returned. The thread decodes the frames
// that follow the decoded one and queues them converted; the caller takes
// them with takeAhead, or holds the thread, drops the queue and decodes
// itself (seeks, frames the thread has not reached). Only the queue and the
// flags below are shared, under lock; no decoding happens under it.
struct ofMovieDecoder {
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* scratch = nullptr;   // the decoder's output before it is known to be good
    AVFrame* decoded = nullptr;   // the last good frame out of the decoder
    int stream = -1;
    AVRational timeBase{1, 1};
    int64_t firstPts = 0;         // timestamp of frame 0
    std::vector<int64_t> frameTimes;  // timestamp of every frame, in order of presentation
    bool guessedTimes = false;    // some packets had no presentation time
    int64_t timeShift = 0;        // how late the decoder's guessed timestamps come
    ofMovieOrientation orientation;   // what the display matrix asks for
    double frameRate = 0.0;
    double duration = 0.0;
    int totalFrames = 0;
    int width = 0;                // the picture as shown, turned
    int height = 0;

    int decodedIndex = -1;        // index of the frame in decoded; -1 after a seek
    bool draining = false;        // the demuxer has ended; the decoder gives what it holds
    bool dataEnded = false;       // nothing more comes out of the decoder
    int shownIndex = -1;          // index of the frame in pixels
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> bgra;     // pixels as BGRA, for the texture
    bool bgraCurrent = false;            // bgra holds the frame in pixels
    std::vector<unsigned char> upright;  // the frame as coded, before it is turned
    ofPixelConverter converter;

    // Decoding ahead: shared with the thread under lock.
    std::thread worker;                // the decode-ahead thread, started on the first startAhead
    std::mutex lock;                   // guards the fields below
    std::condition_variable wake;      // the thread has something to do, or is to end
    std::condition_variable handedBack;  // the thread has stopped touching the decoder
    bool aheadRuns = false;            // the thread may decode
    bool aheadBusy = false;            // the thread holds the decoder right now
    bool aheadEnds = false;            // the thread is to finish
    bool aheadWraps = false;           // after the last frame, go on from frame 0
    bool aheadExhausted = false;       // the data ended (or failed) where the thread stands
    bool aheadBgra = false;            // the thread makes each frame's BGRA too (the texture is used)
    std::deque<ofMovieFrame> ready;    // frames decoded ahead, in the order they come
    std::vector<std::vector<unsigned char>> spare;  // pixel buffers to reuse
    std::vector<std::vector<unsigned char>> spareBgra;  // BGRA buffers to reuse
    long decodedAhead = 0;             // frames the thread has decoded and queued, ever

    static std::unique_ptr<ofMovieDecoder> open(const std::string& path, std::string& reason);

    ~ofMovieDecoder();

    // The index of a decoded frame: its timestamp's place among the frames'.
    int indexOf(const AVFrame* frame) const;

    // Decodes the next frame into decoded; false when the data have ended
    // (or failed for good), decoded then still holding the last good frame.
    bool decodeNext();

    // Moves the demuxer to the keyframe at or before frame n (to the start
    // of the file when from the start) and empties the decoder.
    void seekBefore(int n, bool fromStart);

    // Opens the file again, positioned at its start, the decoder kept.
    void reopen();

    // Opens the file again at its start and empties the decoder.
    void restart();

    // Has the demuxer skip every stream but the picture's.
    void onlyThePicture();

    // Reads every packet of the picture: the timestamps of the frames it
    // holds, in order of presentation, into frameTimes.
    void scanFrames();

    // Timestamp of frame n in the stream's time base.
    int64_t ptsOf(int n) const;

    // Whether the file's index shows a keyframe after the decoded frame and
    // at or before frame n: then a seek decodes less than going on would.
    bool keyframeBetween(int n) const;

    // Brings frame n (or the last frame there is, before it) into decoded.
    void decodeTo(int n);

    // Converts the decoded frame into the RGB pixels; false when it can't be.
    bool convertDecoded();

    // Converts the decoded frame, turned, into out (sized already); false
    // when it can't be.
    bool convertInto(std::vector<unsigned char>& out);

    // Lets the thread decode ahead from the decoded frame (starting it the
    // first time), wrapping to frame 0 after the last when wrap is set, and
    // making each frame's BGRA too when withBgra is set.
    void startAhead(bool wrap, bool withBgra);

    // Brings bgra up to the frame in pixels.
    void refreshBgra();

    // Asks the thread to stop after the frame in hand, without waiting.
    void pauseAhead();

    // Stops the thread and waits until it has handed the decoder back.
    void holdAhead();

    // Frame n from the queue into pixels (the frames queued before it are
    // dropped): true when it was there. shownIndex then names it.
    bool takeAhead(int n);

    // Empties the queue (the caller owns the decoder: holdAhead first).
    void dropAhead();

    // Ends the thread and waits for it; the queue is emptied.
    void endAhead();

private:
    // The thread's loop: decode, convert and queue while let run and the
    // queue has room.
    void runAhead();
};
