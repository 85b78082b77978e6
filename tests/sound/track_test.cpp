// The owner-fed track through the loopback mix: what it plays, at which
// level and rate, and its clock, exact to the sample.
#include "sound/ofSoundTrack.h"
#include "sound_support.h"
#include "support/capture.h"

#include <gtest/gtest.h>

namespace {

using namespace soundTest;

// Feeds samples to an ofSoundTrack, renders the loopback mix and checks sound, clock and queue
// against values worked out from frame counts. Time passes for a track through render(n), so n
// frames at the mix rate should move the clock by n / rate seconds times the speed, which is why
// tolerances can be a frame or two. The usual order is setup, queue, play, render; other tests
// leave out a step, pause, flush or shut the system down to see what the track keeps. The speed
// test runs on its own parameterised fixture, the rest on this one.
class TrackTest : public LoopbackTest {};

// Seconds of one frame: the clock's resolution under loopback rendering.
constexpr double frame = 1.0 / rate;

struct SpeedCase {
    float speed;
    // Pitch in Hz expected of the 440 Hz tone: speed moves pitch and tempo together, so this is
    // 440 * speed.
    double frequency;
};

class TrackSpeedTest : public LoopbackTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(TrackSpeedTest, ClockAndPitchFollowTheSpeed) {
    const SpeedCase c = GetParam();
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, rate));
    // Two seconds of tone outlast the quarter second rendered even at speed 2, which uses up half
    // a second, so the track can't run dry here.
    const std::vector<float> tone = sine(440, 2 * rate);
    track.queue(tone.data(), 2 * rate);
    track.setSpeed(c.speed);
    track.play();
    // Starting to play uses up nothing until frames are rendered.
    EXPECT_EQ(track.getQueuedFrames(), 2 * rate);
    const Mix mix = render(rate / 4);
    // The clock counts seconds of the track, not of the output: at speed 2 the 11025 rendered
    // frames move it by 0.5 s.
    EXPECT_NEAR(track.getPlayedSeconds(), 0.25 * c.speed, 1.5 * frame);
    EXPECT_NEAR(mix.frequency(0), c.frequency, c.frequency * 0.002);
    EXPECT_NEAR(mix.frequency(1), c.frequency, c.frequency * 0.002);
    // At speed 2 this expects 88200 - 22050 = 66150 frames left.
    EXPECT_NEAR(track.getQueuedFrames(), 2 * rate - 0.25 * c.speed * rate, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrackSpeedTest,
                         testing::Values(SpeedCase{1.0f, 440.0}, SpeedCase{2.0f, 880.0}, SpeedCase{0.5f, 220.0}),
                         [](const testing::TestParamInfo<SpeedCase>& info) {
                             // Test names can't hold a decimal point, so the speed goes in as
                             // whole percent: 0.5 becomes Speed50Percent.
                             return "Speed" + std::to_string(static_cast<int>(info.param.speed * 100)) + "Percent";
                         });

// Mixed like a player in the centre: each side at -3 dB, at the volume set.
TEST_F(TrackTest, MixedLikeAPlayerInTheCentre) {
    // A sine with a peak of 0.5 has an RMS of 0.5 / sqrt(2), about 0.354; centre then scales it to
    // the share one side gets.
    const double level = 0.5 / std::sqrt(2.0) * centre;
    const struct {
        const char* name;
        int channels;
        std::vector<float> samples;
        double left, right;  // RMS of each side at full volume
    } cases[] = {
        {"mono", 1, sine(440, rate / 2), level, level},
        {"stereo, left only", 2, sine(440, rate / 2, 2, 0.5f, 0), level, 0},
        {"stereo, right only", 2, sine(440, rate / 2, 2, 0.5f, 1), 0, level},
    };
    for (const auto& c : cases) {
        ofSoundTrack track;
        ASSERT_TRUE(track.setup(c.channels, rate));
        // Half a second is queued and two eighths are rendered, so both measurements see a full
        // signal.
        track.queue(c.samples.data(), rate / 2);
        track.play();
        const Mix full = render(rate / 8);
        track.setVolume(0.5f);
        const Mix half = render(rate / 8);
        // Levels are taken from frame 1000 on, so a transition at the start of a render, such as
        // after the volume change, doesn't count.
        EXPECT_NEAR(full.rms(0, 1000), c.left, 0.002) << c.name;
        EXPECT_NEAR(full.rms(1, 1000), c.right, 0.002) << c.name;
        EXPECT_NEAR(half.rms(0, 1000), c.left / 2, 0.002) << c.name;
        EXPECT_NEAR(half.rms(1, 1000), c.right / 2, 0.002) << c.name;
    }
}

// A 22050 Hz track in a 44100 Hz mix must keep its pitch and its time: played frame for frame it
// would sound at 880 Hz and its clock would read 0.5 s.
TEST_F(TrackTest, ResampledFromItsOwnRate) {
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, 22050));
    const std::vector<float> tone = sine(440, 22050, 1, 0.5f, -1, 22050);
    track.queue(tone.data(), 22050);
    track.play();
    const Mix mix = render(rate / 4);
    EXPECT_NEAR(mix.frequency(0, 1000), 440.0, 1.0);
    EXPECT_NEAR(track.getPlayedSeconds(), 0.25, 2.0 / 22050);
}

TEST_F(TrackTest, PauseHoldsTheClockAndFlushRestartsIt) {
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, rate));
    const std::vector<float> tone = sine(440, rate);
    track.queue(tone.data(), rate);
    track.play();
    render(rate / 10);
    track.setPaused(true);
    EXPECT_TRUE(track.isPaused());
    const Mix paused = render(rate / 10);
    // A tenth of a second was rendered before the pause and another during it; just the first
    // counts.
    EXPECT_NEAR(track.getPlayedSeconds(), 0.1, 1.5 * frame);
    EXPECT_LT(paused.peak(0), 1e-6);
    track.setPaused(false);
    render(rate / 10);
    EXPECT_NEAR(track.getPlayedSeconds(), 0.2, 1.5 * frame);

    // A seek: what was queued is dropped, the clock starts at the new time.
    track.flush(10.0);
    EXPECT_EQ(track.getQueuedFrames(), 0);
    EXPECT_DOUBLE_EQ(track.getPlayedSeconds(), 10.0);
    // The track is still in its playing state but has no samples, so the clock must stay at
    // exactly 10 s.
    const Mix empty = render(rate / 10);
    EXPECT_LT(empty.peak(0), 1e-6);
    EXPECT_DOUBLE_EQ(track.getPlayedSeconds(), 10.0);
    // No second play is needed after a flush: new samples alone set the track going again.
    track.queue(tone.data(), rate);
    render(rate / 10);
    EXPECT_NEAR(track.getPlayedSeconds(), 10.1, 1.5 * frame);
}

// In OpenAL, playing a source that already plays starts it over. Both calls must therefore leave a
// running track alone, or the clock would read about 0.1 s at the end instead of 0.2 s.
TEST_F(TrackTest, ResumingWhatPlaysKeepsItsPlace) {
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, rate));
    const std::vector<float> tone = sine(440, rate);
    track.queue(tone.data(), rate);
    track.play();
    render(rate / 10);
    track.setPaused(false);
    track.play();
    render(rate / 10);
    EXPECT_NEAR(track.getPlayedSeconds(), 0.2, 1.5 * frame);
    EXPECT_NEAR(track.getQueuedFrames(), rate - rate / 5, 1.5);
}

TEST_F(TrackTest, RunningDryWaitsForMoreSamples) {
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, rate));
    const std::vector<float> tone = sine(440, rate / 10);
    track.queue(tone.data(), rate / 10);
    track.play();
    const Mix dry = render(rate / 5);
    // Twice as much is rendered as was queued; the clock stops where the samples end.
    EXPECT_NEAR(track.getPlayedSeconds(), 0.1, 1.5 * frame);
    EXPECT_GT(dry.rms(0, 0, rate / 10), 0.2);
    // Silence is checked from one frame past the end of the tone.
    EXPECT_LT(dry.rms(0, rate / 10 + 1), 1e-6);
    track.queue(tone.data(), rate / 10);
    const Mix again = render(rate / 20);
    // The clock goes on from where it stopped: 0.1 s plus the 0.05 s just rendered, without the
    // silent gap.
    EXPECT_NEAR(track.getPlayedSeconds(), 0.15, 1.5 * frame);
    EXPECT_GT(again.rms(0), 0.2);
}

// Without setup each call must do nothing; flush(3.0) in particular must not set the clock, which
// stays at 0.
TEST_F(TrackTest, ClosedTrackIsHarmless) {
    ofSoundTrack track;
    const std::vector<float> tone = sine(440, 100);
    track.queue(tone.data(), 100);
    track.play();
    track.setPaused(true);
    track.flush(3.0);
    EXPECT_FALSE(track.isSetup());
    EXPECT_EQ(track.getQueuedFrames(), 0);
    EXPECT_EQ(track.getPlayedSeconds(), 0.0);
    EXPECT_LT(render(1000).peak(0), 1e-6);
}

TEST_F(TrackTest, RefusesWhatItCannotPlay) {
    ofSoundTrack track;
    const std::string out = glintTest::capturedStdout([&] {
        EXPECT_FALSE(track.setup(0, rate));
        EXPECT_FALSE(track.setup(2, 50));
        EXPECT_FALSE(track.setup(2, 10000000));
        // A refused setup must not spoil the object for a valid one. The assertion leaves just the
        // lambda when it fails, not the test.
        ASSERT_TRUE(track.setup(2, rate));
        track.setSpeed(0);
        track.setSpeed(-1);
    });
    // Beyond what OpenAL plays: bounded to it, said once.
    const std::string bounded = glintTest::capturedStdout([&] {
        track.setSpeed(1e9f);
        // Also above the limit, but it must add no second warning.
        track.setSpeed(1e5f);
    });
    // Comparing the whole output also fails the test on an extra line, for example one from the
    // setup that succeeds.
    EXPECT_EQ(out,
              "OF_WARNING: ofSoundTrack: can't play 0 channels at 44100 Hz\n"
              "OF_WARNING: ofSoundTrack: can't play 2 channels at 50 Hz\n"
              "OF_WARNING: ofSoundTrack: can't play 2 channels at 10000000 Hz\n"
              "OF_WARNING: ofSoundTrack: speed 0 refused, it must be above 0\n"
              "OF_WARNING: ofSoundTrack: speed -1 refused, it must be above 0\n");
    EXPECT_EQ(bounded, "OF_WARNING: ofSoundTrack: speed 1e+09 is faster than OpenAL plays, using 255\n");
    EXPECT_EQ(track.getSpeed(), 255.0f);
}

TEST_F(TrackTest, ClosingTheSystemClosesTheTrack) {
    ofSoundTrack track;
    ASSERT_TRUE(track.setup(1, rate));
    const std::vector<float> tone = sine(440, rate);
    track.queue(tone.data(), rate);
    track.play();
    render(1000);
    // The system goes away while the track object lives on and is playing; later calls must find
    // it closed and queue nothing.
    ofSoundShutdown();
    EXPECT_FALSE(track.isSetup());
    track.queue(tone.data(), rate);
    track.play();
    EXPECT_EQ(track.getQueuedFrames(), 0);
}

}  // namespace
