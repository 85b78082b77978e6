// Shared by the sound tests: the mix rendered through the loopback device,
// measured (RMS, frequency by zero crossings) and generated (sine tones).
#pragma once

#include "sound/ofSoundRender.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace soundTest {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;
constexpr double centre = 0.70710678118654752;  // each side's gain at the centre pan (-3 dB)

// Rendered stereo frames, left and right interleaved.
struct Mix {
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
    float at(int frame, int side) const { return samples[2 * frame + side]; }

    // Root mean square of one side (0 left, 1 right) over frames [from, to).
    double rms(int side, int from = 0, int to = -1) const {
        if (to < 0) to = frames();
        double sum = 0;
        for (int i = from; i < to; ++i) sum += static_cast<double>(at(i, side)) * at(i, side);
        return to > from ? std::sqrt(sum / (to - from)) : 0.0;
    }

    // Frequency of one side over frames [from, to) from its upward zero
    // crossings, interpolated between samples.
    double frequency(int side, int from = 0, int to = -1) const {
        if (to < 0) to = frames();
        double first = -1, last = -1;
        int crossings = 0;
        for (int i = from + 1; i < to; ++i) {
            const double a = at(i - 1, side), b = at(i, side);
            if (a < 0 && b >= 0) {
                const double t = (i - 1) + a / (a - b);
                if (first < 0) first = t;
                last = t;
                ++crossings;
            }
        }
        return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
    }

    double peak(int side) const {
        double p = 0;
        for (int i = 0; i < frames(); ++i) p = std::max(p, std::fabs(static_cast<double>(at(i, side))));
        return p;
    }
};

// Renders the next frames of the mix.
inline Mix render(int frames) {
    Mix mix;
    mix.samples.resize(2 * static_cast<std::size_t>(frames));
    ofSoundRenderLoopback(mix.samples.data(), frames);
    return mix;
}

// A sine of frequency and amplitude, interleaved over channels (every
// channel alike unless onlyChannel is given), at the test rate.
inline std::vector<float> sine(double frequency, int frames, int channels = 1, float amplitude = 0.5f,
                               int onlyChannel = -1, int sampleRate = rate) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels, 0.0f);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2 * pi * frequency * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            if (onlyChannel < 0 || c == onlyChannel) samples[static_cast<std::size_t>(i) * channels + c] = v;
    }
    return samples;
}

// Writes samples (interleaved) as a sound file of the given libsndfile
// format; false when libsndfile can't.
inline bool writeSound(const std::string& path, int format, int channels, int sampleRate,
                       const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool whole = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && whole;
}

// Concatenates sample runs.
inline std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Opens the loopback mix for each test and closes it after.
class LoopbackTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ofSoundSetupLoopback(rate)); }
    void TearDown() override { ofSoundShutdown(); }
};

}  // namespace soundTest
