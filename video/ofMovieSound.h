// A movie's sound track's feed: its sound stream decoded through FFmpeg and
// queued by movie time into a sound track, whose clock is then the movie's.
// Internal to the movie player.
#pragma once

#include "sound/ofSoundTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The movie's sound: a second demuxer on the same file that reads only the
// sound stream (so seeking and decoding the picture stay as they are), its
// decoder, the conversion to interleaved float and the track it plays on.
// Samples are queued by movie time: sample x of the track plays at movie
// time x / rate, so the track's clock is the movie's clock. One pass through
// the file lasts exactly as long as the picture: sound past the picture's
// end is cut, a sound that ends early (or fails to decode) goes on as
// silence, and a looping movie's passes follow each other without a gap.
struct ofMovieSound {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    double origin = 0.0;          // seconds of the stream's clock at which the picture's frame 0 shows
    int channels = 0;             // channels of the track (wider sound is folded to stereo)
    int rate = 0;                 // frames per second of the sound and of the track
    ofSoundTrack track;

    // Where queuing stands. Positions are counted in sound frames (one
    // sample per channel) of movie time: position x plays at x / rate.
    double passLength = 0.0;      // seconds of one pass (the picture's length)
    double passStartTime = 0.0;   // movie time at which the current pass began
    int pass = 0;                 // passes wrapped since then
    int64_t passStart = 0;        // position at which the current pass began
    int64_t passEnd = 0;          // position at which it ends
    int64_t next = 0;             // position of the next sound frame to queue
    bool wrap = false;            // at the pass's end, go on from the file's start
    bool finished = true;         // nothing more to queue until the next seek
    bool clocking = false;        // the track's clock is the movie's clock
    double heard = 0.0;           // the track's clock when last read
    int leg = -1;                 // palindrome: the forward leg last given sound

    // Where decoding stands.
    bool draining = false;        // the demuxer has ended; the decoder gives what it holds
    bool dataEnded = false;       // nothing more comes out of the decoder this pass
    bool fresh = true;            // the next decoded frame is the first after a seek
    bool fromStart = true;        // the demuxer was sent to the file's start
    std::vector<float> held;      // decoded samples not yet queued, interleaved
    int64_t heldStart = 0;        // position of held's first sound frame
    int64_t lastEnd = 0;          // position just after the last decoded sound frame
    std::vector<float> silence;   // zeros for gaps and for sound that ended early
    AVChannelLayout inLayout{};   // what the resampler was set up for
    int inFormat = -1;

    static std::unique_ptr<ofMovieSound> open(const std::string& path, AVFormatContext* probe, double origin,
                                              std::string& reason);

    ~ofMovieSound();

    int64_t toFrames(double seconds) const { return std::llround(seconds * rate); }

    // Sends the demuxer to the packet at or before second t of the file
    // (its first packet when there is none before) and empties the decoder.
    void seekFile(double t);

    // Sets the queue to start at movie time t in a pass that began at
    // passTime and lasts length seconds (then wrapping to the file's start,
    // or ending), dropping what the track held.
    void start(double t, double passTime, double length, bool wrapAround);

    // Drops what the track held and queues nothing: silence from movie time t.
    void silent(double t);

    // Decodes the next frame of sound into frame; false when the sound has
    // ended or failed for good.
    bool decodeNext();

    // Converts frame into held as interleaved float; false for a frame that
    // can't be (another rate, a layout the resampler refuses).
    bool convertFrame();

    // Places the decoded frame in movie time: by its timestamp right after
    // a seek, and whenever it strays from where the frame before it ended
    // (a gap or an overlap); otherwise straight after that frame, so that
    // timestamps rounded to a coarse time base cause no clicks.
    int64_t placeFrame() const;

    void queueSilence(int64_t frames);

    // Queues sound until the track holds at least wanted frames or there is
    // nothing more to queue before the next seek.
    void fill(int wanted);
};
