// Movies made by the tests: frames whose picture encodes their index (made
// with the framework's recorder), files remuxed or cut with FFmpeg's
// libraries, and small hand-written headers for the hostile cases.
#pragma once

#include "video/ofVideoPlayer.h"

#include <string>
#include <vector>

namespace glintTest {

// A player whose clock the test moves by hand, starting at startSeconds.
template <int startSeconds>
class ClockedPlayer : public ofVideoPlayer {
public:
    double now = startSeconds;

protected:
    double getClockSeconds() override { return now; }
};

// Frame pictures: eight vertical stripes, stripe b white when bit b of the
// index is set, black otherwise; a band along the bottom carries the index
// as a grey level (index x 8), so a colour read back also names the frame.
std::vector<unsigned char> indexFramePixels(int index, int w, int h);
// The index a frame's RGB pixels (rows top first) encode, read from the stripes.
int indexOfPixels(const unsigned char* rgb, int w, int h);
// The index in a window region drawn from such a frame, from read-back stripes.
int indexOfWindow(int x, int y, int w, int h);

// Records frames 0..count-1 at fps into path (any name the recorder takes);
// false when the recorder refused.
bool writeIndexMovie(const std::string& path, int count, float fps, int w = 64, int h = 48);

// What the sound stream of writeIndexMovieWithSound holds.
enum class MovieSound {
    Pcm,          // the samples as 16-bit PCM
    Undecodable,  // MP3 packets of zero bytes, as long as the samples: no decoder makes sound of them
    Aac,          // the samples through FFmpeg's AAC encoder, 128 kbit/s
};

// Records an index movie (as writeIndexMovie) and muxes it into path (the
// container by its name: .mkv, .mp4, ...) beside a sound stream of the
// interleaved samples (-1..1) at rate; false when FFmpeg refused.
bool writeIndexMovieWithSound(const std::string& path, int count, float fps, const std::vector<float>& samples,
                              int channels, int rate, MovieSound kind = MovieSound::Pcm, int w = 64, int h = 48);

// Copies every packet of src into dst with FFmpeg's muxer chosen by dst's
// name, without the front index an MP4 gets from the recorder. With
// gapSeconds, the packets from the eleventh on come that much later: a gap
// in the timestamps, as in a damaged file.
bool remux(const std::string& src, const std::string& dst, double gapSeconds = 0);

// Writes the first fraction of src's bytes to dst.
bool writeCut(const std::string& src, const std::string& dst, double fraction);

// Writes bytes to path.
void writeBytes(const std::string& path, const std::string& bytes);

// A raw YUV4MPEG movie: header text as given (e.g. "W64 H48 F30:1"), then
// frames of grey w x h 4:2:0 pixels.
void writeY4m(const std::string& path, const std::string& header, int w, int h, int frames);

// A WAV file of silence: a file with sound and no picture.
void writeWav(const std::string& path);

// Runs the ffmpeg command (quiet, overwriting) with these arguments; false
// when it fails.
bool runFfmpeg(const std::vector<std::string>& arguments);

// Every frame the ffmpeg command decodes from path, turned as it turns them
// and neither dropped nor repeated, as RGB frames of w x h; empty when it
// fails or its output is no whole number of such frames.
std::vector<std::vector<unsigned char>> ffmpegFrames(const std::string& path, int w, int h);

}  // namespace glintTest
