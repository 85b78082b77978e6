// A movie's sound track heard through the loopback mix: a movie of index
// frames whose sound is silent but for a tone from frame 30 to frame 45,
// played as a sketch would (update, then a sixtieth of a second of sound),
// so that when the tone is heard and which frame is shown then can be
// compared sample by sample; pause, stop, seeks, loops, speed and volume.
#include "glint.h"
#include "sound_support.h"
#include "support/capture.h"
#include "support/movie_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace soundTest;

constexpr int movieFrames = 60;             // 2 s at 30 fps
constexpr double fps = 30.0;
constexpr int toneFrom = 30;                // the tone sounds over frames 30..44
constexpr int toneTo = 45;
constexpr double toneHz = 1000.0;
constexpr float toneLevel = 0.5f;
const double toneRms = toneLevel / std::sqrt(2.0) * centre;  // heard on each side, mixed like a player in the centre
constexpr int step = rate / 60;             // sound rendered between two updates
constexpr double loud = 0.05;               // a sample above this is the tone

// A player whose wall clock the test moves: it runs wallFactor times as
// fast as the rendered sound, so a picture following it instead of the
using ClockedPlayer = glintTest::ClockedPlayer<100>;

// What a run of the sketch loop gave: the sound, and the frame shown at
// each update with the rendered time then.
struct Heard {
    Mix mix;
    std::vector<int> shown;

    // Seconds into the run of the first loud sample at or after from
    // seconds; -1 if none.
    double onset(double from = 0.0) const {
        for (int i = static_cast<int>(from * rate); i < mix.frames(); ++i)
            if (std::fabs(mix.at(i, 0)) > loud) return static_cast<double>(i) / rate;
        return -1.0;
    }
    // The largest sample on the left over frames [from, to).
    double peak(int from, int to) const {
        double p = 0;
        for (int i = from; i < to && i < mix.frames(); ++i) p = std::max(p, std::fabs(static_cast<double>(mix.at(i, 0))));
        return p;
    }
    // Seconds into the run of the first quiet stretch (a tone's period and
    // more) at or after from seconds; -1 if none.
    double quietFrom(double from) const {
        const int stretch = static_cast<int>(rate / toneHz);
        int quiet = 0;
        for (int i = static_cast<int>(from * rate); i < mix.frames(); ++i) {
            quiet = std::fabs(mix.at(i, 0)) > 1e-4 ? 0 : quiet + 1;
            if (quiet == stretch) return static_cast<double>(i - stretch + 1) / rate;
        }
        return -1.0;
    }
    // Starts of the tone: onsets at least a quarter of a second apart.
    std::vector<double> onsets() const {
        std::vector<double> found;
        for (double t = onset(); t >= 0; t = onset(quietFrom(t) < 0 ? 1e9 : quietFrom(t))) found.push_back(t);
        return found;
    }
};

class MovieSoundTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
    }
    void TearDown() override { LoopbackTest::TearDown(); }

    // The 2 s movie with its tone, mono at the mix rate, or with the given sound.
    std::string toneMovie(glintTest::MovieSound kind = glintTest::MovieSound::Pcm, int channels = 1,
                          const std::string& container = "mkv") {
        const std::string path =
            dir + "/tone" + std::to_string(static_cast<int>(kind)) + "-" + std::to_string(channels) + "." + container;
        std::vector<float> samples(static_cast<size_t>(2 * rate) * channels, 0.0f);
        for (int i = static_cast<int>(toneFrom / fps * rate); i < static_cast<int>(toneTo / fps * rate); ++i) {
            const double t = i / static_cast<double>(rate) - toneFrom / fps;
            for (int c = 0; c < channels; ++c)
                samples[static_cast<size_t>(i) * channels + c] = toneLevel * static_cast<float>(std::sin(2 * pi * toneHz * t));
        }
        EXPECT_TRUE(glintTest::writeIndexMovieWithSound(path, movieFrames, static_cast<float>(fps), samples, channels, rate, kind));
        return path;
    }

    // Loads path into the player, texture off.
    void load(ClockedPlayer& player, const std::string& path) {
        player.setUseTexture(false);
        ASSERT_TRUE(player.loadMovie(path));
    }

    // Runs the sketch loop for seconds: update (checking that the pixels
    // show the frame the player names), then a step of sound while the wall
    // clock moves on wallFactor times as much.
    Heard sketchLoop(ClockedPlayer& player, double seconds, double wallFactor = 1.0) {
        Heard run;
        const int steps = static_cast<int>(std::lround(seconds * rate / step));
        for (int i = 0; i < steps; ++i) {
            player.update();
            const int frame = player.getCurrentFrame();
            EXPECT_EQ(glintTest::indexOfPixels(player.getPixels(), 64, 48), frame) << "update " << i;
            run.shown.push_back(frame);
            const Mix mix = render(step);
            run.mix.samples.insert(run.mix.samples.end(), mix.samples.begin(), mix.samples.end());
            player.now += wallFactor * step / rate;
        }
        return run;
    }

    glintTest::TempFolder folder;
    const std::string dir = folder.path();
};

// The frame due at movie time t under a loop state.
int dueAt(double t, int loopState) {
    const int frame = static_cast<int>(std::floor(t * fps + 1e-6));
    if (loopState == OF_LOOP_NONE) return std::min(frame, movieFrames - 1);
    if (loopState == OF_LOOP_NORMAL) return frame % movieFrames;
    const int period = 2 * (movieFrames - 1);
    const int in = frame % period;
    return in < movieFrames ? in : period - in;
}

// Every update showed the frame due at its time (time since start x speed)
// give or take one frame.
void expectPictureFollows(const Heard& run, double speed, int loopState, double start = 0.0) {
    for (size_t i = 0; i < run.shown.size(); ++i) {
        const double t = start + static_cast<double>(i) * step / rate * speed;
        const int due = dueAt(t, loopState);
        EXPECT_LE(std::abs(run.shown[i] - due), 1) << "update " << i << " at movie time " << t;
    }
}

struct SpeedCase {
    const char* name;
    float speed;
    glintTest::MovieSound kind;
    const char* container;
    double tolerance;  // seconds the tone's start and end may be off
    double level;      // the tone's RMS may be off by this much
};

class MovieSoundSpeedTest : public MovieSoundTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(MovieSoundSpeedTest, ToneIsHeardWithItsFrames) {
    const SpeedCase& c = GetParam();
    const float speed = c.speed;
    ClockedPlayer player;
    load(player, toneMovie(c.kind, 1, c.container));
    player.setSpeed(speed);
    player.play();
    // The wall clock runs three times as fast: the picture must follow the sound.
    const Heard run = sketchLoop(player, (toneTo / fps + 0.3) / speed, 3.0);
    const double onset = run.onset();
    EXPECT_NEAR(onset, toneFrom / fps / speed, c.tolerance);
    const double end = run.quietFrom(onset);
    EXPECT_NEAR(end, toneTo / fps / speed, c.tolerance);
    const int from = static_cast<int>(onset * rate) + 200, to = static_cast<int>(end * rate) - 200;
    EXPECT_NEAR(run.mix.frequency(0, from, to), toneHz * speed, toneHz * speed * 0.005);
    EXPECT_NEAR(run.mix.rms(1, from, to), toneRms, c.level);
    expectPictureFollows(run, speed, OF_LOOP_NORMAL);
    // At the update nearest the tone's start, its first frame is shown.
    const size_t at = static_cast<size_t>(std::lround(onset * rate / step));
    EXPECT_LE(std::abs(run.shown.at(at) - toneFrom), 1);
}

// 16-bit PCM in MKV at three speeds; AAC in MP4, whose encoder's start-up
// samples the file's edit list hides, and whose lossy tone rings on a
// little after its end.
INSTANTIATE_TEST_SUITE_P(
    Speeds, MovieSoundSpeedTest,
    testing::Values(SpeedCase{"PcmMkv", 1.0f, glintTest::MovieSound::Pcm, "mkv", 0.002, 0.01},
                    SpeedCase{"PcmMkvTwiceAsFast", 2.0f, glintTest::MovieSound::Pcm, "mkv", 0.002, 0.01},
                    SpeedCase{"PcmMkvHalfSpeed", 0.5f, glintTest::MovieSound::Pcm, "mkv", 0.002, 0.01},
                    SpeedCase{"AacMp4", 1.0f, glintTest::MovieSound::Aac, "mp4", 0.004, 0.01}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// A device takes sound in blocks of 2048 frames (46 ms), so its clock
// reads up to that much late between them, though on average it keeps pace
// with the wall clock. A sketch updating every thirtieth of a second still
// sees every frame in turn, none skipped or shown twice: the picture
// follows the sound's clock at its earliest reading, not its late ones.
TEST_F(MovieSoundTest, ADeviceTakingBigBlocksDropsNoFrame) {
    ClockedPlayer player;
    load(player, toneMovie());
    player.play();
    player.update();
    constexpr int block = 2048;
    long long taken = 0;
    for (int i = 1; i < movieFrames; ++i) {
        player.now += 1.0 / fps;
        // The blocks the device has taken by now, at the latest reading.
        const double heard = (i + 0.5) / fps * rate;
        while (taken + block <= heard) {
            render(block);
            taken += block;
        }
        player.update();
        ASSERT_EQ(player.getCurrentFrame(), i) << "update " << i << ", sound clock " << taken / static_cast<double>(rate);
        ASSERT_EQ(glintTest::indexOfPixels(player.getPixels(), 64, 48), i);
    }
}

TEST_F(MovieSoundTest, PauseAndStopHoldSoundAndPicture) {
    ClockedPlayer player;
    load(player, toneMovie());
    player.play();
    sketchLoop(player, 1.2);
    player.setPaused(true);
    const int held = player.getCurrentFrame();
    EXPECT_NEAR(held, 36, 1);
    const Heard paused = sketchLoop(player, 0.5);
    EXPECT_LT(paused.mix.peak(0), 1e-6);
    for (int frame : paused.shown) EXPECT_EQ(frame, held);

    // Resumed, the tone goes on where it stopped: 0.3 s more of it.
    player.setPaused(false);
    const Heard resumed = sketchLoop(player, 0.5);
    EXPECT_GT(resumed.mix.rms(0, 0, rate / 10), 0.2);
    EXPECT_NEAR(resumed.quietFrom(0), toneTo / fps - 1.2, 0.002);
    expectPictureFollows(resumed, 1.0, OF_LOOP_NORMAL, 1.2);

    // Stopped: silence on the first frame; played again, from the start.
    player.stop();
    const Heard stopped = sketchLoop(player, 0.5);
    EXPECT_LT(stopped.mix.peak(0), 1e-6);
    for (int frame : stopped.shown) EXPECT_EQ(frame, 0);
    player.play();
    const Heard again = sketchLoop(player, 1.2);
    EXPECT_NEAR(again.onset(), toneFrom / fps, 0.002);
    expectPictureFollows(again, 1.0, OF_LOOP_NORMAL);
}

struct SeekCase {
    const char* name;
    double playFirst;                          // seconds played before the seek
    bool paused;                               // the seek happens while paused
    std::function<void(ofVideoPlayer&)> seek;
    int frame;                                 // the frame shown after it
};

class MovieSoundSeekTest : public MovieSoundTest, public testing::WithParamInterface<SeekCase> {};

TEST_P(MovieSoundSeekTest, SoundResumesFromTheNewPlace) {
    const SeekCase& c = GetParam();
    ClockedPlayer player;
    load(player, toneMovie());
    player.play();
    sketchLoop(player, c.playFirst);
    if (c.paused) player.setPaused(true);
    c.seek(player);
    EXPECT_EQ(player.getCurrentFrame(), c.frame);
    if (c.paused) {
        EXPECT_LT(sketchLoop(player, 0.2).mix.peak(0), 1e-6);
        player.setPaused(false);
    }
    const double start = c.frame / fps;
    const Heard run = sketchLoop(player, toneTo / fps - start + 0.2);
    // Within 2 ms: MKV stores the sound's timestamps in milliseconds.
    if (c.frame < toneFrom) {
        EXPECT_LT(run.peak(0, static_cast<int>((toneFrom / fps - start - 0.002) * rate)), loud);
        EXPECT_NEAR(run.onset(), toneFrom / fps - start, 0.002);
    } else {
        EXPECT_NEAR(run.onset(), 0.0, 0.001);
        EXPECT_NEAR(run.quietFrom(0), toneTo / fps - start, 0.002);
    }
    expectPictureFollows(run, 1.0, OF_LOOP_NORMAL, start);
}

INSTANTIATE_TEST_SUITE_P(
    Seeks, MovieSoundSeekTest,
    testing::Values(SeekCase{"SetFrameIntoTheTone", 0.3, false, [](ofVideoPlayer& p) { p.setFrame(30); }, 30},
                    SeekCase{"SetPositionIntoTheTone", 0.3, false, [](ofVideoPlayer& p) { p.setPosition(0.6f); }, 36},
                    SeekCase{"FirstFrameFromTheTone", 1.2, false, [](ofVideoPlayer& p) { p.firstFrame(); }, 0},
                    SeekCase{"SetFrameBeforeTheTone", 1.2, false, [](ofVideoPlayer& p) { p.setFrame(20); }, 20},
                    SeekCase{"NextFrameWhilePaused", 0.9, true, [](ofVideoPlayer& p) { p.nextFrame(); }, 27},
                    SeekCase{"PreviousFrameWhilePaused", 1.2, true, [](ofVideoPlayer& p) { p.previousFrame(); }, 34},
                    SeekCase{"SetFrameWhilePaused", 0.2, true, [](ofVideoPlayer& p) { p.setFrame(40); }, 40}),
    [](const testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(MovieSoundTest, VolumeScalesTheSound) {
    ClockedPlayer player;
    player.setVolume(0.5f);
    load(player, toneMovie());
    player.play();
    player.setFrame(toneFrom);
    const double full = toneRms;
    for (float volume : {0.5f, 1.0f, 0.25f, 0.0f}) {
        if (volume != 0.5f) player.setVolume(volume);
        EXPECT_EQ(player.getVolume(), volume);
        const Heard run = sketchLoop(player, 0.1);
        for (int side = 0; side < 2; ++side)
            EXPECT_NEAR(run.mix.rms(side, step), full * volume, 0.005) << "volume " << volume << " side " << side;
    }
}

struct LoopCase {
    const char* name;
    int loopState;
    std::vector<double> onsets;  // seconds after play at which the tone starts
};

class MovieSoundLoopTest : public MovieSoundTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(MovieSoundLoopTest, ToneFollowsTheLoop) {
    const LoopCase& c = GetParam();
    ClockedPlayer player;
    load(player, toneMovie());
    player.setLoopState(c.loopState);
    player.play();
    const Heard run = sketchLoop(player, 5.2);
    const std::vector<double> onsets = run.onsets();
    ASSERT_EQ(onsets.size(), c.onsets.size());
    for (size_t i = 0; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i], c.onsets[i], 1.0 / fps) << "onset " << i;
    // The first tone is exact; later ones within a frame (a palindrome's
    // silent leg runs on the wall clock).
    EXPECT_NEAR(onsets[0], c.onsets[0], 0.002);
    expectPictureFollows(run, 1.0, c.loopState);
    EXPECT_EQ(player.getIsMovieDone(), c.loopState == OF_LOOP_NONE);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, MovieSoundLoopTest,
    testing::Values(LoopCase{"Normal", OF_LOOP_NORMAL, {1.0, 3.0, 5.0}},
                    // Forward 0..2 s with sound, back to frame 0 at 3.93 s in silence, forward again.
                    LoopCase{"Palindrome", OF_LOOP_PALINDROME, {1.0, 2.0 * (movieFrames - 1) / fps + 1.0}},
                    LoopCase{"None", OF_LOOP_NONE, {1.0}}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

struct SilentCase {
    const char* name;
    bool withSoundStream;
    glintTest::MovieSound kind;
};

class SilentMovieTest : public MovieSoundTest, public testing::WithParamInterface<SilentCase> {};

// A movie without sound, or with sound no decoder makes anything of, plays
// its picture (on the wall clock, or on a track of silence) and is silent.
TEST_P(SilentMovieTest, PicturePlaysInSilence) {
    const SilentCase& c = GetParam();
    std::string path = dir + "/plain.mkv";
    if (c.withSoundStream) {
        path = toneMovie(c.kind);
    } else {
        ASSERT_TRUE(glintTest::writeIndexMovie(path, movieFrames, static_cast<float>(fps)));
    }
    ClockedPlayer player;
    const std::string out = glintTest::capturedStdout([&] { load(player, path); });
    EXPECT_EQ(out, "");
    player.play();
    const Heard run = sketchLoop(player, 1.8);
    EXPECT_LT(run.mix.peak(0), 1e-6);
    expectPictureFollows(run, 1.0, OF_LOOP_NORMAL);
    EXPECT_GE(run.shown.back(), 50);
}

INSTANTIATE_TEST_SUITE_P(Movies, SilentMovieTest,
                         testing::Values(SilentCase{"NoSoundStream", false, glintTest::MovieSound::Pcm},
                                         SilentCase{"UndecodableSound", true, glintTest::MovieSound::Undecodable}),
                         [](const testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

struct CodecCase {
    const char* name;
    const char* file;                   // the container by its extension
    std::vector<std::string> encoding;  // the ffmpeg command's codec arguments
};

class MovieSoundCodecTest : public MovieSoundTest, public testing::WithParamInterface<CodecCase> {};

// The tone muxed by the ffmpeg command in each container and sound codec a
// movie commonly has is heard at its level and pitch, with its frames
// (lossy codecs: within a few milliseconds and a little of the level). The
// picture (H.264 with B-frames) keeps its frames where AVI stores no
// presentation times.
TEST_P(MovieSoundCodecTest, ToneIsHeard) {
    const CodecCase& c = GetParam();
    std::vector<float> samples(static_cast<size_t>(2 * rate), 0.0f);
    for (int i = static_cast<int>(toneFrom / fps * rate); i < static_cast<int>(toneTo / fps * rate); ++i)
        samples[i] = toneLevel * static_cast<float>(std::sin(2 * pi * toneHz * (i / static_cast<double>(rate))));
    ASSERT_TRUE(writeSound(dir + "/tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, rate, samples));
    ASSERT_TRUE(glintTest::writeIndexMovie(dir + "/index.mkv", movieFrames, static_cast<float>(fps)));
    std::vector<std::string> arguments = {"-i", dir + "/index.mkv", "-i", dir + "/tone.wav", "-map", "0:v", "-map", "1:a"};
    arguments.insert(arguments.end(), c.encoding.begin(), c.encoding.end());
    arguments.push_back(dir + "/" + c.file);
    ASSERT_TRUE(glintTest::runFfmpeg(arguments));

    ClockedPlayer player;
    std::string out;
    out = glintTest::capturedStdout([&] { load(player, dir + "/" + c.file); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(player.getTotalNumFrames(), movieFrames);
    player.play();
    const Heard run = sketchLoop(player, toneTo / fps + 0.3, 3.0);
    // MP3 rings a little before a sudden tone (pre-echo of its long blocks).
    EXPECT_NEAR(run.onset(), toneFrom / fps, 0.05);
    const int from = static_cast<int>((toneFrom / fps + 0.03) * rate), to = static_cast<int>((toneTo / fps - 0.03) * rate);
    EXPECT_NEAR(run.mix.frequency(0, from, to), toneHz, toneHz * 0.005);
    EXPECT_NEAR(run.mix.rms(0, from, to), toneRms, 0.03);
    expectPictureFollows(run, 1.0, OF_LOOP_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, MovieSoundCodecTest,
    testing::Values(CodecCase{"Mp3InAvi", "mp3.avi", {"-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-c:a", "libmp3lame", "-b:a", "128k"}},
                    CodecCase{"Mp3InMp4", "mp3.mp4", {"-c:v", "copy", "-c:a", "libmp3lame", "-b:a", "128k"}},
                    CodecCase{"VorbisInMkv", "vorbis.mkv", {"-c:v", "copy", "-c:a", "libvorbis"}},
                    CodecCase{"OpusInWebm", "opus.webm", {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libopus"}},
                    CodecCase{"Mp2InMpeg", "mp2.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-b:a", "192k"}},
                    CodecCase{"Ac3InTs", "ac3.ts", {"-c:v", "copy", "-c:a", "ac3"}},
                    CodecCase{"PcmInMov", "pcm.mov", {"-c:v", "copy", "-c:a", "pcm_s16le"}}),
    [](const testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

TEST_F(MovieSoundTest, StereoSoundKeepsItsSidesAndClosesWithTheMovie) {
    ClockedPlayer player;
    load(player, toneMovie(glintTest::MovieSound::Pcm, 2));
    player.play();
    player.setFrame(toneFrom);
    const Heard run = sketchLoop(player, 0.2);
    for (int side = 0; side < 2; ++side) EXPECT_NEAR(run.mix.rms(side, step), toneRms, 0.01);
    player.closeMovie();
    EXPECT_LT(render(step).peak(0), 1e-6);
}

// The audio system closed under a playing movie (as the exit path may do
// first): the picture goes on by the wall clock from where the sound was.
TEST_F(MovieSoundTest, PictureOutlivesTheAudioSystem) {
    ClockedPlayer player;
    load(player, toneMovie());
    player.play();
    sketchLoop(player, 0.5, 3.0);
    ofSoundShutdown();
    const Heard run = sketchLoop(player, 1.0);
    expectPictureFollows(run, 1.0, OF_LOOP_NORMAL, 0.5);
    EXPECT_GE(run.shown.back(), 43);
}

}  // namespace
