// Synthesises a short piece of music and writes it with libsndfile: eight
// bars in A minor at 112 beats a minute (kick, snare and hats, a bass line,
// a soft chord pad and a plucked arpeggio), the format chosen by the file
// name's extension. The sound examples play it.
//   make-music OUTPUT [--seconds S] [--rate HZ]
// .wav (16-bit), .aiff, .flac, .ogg (Vorbis), .opus (48 kHz), .mp3.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double bpm = 112;
constexpr int bars = 8;

// Chords of the progression, one a bar: Am F C G, twice (MIDI notes).
const int chords[bars][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                             {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};

double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

struct Piece {
    int rate;
    std::vector<float> left, right;

    void add(long long at, float value, float pan) {  // pan -1..1, equal power
        if (at < 0 || at >= static_cast<long long>(left.size())) return;
        const double angle = (pan + 1) * pi / 4;
        left[at] += value * static_cast<float>(std::cos(angle));
        right[at] += value * static_cast<float>(std::sin(angle));
    }
};

unsigned noiseState = 12345;  // the hats' and snare's noise, the same every run
float noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

void kick(Piece& p, double start) {
    const long long at = static_cast<long long>(start * p.rate);
    double phase = 0;
    for (int i = 0; i < p.rate * 0.35; ++i) {
        const double t = static_cast<double>(i) / p.rate;
        phase += 2 * pi * (45 + 90 * std::exp(-t * 30)) / p.rate;
        p.add(at + i, static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 9)), 0);
    }
}

void snare(Piece& p, double start) {
    const long long at = static_cast<long long>(start * p.rate);
    for (int i = 0; i < p.rate * 0.2; ++i) {
        const double t = static_cast<double>(i) / p.rate;
        const double body = 0.3 * std::sin(2 * pi * 185 * t) * std::exp(-t * 25);
        p.add(at + i, static_cast<float>(body + 0.35 * noise() * std::exp(-t * 18)), 0.1f);
    }
}

void hat(Piece& p, double start, float level) {
    const long long at = static_cast<long long>(start * p.rate);
    float previous = 0;
    for (int i = 0; i < p.rate * 0.05; ++i) {
        const double t = static_cast<double>(i) / p.rate;
        const float n = noise();
        p.add(at + i, static_cast<float>(level * (n - previous) * std::exp(-t * 90)), 0.45f);  // bright: differenced noise
        previous = n;
    }
}

// A tone of a few harmonics with an attack and an exponential decay.
void tone(Piece& p, double start, double length, double hz, float level, float pan, int harmonics, double attack,
          double decay) {
    const long long at = static_cast<long long>(start * p.rate);
    const long long count = static_cast<long long>(length * p.rate);
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / p.rate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(2 * pi * hz * h * t) / h;
        const double envelope = std::min(1.0, t / attack) * std::exp(-t * decay) *
                                std::min(1.0, (length - t) / 0.01);  // no click at the end
        p.add(at + i, static_cast<float>(level * v * envelope), pan);
    }
}

void compose(Piece& p, double seconds) {
    const double beat = 60.0 / bpm;
    const double bar = 4 * beat;
    const int totalBars = static_cast<int>(std::ceil(seconds / bar));
    for (int b = 0; b < totalBars; ++b) {
        const int* chord = chords[b % bars];
        const double start = b * bar;
        for (int q = 0; q < 4; ++q) {
            kick(p, start + q * beat);
            if (q % 2 == 1) snare(p, start + q * beat);
            hat(p, start + (q + 0.5) * beat, 0.25f);
            hat(p, start + q * beat, 0.1f);
        }
        // Bass: the root an octave down, on eighths.
        for (int e = 0; e < 8; ++e)
            tone(p, start + e * beat / 2, beat / 2, noteHz(chord[0] - 12), e % 2 ? 0.18f : 0.28f, 0, 4, 0.005, 6);
        // Pad: the chord, held for the bar.
        for (int n = 0; n < 3; ++n) tone(p, start, bar, noteHz(chord[n]), 0.06f, n - 1.0f, 2, 0.3, 0.4);
        // Arpeggio: up and down the chord an octave up, on sixteenths.
        const int order[] = {0, 1, 2, 1};
        for (int s = 0; s < 16; ++s) {
            const int note = chord[order[s % 4]] + 12 + (s >= 8 ? 12 : 0);
            tone(p, start + s * beat / 4, beat / 2, noteHz(note), 0.09f, s % 2 ? 0.6f : -0.6f, 3, 0.002, 10);
        }
    }
}

std::string lowerExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    std::string e = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

int usage() {
    std::fprintf(stderr, "usage: make-music OUTPUT.{wav,aiff,flac,ogg,opus,mp3} [--seconds S] [--rate HZ]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string output = argv[1];
    double seconds = bars * 4 * 60.0 / bpm;
    int rate = 44100;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) rate = std::atoi(argv[++i]);
        else return usage();
    }
    if (!(seconds > 0 && seconds <= 3600) || rate < 8000 || rate > 192000) return usage();

    const std::string extension = lowerExtension(output);
    int format = 0;
    if (extension == "wav") format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else if (extension == "aiff" || extension == "aif") format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    else if (extension == "flac") format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    else if (extension == "ogg") format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (extension == "opus") format = SF_FORMAT_OGG | SF_FORMAT_OPUS, rate = 48000;
    else if (extension == "mp3") format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    else return usage();

    Piece piece;
    piece.rate = rate;
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    piece.left.assign(frames, 0.0f);
    piece.right.assign(frames, 0.0f);
    compose(piece, seconds);
    float peak = 0;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(piece.left[i]), std::fabs(piece.right[i])});
    const float gain = peak > 0 ? 0.89f / peak : 1.0f;
    std::vector<float> interleaved(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = piece.left[i] * gain;
        interleaved[2 * i + 1] = piece.right[i] * gain;
    }

    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(output.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "make-music: can't write %s: %s\n", output.c_str(), sf_strerror(nullptr));
        return 1;
    }
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(frames) || closed != 0) {
        std::fprintf(stderr, "make-music: writing %s failed\n", output.c_str());
        return 1;
    }
    return 0;
}
