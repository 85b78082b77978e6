// The sound player through the loopback mix: pitch, level, pan, position,
// loop, stop and multiplay measured on the rendered samples, for sounds
// held in memory and streamed alike; the spectrum of the mix; every format
// the decoders read. Fixtures are written by the tests with libsndfile.
#include "sound/ofSoundPlayer.h"
#include "sound/ofSoundSystem.h"
#include "sound_support.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace soundTest;

// A working directory whose data/ folder holds the fixtures.
class PlayerTest : public LoopbackTest {
protected:
    // The base set-up runs first and the base tear-down first too. The process id in the folder's
    // name keeps test processes running side by side out of each other's fixtures. The old working
    // directory is read before the move, since TearDown needs it to go back.
    void SetUp() override {
        LoopbackTest::SetUp();
        root = testing::TempDir() + "glint-sound-" + std::to_string(getpid());
        std::filesystem::create_directories(root + "/data");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    void TearDown() override {
        LoopbackTest::TearDown();
        // The process leaves the folder before it is deleted. Otherwise it would stand in a
        // directory that no longer exists, and the next SetUp would throw when it asks for the
        // current path.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    // Writes data/name as a 16-bit WAV (or the given format).
    void fixture(const std::string& name, const std::vector<float>& samples, int channels = 1,
                 int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int sampleRate = rate) {
        // An ASSERT in a helper returns from the helper alone, so the test goes on after a failed
        // write. That is why the tests follow it with an ASSERT on loadSound, which ends them
        // there. The samples are interleaved when channels is above 1.
        ASSERT_TRUE(writeSound(root + "/data/" + name, format, channels, sampleRate, samples)) << name;
    }
    std::string root;
    std::filesystem::path previous;
};

// Each behaviour for a sound in memory and for a streamed one.
class PlayerModeTest : public PlayerTest, public testing::WithParamInterface<bool> {};

// The parameter is handed to loadSound as its stream argument, so each TEST_P below runs twice on
// the same expectations: a difference between the two ways of playing shows up as one failing
// variant.
INSTANTIATE_TEST_SUITE_P(MemoryAndStreamed, PlayerModeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "Memory"; });

// One player is replayed for each speed without a stop between: with multiplay off, play restarts
// its one voice. Half a second of mix at speed 2 uses up one second of the sound, well inside the
// four written. The tolerance is 0.2 %, so 0.88 Hz at 440 Hz.
TEST_P(PlayerModeTest, SpeedSetsPitch) {
    fixture("tone.wav", sine(440, 4 * rate));
    const struct {
        float speed;
        double frequency;
    } cases[] = {{1.0f, 440.0}, {2.0f, 880.0}, {0.5f, 220.0}};
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav", GetParam()));
    for (const auto& c : cases) {
        player.setSpeed(c.speed);
        player.play();
        const Mix mix = render(rate / 2);
        EXPECT_NEAR(mix.frequency(0), c.frequency, c.frequency * 0.002) << "speed " << c.speed;
        EXPECT_EQ(player.getSpeed(), c.speed);
    }
}

TEST_P(PlayerModeTest, VolumeAndMasterVolumeScaleTheLevel) {
    fixture("tone.wav", sine(440, 2 * rate));
    const struct {
        float volume, master;
    } cases[] = {{1, 1}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0.5f}};
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav", GetParam()));
    for (const auto& c : cases) {
        player.setVolume(c.volume);
        ofSoundSetVolume(c.master);
        player.play();
        const Mix mix = render(rate / 4);
        // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2). The centre factor is each side's share
        // at pan 0, and the two volumes multiply: 0.5 and 0.5 leave a quarter of the full level.
        const double expected = 0.5 / std::sqrt(2.0) * centre * c.volume * c.master;
        EXPECT_NEAR(mix.rms(0), expected, 0.002) << "volume " << c.volume << " master " << c.master;
        EXPECT_NEAR(mix.rms(1), expected, 0.002) << "volume " << c.volume << " master " << c.master;
    }
    // The master volume belongs to the module and not to this player, so it is put back to 1 here
    // instead of going away with the player.
    ofSoundSetVolume(1);
}

TEST_P(PlayerModeTest, PanKeepsConstantPower) {
    // Mono: one tone on both sides. Stereo: 440 Hz left, 660 Hz right.
    fixture("mono.wav", sine(440, 2 * rate));
    const std::vector<float> left = sine(440, 2 * rate, 2, 0.5f, 0);
    std::vector<float> stereo = sine(660, 2 * rate, 2, 0.5f, 1);
    // Each tone was made in one channel of an interleaved pair, so adding the two buffers sample
    // by sample gives a file with a different pitch on each side.
    for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] += left[i];
    fixture("stereo.wav", stereo, 2);
    const double level = 0.5 / std::sqrt(2.0);
    // The gains are the cosine and sine of (pan + 1) * 45 degrees, so their squares add up to 1.
    // Pan -0.5 gives 22.5 degrees: 0.924 left and 0.383 right, and 0.854 + 0.146 = 1.
    const struct {
        float pan;
        double left, right;
    } cases[] = {{-1, 1, 0}, {0, centre, centre}, {1, 0, 1}, {-0.5f, 0.92387953, 0.38268343}};
    for (const char* name : {"mono.wav", "stereo.wav"}) {
        ofSoundPlayer player;
        ASSERT_TRUE(player.loadSound(name, GetParam()));
        for (const auto& c : cases) {
            player.setPan(c.pan);
            player.play();
            const Mix mix = render(rate / 4);
            EXPECT_NEAR(mix.rms(0), level * c.left, 0.002) << name << " pan " << c.pan;
            EXPECT_NEAR(mix.rms(1), level * c.right, 0.002) << name << " pan " << c.pan;
            // Pitch is measured only where both sides sound, as a silent side has none. Finding
            // 440 on the left and 660 on the right at pan -0.5 shows that panning scales each
            // channel in place and does not fold one into the other.
            if (std::string(name) == "stereo.wav" && c.left > 0 && c.right > 0) {
                EXPECT_NEAR(mix.frequency(0), 440, 1) << "pan " << c.pan;
                EXPECT_NEAR(mix.frequency(1), 660, 1) << "pan " << c.pan;
            }
        }
    }
}

// The file lasts 2 s, so a quarter of a second played is position 0.125. Position 0.5 is 1000 ms,
// and another quarter second makes 1250. From 100 ms the same step ends at 350 ms, or 0.175. The
// render right after each seek must hold the new tone alone, so sound queued from the old place
// would spoil the measured pitch.
TEST_P(PlayerModeTest, SetPositionLandsInTheSecondHalf) {
    fixture("two-tone.wav", joined(sine(440, rate), sine(880, rate)));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("two-tone.wav", GetParam()));
    player.play();
    EXPECT_NEAR(render(rate / 4).frequency(0), 440, 1);
    EXPECT_NEAR(player.getPosition(), 0.125, 0.001);
    EXPECT_NEAR(player.getPositionMS(), 250, 1);
    player.setPosition(0.5f);
    EXPECT_NEAR(player.getPosition(), 0.5, 0.001);
    EXPECT_NEAR(render(rate / 4).frequency(0), 880, 1);
    EXPECT_NEAR(player.getPositionMS(), 1250, 1);
    player.setPositionMS(100);
    EXPECT_NEAR(render(rate / 4).frequency(0), 440, 1);
    EXPECT_NEAR(player.getPosition(), 0.175, 0.001);
}

TEST_P(PlayerModeTest, SetPositionWhilePausedReadsBackAtOnce) {
    fixture("two-tone.wav", joined(sine(440, rate), sine(880, rate)));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("two-tone.wav", GetParam()));
    player.play();
    render(rate / 4);
    player.setPaused(true);
    // The new position is read before anything is rendered, so it can't depend on the mixer having
    // moved on. The silent render after it must leave the position at 1000 ms, and only the
    // resumed quarter second takes it to 1250.
    player.setPosition(0.5f);
    EXPECT_NEAR(player.getPosition(), 0.5, 0.001);
    EXPECT_LT(render(rate / 10).peak(0), 1e-6);
    EXPECT_NEAR(player.getPositionMS(), 1000, 1);
    player.setPaused(false);
    EXPECT_NEAR(render(rate / 4).frequency(0), 880, 1);
    EXPECT_NEAR(player.getPositionMS(), 1250, 1);
}

// OpenAL plays at most 255 frames of a voice per frame of the mix: faster
// speeds are bounded to that (said once), and a streamed voice is decoded
// only as far ahead as that is heard.
TEST_P(PlayerModeTest, HugeSpeedsAreBoundedToWhatIsPlayed) {
    fixture("long.wav", sine(440, 20 * rate));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("long.wav", GetParam()));
    player.setLoop(true);
    const std::string out = glintTest::capturedStdout([&] {
        // All three speeds are above the bound, yet the captured output holds one line, for the
        // first of them. 256 is the smallest whole speed that gets bounded.
        for (float speed : {1e9f, 1e5f, 256.0f}) {
            player.setSpeed(speed);
            EXPECT_EQ(player.getSpeed(), 255.0f) << speed;
        }
    });
    EXPECT_EQ(out, "OF_WARNING: ofSoundPlayer: speed 1e+09 is faster than OpenAL plays, using 255\n");
    player.play();
    render(256);
    // 256 frames of mix at 255 times the speed cover 65280 frames of the sound. That is far less
    // than its 20 s, so the loop has not wrapped and the position can be compared directly.
    EXPECT_NEAR(player.getPositionMS(), 256 * 255 * 1000.0 / rate, 1);
    // The bound is not sticky: a speed within range is taken as it is afterwards.
    player.setSpeed(2);
    EXPECT_EQ(player.getSpeed(), 2.0f);
}

TEST_P(PlayerModeTest, LoopingGoesOnAndEndingStops) {
    fixture("short.wav", sine(440, rate / 4));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("short.wav", GetParam()));
    player.play();
    const Mix once = render(rate / 2);
    EXPECT_GT(once.rms(0, 0, rate / 5), 0.2);
    // The sound ends at rate / 4, and the 64 frames after that are left out as a margin for the
    // end of the voice. The voice then counts as ended without a call to ofSoundUpdate.
    EXPECT_LT(once.rms(0, rate / 4 + 64), 1e-6);
    EXPECT_FALSE(player.getIsPlaying());

    player.setLoop(true);
    player.play();
    const Mix looped = render(rate);
    EXPECT_TRUE(player.getIsPlaying());
    // Each quarter is one pass of the sound, measured 100 frames clear of the seams. A quarter
    // second of 440 Hz is 110 whole periods, so the passes join in phase and the pitch over the
    // full second stays at 440.
    for (int quarter = 0; quarter < 4; ++quarter)
        EXPECT_GT(looped.rms(0, quarter * rate / 4 + 100, (quarter + 1) * rate / 4 - 100), 0.2) << quarter;
    EXPECT_NEAR(looped.frequency(0), 440, 2);
}

TEST_P(PlayerModeTest, StopSilencesAndPauseHolds) {
    fixture("tone.wav", sine(440, 2 * rate));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav", GetParam()));
    player.play();
    render(rate / 10);
    player.setPaused(true);
    // A paused player still counts as playing; only stop, ofSoundStopAll or the end of the sound
    // changes that. The position stays at 100 ms through the paused render, then reaches 200 after
    // the resumed one.
    EXPECT_TRUE(player.getIsPlaying());
    EXPECT_LT(render(rate / 10).peak(0), 1e-6);
    EXPECT_NEAR(player.getPositionMS(), 100, 1);
    player.setPaused(false);
    EXPECT_GT(render(rate / 10).rms(0), 0.2);
    EXPECT_NEAR(player.getPositionMS(), 200, 1);
    player.stop();
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_LT(render(rate / 10).peak(0), 1e-6);
    player.play();
    render(rate / 10);
    ofSoundStopAll();
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_LT(render(rate / 10).peak(0), 1e-6);
}

TEST_P(PlayerModeTest, MultiplayOverlapsVoices) {
    // The tone is written at a peak of 0.25 so that three voices in step add up to 0.75 and stay
    // below full scale, where clipping would upset the threefold RMS.
    fixture("tone.wav", sine(440, 2 * rate, 1, 0.25f));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav", GetParam()));
    const double one = 0.25 / std::sqrt(2.0) * centre;
    // Without multiplay a second play restarts the one voice.
    player.play();
    player.play();
    EXPECT_NEAR(render(rate / 4).rms(0), one, 0.002);
    // With it, voices started together add up; started apart they overlap.
    player.setMultiPlay(true);
    // This ends the voice left from the single-voice part, which would otherwise add a fourth tone
    // to the sum.
    player.stop();
    player.play();
    player.play();
    player.play();
    EXPECT_NEAR(render(rate / 4).rms(0), 3 * one, 0.004);
    player.stop();
    player.play();
    render(rate / 10);
    player.play();
    const Mix apart = render(rate / 4);
    // The voices are 0.1 s apart, 44 whole periods of 440 Hz, so they add up in phase. The
    // position read next is 250 ms, the later voice's, while the earlier one stands at 350.
    EXPECT_GT(apart.rms(0), one * 1.05);
    EXPECT_NEAR(player.getPositionMS(), 250, 1);  // the voice started last
}

TEST_F(PlayerTest, SpectrumPeaksAtTheTone) {
    fixture("tone.wav", sine(1000, 2 * rate));
    // Nothing played yet: nothing heard.
    const float* silent = ofSoundGetSpectrum(512);
    EXPECT_TRUE(std::all_of(silent, silent + 512, [](float v) { return v == 0; }));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav"));
    player.setPan(-1);  // the whole tone on one side: half of it in the mono mix
    player.play();
    render(rate / 4);
    // The peak bands scale with the count: band 23 of 512 falls into band 23 / 8 = 2 of 64, and
    // into band 23 * 100 / 512 = 4 of 100. The height expected is 0.25 in each case, even with a
    // single band, so merging bands must not average the tone away.
    const struct {
        int bands;
        int peak;
    } cases[] = {{512, 23}, {64, 2}, {100, 4}, {1, 0}};
    for (const auto& c : cases) {
        const float* spectrum = ofSoundGetSpectrum(c.bands);
        const int peak = static_cast<int>(std::max_element(spectrum, spectrum + c.bands) - spectrum);
        EXPECT_EQ(peak, c.peak) << c.bands << " bands";
        EXPECT_NEAR(spectrum[peak], 0.25, 0.06) << c.bands << " bands";
    }
    const std::string out = glintTest::capturedStdout([] {
        ofSoundGetSpectrum(0);
        ofSoundGetSpectrum(2048);
    });
    EXPECT_EQ(out,
              "OF_WARNING: ofSoundGetSpectrum: 0 bands asked for, using 1 (1..512)\n"
              "OF_WARNING: ofSoundGetSpectrum: 2048 bands asked for, using 512 (1..512)\n");
    // More bands than there are: as many floats as asked for, the first 512
    // as for 512 bands, the rest zero.
    const float* first = ofSoundGetSpectrum(512);
    // The bands are copied out because later calls are compared with them, and the pointer alone
    // would not hold if a call reused its storage.
    const std::vector<float> bands512(first, first + 512);
    for (int asked : {513, 2048, 100000}) {
        const float* spectrum = nullptr;
        glintTest::capturedStdout([&] { spectrum = ofSoundGetSpectrum(asked); });
        EXPECT_TRUE(std::equal(bands512.begin(), bands512.end(), spectrum)) << asked << " bands";
        EXPECT_TRUE(std::all_of(spectrum + 512, spectrum + asked, [](float v) { return v == 0; })) << asked;
    }
    player.stop();
    // A quarter second of silence is rendered before the last look, so that the tone has left the
    // stretch of mix the spectrum is taken from.
    render(rate / 4);
    const float* after = ofSoundGetSpectrum(512);
    EXPECT_LT(*std::max_element(after, after + 512), 1e-4);
}

TEST_F(PlayerTest, EveryFormatDecodes) {
    const struct {
        const char* name;
        int format;
        int sampleRate;
    } cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 22050},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000},
        {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
        {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100},
    };
    for (const auto& c : cases) {
        // One second of the tone is written at the file's own rate. Pitch and position must come
        // out the same for each rate, which needs conversion to the mix rate: 22050 Hz material
        // played frame for frame at 44100 would sound at 880 Hz.
        fixture(c.name, sine(440, c.sampleRate, 2, 0.5f, -1, c.sampleRate), 2, c.format, c.sampleRate);
        for (bool stream : {false, true}) {
            ofSoundPlayer player;
            ASSERT_TRUE(player.loadSound(c.name, stream)) << c.name;
            player.play();
            const Mix mix = render(rate / 2);
            // The first tenth of a second is left out of pitch and level, since lossy codecs may
            // not have settled at the start.
            EXPECT_NEAR(mix.frequency(0, rate / 10), 440, 2) << c.name << (stream ? " streamed" : "");
            EXPECT_NEAR(mix.rms(0, rate / 10), 0.5 / std::sqrt(2.0) * centre, 0.02) << c.name;
            EXPECT_NEAR(player.getPositionMS(), 500, 2) << c.name;
        }
    }
}

// Bytes the thread tid has read so far; -1 once it has ended.
long long bytesRead(pid_t tid) {
    // Linux keeps these counters per thread as pairs of name and number. The rchar count includes
    // reads served from the page cache, so a file just written counts in full. Once the thread has
    // ended its entry is gone, the stream does not open, the loop body never runs and -1 comes
    // back.
    std::ifstream io("/proc/self/task/" + std::to_string(tid) + "/io");
    for (std::string key; io >> key;) {
        long long value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    return -1;
}

// The mixer goes on while a sound loads: here the test holds the mixer's
// lock, as the mixer does through each block, and another thread loads a
// long file: the whole file is read and decoded before the load waits, and
// only to hand the sound over. The player's old sound plays until then.
TEST_F(PlayerTest, LoadingDecodesWithoutStoppingTheMixer) {
    fixture("long.flac", sine(880, 60 * rate), 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    fixture("tone.wav", sine(440, rate));
    const long long size = static_cast<long long>(std::filesystem::file_size(root + "/data/long.flac"));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("tone.wav"));
    player.play();
    std::atomic<pid_t> loader{0};
    std::atomic<bool> done{false}, loaded{false};
    // The mutex is recursive, so this thread can still render while it holds the lock, whereas the
    // loading thread has to wait at its first attempt to take it.
    std::unique_lock<std::recursive_mutex> mixer(ofSoundSystem::mixLock());
    std::thread load([&] {
        // The thread publishes its id before it starts loading, because the test waits for a
        // non-zero id before it looks up the read counter.
        loader = gettid();
        loaded = player.loadSound("long.flac");
        done = true;
    });
    while (loader == 0) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    // The wait ends when the file has been read, when the load finishes early, or after 60 s, so a
    // load that blocks too soon fails the checks below and does not hang the test.
    while (!done && bytesRead(loader) < size && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // These checks are EXPECTs because the thread is still joinable: an ASSERT would return from
    // the test and destroy it unjoined, which terminates the program. A full read count with done
    // still false shows that the file was read without the lock and that the hand-over waits for
    // it.
    EXPECT_GE(bytesRead(loader), size);
    EXPECT_FALSE(done);
    EXPECT_NEAR(render(rate / 4).frequency(0), 440, 1);  // the mixer's own thread would render just so
    mixer.unlock();
    load.join();
    ASSERT_TRUE(loaded);
    // The hand-over ends the old sound's voice and does not start the new one; that takes another
    // play.
    EXPECT_FALSE(player.getIsPlaying());
    player.play();
    EXPECT_NEAR(render(rate / 4).frequency(0), 880, 1);
}

// With no sound loaded, each control call must do nothing and each getter give its resting value.
// The update and the render at the end check that these calls left nothing behind that sounds.
TEST_F(PlayerTest, UnloadedPlayerIsHarmless) {
    ofSoundPlayer player;
    player.play();
    player.setPaused(true);
    player.setLoop(true);
    player.setPosition(0.5f);
    player.setPositionMS(10);
    player.stop();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_EQ(player.getPosition(), 0.0f);
    EXPECT_EQ(player.getPositionMS(), 0);
    ofSoundUpdate();
    EXPECT_LT(render(1000).peak(0), 1e-6);
}

TEST_F(PlayerTest, SettingsAreKeptAndChecked) {
    ofSoundPlayer player;
    // Volume 2 and pan -3 are clamped to 1 and -1 without a word, as the captured text has lines
    // for the speeds alone. A speed of 0 or below is refused, not clamped, as there is no smallest
    // valid speed to use.
    const std::string out = glintTest::capturedStdout([&] {
        player.setVolume(2);
        player.setPan(-3);
        player.setSpeed(0);
        player.setSpeed(-2);
        player.setSpeed(1.5f);
    });
    EXPECT_EQ(out,
              "OF_WARNING: ofSoundPlayer: speed 0 refused, it must be above 0\n"
              "OF_WARNING: ofSoundPlayer: speed -2 refused, it must be above 0\n");
    EXPECT_EQ(player.getVolume(), 1.0f);
    EXPECT_EQ(player.getPan(), -1.0f);
    EXPECT_EQ(player.getSpeed(), 1.5f);
}

TEST_P(PlayerModeTest, UpdateReleasesEndedVoicesAndShutdownUnloads) {
    fixture("short.wav", sine(440, rate / 10));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound("short.wav", GetParam()));
    player.setMultiPlay(true);
    // All 64 voices start together and last 0.1 s, so the 0.2 s rendered next outlives every one
    // of them before ofSoundUpdate runs.
    for (int i = 0; i < 64; ++i) player.play();
    EXPECT_TRUE(player.getIsPlaying());
    render(rate / 5);
    ofSoundUpdate();
    EXPECT_FALSE(player.getIsPlaying());
    player.play();
    // The shutdown comes while a voice is playing and the player still exists. The player must
    // then report itself unloaded, and a further play must be ignored and not reach for the closed
    // audio system.
    ofSoundShutdown();
    EXPECT_FALSE(player.isLoaded());
    player.play();
    EXPECT_FALSE(player.getIsPlaying());
}

}  // namespace
