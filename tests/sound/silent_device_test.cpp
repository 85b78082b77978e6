// Without a sound card: one warning line, nothing from the libraries on
// standard error, and sound that still plays in real time, unheard.
#include "sound/ofSoundTrack.h"
#include "sound_support.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace soundTest;
using Clock = std::chrono::steady_clock;

// OpenAL Soft tries ALSA only, and ALSA reads an empty configuration, so it
// finds no card even on a machine that has one (and complains about it).
void withoutSoundCard() {
    const std::string conf = testing::TempDir() + "glint-empty-alsa.conf";
    std::FILE* file = std::fopen(conf.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

TEST(SilentDeviceTest, OneWarningThenSoundPlaysInRealTime) {
    withoutSoundCard();
    testing::internal::CaptureStderr();
    ofSoundTrack track;
    const std::string out = glintTest::capturedStdout([&] { ASSERT_TRUE(track.setup(1, rate)); });
    EXPECT_EQ(out, "OF_WARNING: ofSoundTrack: no sound device, sounds play silently\n");

    const std::vector<float> tone = sine(440, 4 * rate);
    track.queue(tone.data(), 4 * rate);
    const Clock::time_point start = Clock::now();
    track.play();
    // The clock advances with time, never ahead of it.
    double played = 0;
    while (played < 0.3 && seconds(start) < 30) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        played = track.getPlayedSeconds();
        EXPECT_LE(played, seconds(start) + 0.001);
    }
    EXPECT_GE(played, 0.3);
    const double before = track.getPlayedSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(track.getPlayedSeconds(), before);
    EXPECT_LT(track.getQueuedFrames(), 4 * rate);
    ofSoundShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
