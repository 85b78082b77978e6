// Opening, demuxing and decoding a movie's picture through FFmpeg on the
// calling thread: frames numbered from their timestamps, frame-exact seeks
// and the frame converted to RGB pixels. Internal to the movie player.
#pragma once

#include "video/ofPixelFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <memory>
#include <string>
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

// Everything FFmpeg holds for one open movie, and where decoding stands.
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
    std::vector<unsigned char> upright;  // the frame as coded, before it is turned
    ofPixelConverter converter;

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
};
