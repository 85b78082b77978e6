// With a sound device: OpenAL Soft's wave writer stands in for a card, so
// what the module plays through the device can be read back from the file
// it writes in real time.
#include "sound/ofSoundTrack.h"
#include "sound_support.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace soundTest;

TEST(DeviceTest, WhatIsPlayedReachesTheDevice) {
    const std::string dir = testing::TempDir() + "glint-device-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string conf = dir + "/alsoft.conf", recording = dir + "/out.wav";
    std::FILE* file = std::fopen(conf.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[wave]\nfile = %s\n", recording.c_str());
    std::fclose(file);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    testing::internal::CaptureStderr();
    ofSoundTrack track;
    const std::string out = glintTest::capturedStdout([&] { ASSERT_TRUE(track.setup(1, rate)); });
    EXPECT_EQ(out, "");  // a device: nothing to warn about
    const std::vector<float> tone = sine(440, rate);
    track.queue(tone.data(), rate);
    track.play();
    const auto start = std::chrono::steady_clock::now();
    while (track.getPlayedSeconds() < 0.6 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(track.getPlayedSeconds(), 0.6);
    ofSoundShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    SF_INFO info{};
    SNDFILE* wave = sf_open(recording.c_str(), SFM_READ, &info);
    ASSERT_NE(wave, nullptr) << sf_strerror(nullptr);
    ASSERT_EQ(info.channels, 2);
    Mix mix;
    mix.samples.resize(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(wave, mix.samples.data(), info.frames);
    sf_close(wave);
    // The tone's stretch of the recording: from its first loud sample on, at
    // the track's level and pitch (measured over a short window, so that a
    // late wake-up of a busy machine elsewhere in the file does not count).
    int first = 0;
    while (first < mix.frames() && std::fabs(mix.at(first, 0)) < 0.05f) ++first;
    ASSERT_LT(first + 4000, mix.frames());
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(mix.frequency(side, first + 500, first + 4000) * info.samplerate / rate, 440, 2) << side;
        EXPECT_NEAR(mix.rms(side, first + 500, first + 4000), 0.5 / std::sqrt(2.0) * centre, 0.01) << side;
    }
    int loud = 0;
    for (int i = 0; i < mix.frames(); ++i) loud += std::fabs(mix.at(i, 0)) > 0.05f;
    EXPECT_GT(loud, rate / 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
