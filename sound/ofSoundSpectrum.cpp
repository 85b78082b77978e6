// The spectrum of what is being heard: the last 1024 frames of the mix up
// to the moment the output is playing, windowed, transformed with KissFFT
// and gathered into the bands asked for.
#include "sound/ofSoundPlayer.h"

#include "sound/ofSoundSystem.h"
#include "utils/ofLog.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int windowFrames = 1024;          // frames transformed: 512 bins of rate / 1024 Hz
constexpr int maxBands = windowFrames / 2;
constexpr int maxBuffer = 1 << 20;          // floats handed out at most, however many bands are asked for

std::vector<float> bands(maxBands, 0.0f);   // the buffer handed out, valid until the next call; never shrinks
std::vector<float> samples(windowFrames);   // the mix, then windowed
std::vector<float> window;                  // Hann window, made on first use
std::vector<kiss_fft_cpx> bins(windowFrames / 2 + 1);

struct FftFree {
    void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
};
std::unique_ptr<kiss_fftr_state, FftFree> fft;  // the transform's plan

}  // namespace

float* ofSoundGetSpectrum(int nBands) {
    if (nBands < 1 || nBands > maxBands) {
        const int clamped = std::clamp(nBands, 1, maxBands);
        ofLog(OF_WARNING, "ofSoundGetSpectrum: %d bands asked for, using %d (1..%d)", nBands, clamped, maxBands);
        // A caller that asked for more reads as many: they are there, zero.
        if (nBands > maxBands && static_cast<int>(bands.size()) < nBands)
            bands.resize(static_cast<std::size_t>(std::min(nBands, maxBuffer)));
        nBands = clamped;
    }
    std::fill(bands.begin(), bands.end(), 0.0f);
    if (!ofSoundSystem::isStarted()) return bands.data();
    if (!fft) {
        fft.reset(kiss_fftr_alloc(windowFrames, 0, nullptr, nullptr));
        window.resize(windowFrames);
        for (int i = 0; i < windowFrames; ++i)
            window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * i / windowFrames));
        if (!fft) return bands.data();
    }
    ofSoundSystem::heardMix(samples.data(), windowFrames);
    for (int i = 0; i < windowFrames; ++i) samples[i] *= window[i];
    kiss_fftr(fft.get(), samples.data(), bins.data());
    // A sine of amplitude a gives |X| = a * N / 4 at its bin under the Hann
    // window; scaled so that it reads a.
    const float scale = 4.0f / windowFrames;
    for (int band = 0; band < nBands; ++band) {
        const int first = (band * maxBands + nBands - 1) / nBands;
        const int last = ((band + 1) * maxBands + nBands - 1) / nBands;
        float strongest = 0;
        for (int k = first; k < last; ++k)
            strongest = std::max(strongest, std::sqrt(bins[k].r * bins[k].r + bins[k].i * bins[k].i) * scale);
        bands[band] = strongest;
    }
    return bands.data();
}
