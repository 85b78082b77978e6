// The sound stream through the loopback mix: what audioRequested writes is
// heard (mixed with the players), the events follow the hooks, stopping and
// closing end the calls, and a missing capture device is said once.
#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "sound/ofSoundPlayer.h"
#include "sound/ofSoundStream.h"
#include "sound_support.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace soundTest;

// Writes a sine of its frequency into every channel it is asked for.
class ToneApp : public ofBaseApp {
public:
    double frequency = 440;
    float amplitude = 0.5f;
    long long frame = 0;
    int calls = 0;
    int lastBufferSize = 0;
    int lastChannels = 0;
    float* lastBuffer = nullptr;
    void audioRequested(float* output, int bufferSize, int nChannels) override {
        for (int i = 0; i < bufferSize; ++i, ++frame)
            for (int c = 0; c < nChannels; ++c)
                output[i * nChannels + c] = amplitude * static_cast<float>(std::sin(2 * pi * frequency * frame / rate));
        ++calls;
        lastBufferSize = bufferSize;
        lastChannels = nChannels;
        lastBuffer = output;
    }
};

// Checks that each event comes right after its hook, with the hook's buffer.
struct EventWatcher {
    ToneApp* app = nullptr;
    int events = 0;
    bool inOrder = true;
    void onRequested(const void*, ofAudioEventArgs& args) {
        ++events;
        inOrder = inOrder && events == app->calls && args.buffer == app->lastBuffer &&
                  args.bufferSize == app->lastBufferSize && args.nChannels == app->lastChannels;
    }
};

// Frames of the mix rendered ahead with the stream's default buffers, and
// a block more: what is still heard after the hooks stop being called.
constexpr int defaultLatency = 256 * 8 + 256;

class StreamTest : public LoopbackTest {
protected:
    void TearDown() override {
        ofSoundStreamClose();
        LoopbackTest::TearDown();
    }
};

TEST_F(StreamTest, RequestedSamplesAreHeard) {
    const struct {
        int channels;
        int bufferSize;
        int nBuffers;
    } cases[] = {{2, 256, 4}, {1, 512, 2}, {2, 64, 8}};
    for (const auto& c : cases) {
        ToneApp app;
        EventWatcher watcher;
        watcher.app = &app;
        ofAddListener(ofEvents.audioRequested, &watcher, &EventWatcher::onRequested);
        ofSoundStreamSetup(c.channels, 0, &app, rate, c.bufferSize, c.nBuffers);
        const Mix mix = render(rate / 2);
        ofRemoveListener(ofEvents.audioRequested, &watcher, &EventWatcher::onRequested);
        ofSoundStreamClose();
        const int latency = c.bufferSize * c.nBuffers;
        for (int side = 0; side < 2; ++side) {
            EXPECT_NEAR(mix.frequency(side, latency), 440, 0.5) << c.channels << " channels, side " << side;
            EXPECT_NEAR(mix.rms(side, latency), 0.5 / std::sqrt(2.0), 0.002) << c.channels << " channels";
        }
        EXPECT_EQ(app.lastBufferSize, c.bufferSize);
        EXPECT_EQ(app.lastChannels, c.channels);
        // Asked for what was played, and not much more.
        EXPECT_GE(app.frame, rate / 2);
        EXPECT_LE(app.frame, rate / 2 + latency + c.bufferSize);
        EXPECT_GT(watcher.events, 0);
        EXPECT_EQ(watcher.events, app.calls);
        EXPECT_TRUE(watcher.inOrder);
    }
}

TEST_F(StreamTest, MixedWithThePlayers) {
    ToneApp app;
    app.frequency = 440;
    app.amplitude = 0.25f;
    ofSoundStreamSetup(2, 0, &app);
    // And a player's tone at 3000 Hz, on the left side only.
    const std::string dir = testing::TempDir();
    std::vector<float> tone(static_cast<std::size_t>(rate));
    for (int i = 0; i < rate; ++i) tone[i] = 0.25f * static_cast<float>(std::sin(2 * pi * 3000 * i / rate));
    ASSERT_TRUE(writeSound(dir + "glint-stream-3000.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, rate, tone));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(dir + "glint-stream-3000.wav"));
    player.setPan(-1);
    player.play();
    render(rate / 4);
    const float* spectrum = ofSoundGetSpectrum(512);
    const int streamBand = 440 * 1024 / rate, playerBand = 3000 * 1024 / rate;
    EXPECT_GT(spectrum[streamBand], 0.15f);
    EXPECT_GT(spectrum[playerBand], 0.08f);
    float elsewhere = 0;
    for (int band = 0; band < 512; ++band)
        if (std::abs(band - streamBand) > 3 && std::abs(band - playerBand) > 3) elsewhere = std::max(elsewhere, spectrum[band]);
    EXPECT_LT(elsewhere, 0.01f);
    std::remove((dir + "glint-stream-3000.wav").c_str());
}

TEST_F(StreamTest, StopAndCloseEndTheCalls) {
    ToneApp app;
    ofSoundStreamSetup(2, 0, &app);
    render(rate / 10);
    ofSoundStreamStop();
    const int calls = app.calls;
    const Mix stopped = render(rate / 10);
    EXPECT_EQ(app.calls, calls);
    // What was already given plays out, then silence.
    EXPECT_LT(stopped.rms(0, defaultLatency), 1e-6);
    ofSoundStreamStart();
    EXPECT_GT(render(rate / 10).rms(0, defaultLatency), 0.3);
    EXPECT_GT(app.calls, calls);
    ofSoundStreamClose();
    const int closedCalls = app.calls;
    render(rate / 10);
    EXPECT_EQ(app.calls, closedCalls);
    EXPECT_LT(render(rate / 10).peak(0), 1e-6);
}

// A hook that sets the stream up again (or closes it) on its fourth call:
// the buffer it was filling is dropped, and the new set-up is asked for and
// heard from the next block on.
TEST_F(StreamTest, SetUpAgainFromTheHook) {
    struct Again {
        int channels, bufferSize, nBuffers;
    };
    const struct {
        const char* name;
        Again first, then;  // then.channels 0: the hook closes the stream
    } cases[] = {
        {"larger buffers, more channels", {2, 256, 4}, {8, 1024, 4}},
        {"smaller buffers, fewer channels", {8, 1024, 2}, {1, 64, 8}},
        {"closed", {2, 256, 4}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        struct AgainApp : ToneApp {
            Again then;
            void audioRequested(float* output, int bufferSize, int nChannels) override {
                ToneApp::audioRequested(output, bufferSize, nChannels);
                if (calls != 4) return;
                if (then.channels == 0) ofSoundStreamClose();
                else ofSoundStreamSetup(then.channels, 0, this, rate, then.bufferSize, then.nBuffers);
            }
        } app;
        app.then = c.then;
        ofSoundStreamSetup(c.first.channels, 0, &app, rate, c.first.bufferSize, c.first.nBuffers);
        const Mix mix = render(rate / 2);
        ofSoundStreamClose();
        if (c.then.channels == 0) {
            EXPECT_EQ(app.calls, 4) << c.name;
            EXPECT_LT(mix.rms(0, rate / 4), 1e-6) << c.name;
            continue;
        }
        EXPECT_EQ(app.lastBufferSize, c.then.bufferSize) << c.name;
        EXPECT_EQ(app.lastChannels, c.then.channels) << c.name;
        for (int side = 0; side < 2; ++side) {
            EXPECT_NEAR(mix.frequency(side, rate / 4), 440, 0.5) << c.name << ", side " << side;
            EXPECT_NEAR(mix.rms(side, rate / 4), 0.5 / std::sqrt(2.0), 0.002) << c.name << ", side " << side;
            EXPECT_LE(mix.peak(side), 0.5001) << c.name << ", side " << side;
        }
    }
}

TEST_F(StreamTest, NoCaptureDeviceIsSaidOnce) {
    ToneApp app;
    const std::string out = glintTest::capturedStdout([&] { ofSoundStreamSetup(2, 1, &app); });
    EXPECT_EQ(out, "OF_WARNING: ofSoundStreamSetup: no capture device, audioReceived will not be called\n");
    EXPECT_GT(render(rate / 10).rms(0, defaultLatency), 0.3);
}

TEST_F(StreamTest, RefusesWhatItCannotStream) {
    ToneApp app;
    const std::string out = glintTest::capturedStdout([&] {
        ofSoundStreamSetup(0, 0, &app);
        ofSoundStreamSetup(2, 0, &app, 44100, 4, 4);
    });
    EXPECT_EQ(out,
              "OF_WARNING: ofSoundStreamSetup: can't stream 0 output and 0 input channels at 44100 Hz in 8 buffers of 256\n"
              "OF_WARNING: ofSoundStreamSetup: can't stream 2 output and 0 input channels at 44100 Hz in 4 buffers of 4\n");
    render(rate / 10);
    EXPECT_EQ(app.calls, 0);
}

}  // namespace
