// The sound module's costs, without a window and without a sound card (the
// mix is rendered in real time into the silent output, as on this machine
// and in CI):
//   frames     CPU per 30 fps frame with 64 voices playing and the spectrum
//              read every frame, beside a frame with the module open and silent
//   spectrum   the cost of one ofSoundGetSpectrum(512)
//   stream     resident memory while a 10-minute file plays streamed
//              (rendered through the loopback device as fast as it goes),
//              beside the same file held in memory
//   underruns  the sound stream's underruns over 60 s of a loop paced at 30
//              frames per second, audioRequested synthesising a tone
//   busy       underruns over 60 s of everything at once: two players (one
//              from memory, one streamed), a track fed a thirtieth of a
//              second each frame as a movie's sound is, and the stream
// Usage: sound-bench [--seconds S] [--only frames|spectrum|stream|underruns|busy]...
//                    [--buffer FRAMES] [--buffers N]
// (S: seconds of each timed run, default 10; the underrun and busy runs
// take 60 s, or 6 S if S is given; --buffer and --buffers set the stream up
// with other than its defaults). Prints one BENCH-SOUND line per measure.
#include <glint.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 44100;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Writes seconds of a stereo chord (three sines, slowly panned) as FLAC.
bool writeMusic(const std::string& path, double seconds) {
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> block(2 * 4096);
    const long long frames = static_cast<long long>(seconds * rate);
    for (long long at = 0; at < frames; at += 4096) {
        const int n = static_cast<int>(std::min<long long>(4096, frames - at));
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(at + i) / rate;
            const double v = 0.2 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t));
            const double pan = 0.5 + 0.5 * std::sin(t * 0.5);
            block[2 * i] = static_cast<float>(v * (1 - pan));
            block[2 * i + 1] = static_cast<float>(v * pan);
        }
        sf_writef_float(file, block.data(), n);
    }
    return sf_close(file) == 0;
}

// Runs frames paced at 30 per second for seconds; each frame calls work.
// Returns CPU milliseconds per frame (every thread of the process).
template <typename Work>
double pacedFrames(double seconds, Work work) {
    const int frames = static_cast<int>(seconds * 30);
    const double cpuStart = cpuSeconds();
    Clock::time_point next = Clock::now();
    for (int f = 0; f < frames; ++f) {
        ofSoundUpdate();
        work();
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
    }
    return (cpuSeconds() - cpuStart) * 1000.0 / frames;
}

void benchFrames(const std::string& dir, double seconds) {
    const std::string tone = dir + "/voice.flac";
    writeMusic(tone, 3);
    ofSoundPlayer players[8];
    for (ofSoundPlayer& p : players) {
        p.loadSound(tone);
        p.setLoop(true);
        p.setMultiPlay(true);
    }
    const double silent = pacedFrames(seconds, [] {});
    // 64 voices: eight players, eight voices each, at different speeds and pans.
    for (int i = 0; i < 8; ++i) {
        players[i].setSpeed(0.5f + 0.25f * i);
        players[i].setPan(-1.0f + 2.0f * i / 7);
        players[i].setVolume(0.1f);
        for (int v = 0; v < 8; ++v) players[i].play();
    }
    float sink = 0;
    const double busy = pacedFrames(seconds, [&] { sink += ofSoundGetSpectrum(512)[10]; });
    int playing = 0;
    for (ofSoundPlayer& p : players) playing += p.getIsPlaying();
    std::printf("BENCH-SOUND frames silent_cpu_ms_per_frame=%.3f voices64_spectrum_cpu_ms_per_frame=%.3f "
                "players_playing=%d seconds=%.0f\n",
                silent, busy, playing, seconds);
    ofSoundStopAll();
    (void)sink;
}

void benchSpectrum(const std::string& dir) {
    const std::string tone = dir + "/voice.flac";
    writeMusic(tone, 3);
    ofSoundSetupLoopback(rate);
    ofSoundPlayer player;
    player.loadSound(tone);
    player.play();
    std::vector<float> mix(2 * 4096);
    ofSoundRenderLoopback(mix.data(), 4096);
    const int calls = 20000;
    float sink = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) sink += ofSoundGetSpectrum(512)[i % 512];
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
    std::printf("BENCH-SOUND spectrum us_per_call_512_bands=%.2f calls=%d\n", us, calls);
    (void)sink;
    ofSoundShutdown();
}

void benchStream(const std::string& dir) {
    const std::string music = dir + "/ten-minutes.flac";
    if (!writeMusic(music, 600)) {
        std::printf("BENCH-SOUND stream error=cannot-write-file\n");
        return;
    }
    for (bool streamed : {true, false}) {
        ofSoundSetupLoopback(rate);
        const long before = residentKiB();
        ofSoundPlayer player;
        player.loadSound(music, streamed);
        player.play();
        std::vector<float> mix(2 * 44100);
        long low = 1L << 40, high = 0;
        // Ten minutes of the mix, a second at a time; memory noted every 30 s.
        for (int second = 0; second < 600; ++second) {
            ofSoundRenderLoopback(mix.data(), 44100);
            if (second % 30 == 29) {
                const long now = residentKiB();
                low = std::min(low, now);
                high = std::max(high, now);
            }
        }
        std::printf("BENCH-SOUND stream mode=%s rss_kb_before_load=%ld rss_kb_min=%ld rss_kb_max=%ld "
                    "position_at_end=%.3f playing=%d\n",
                    streamed ? "streamed" : "memory", before, low, high, player.getPosition(), player.getIsPlaying());
        player.unloadSound();
        ofSoundShutdown();
    }
}

class toneApp : public ofBaseApp {
public:
    double phase = 0;
    std::atomic<long long> frames{0};
    void audioRequested(float* output, int bufferSize, int nChannels) override {
        for (int i = 0; i < bufferSize; ++i) {
            phase += 2 * M_PI * 440 / rate;
            const float v = 0.3f * static_cast<float>(std::sin(phase));
            for (int c = 0; c < nChannels; ++c) output[i * nChannels + c] = v;
        }
        frames += bufferSize;
    }
};

int streamBuffer = 0;   // the stream's set-up when given on the command line, else its defaults
int streamBuffers = 0;

void setUpStream(toneApp& app) {
    if (streamBuffer > 0 || streamBuffers > 0)
        ofSoundStreamSetup(2, 0, &app, rate, streamBuffer > 0 ? streamBuffer : 256, streamBuffers > 0 ? streamBuffers : 8);
    else
        ofSoundStreamSetup(2, 0, &app);
}

double loadAverage() {
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

void benchUnderruns(double seconds) {
    toneApp app;
    setUpStream(app);
    const int before = ofSoundGetUnderruns();
    float sink = 0;
    const double cpu = pacedFrames(seconds, [&] { sink += ofSoundGetSpectrum(64)[1]; });
    std::printf("BENCH-SOUND underruns count=%d seconds=%.0f frames_requested=%lld expected_frames=%.0f "
                "cpu_ms_per_frame=%.3f\n",
                ofSoundGetUnderruns() - before, seconds, app.frames.load(), seconds * rate, cpu);
    ofSoundStreamClose();
    (void)sink;
}

void benchBusy(const std::string& dir, double seconds) {
    const std::string music = dir + "/voice.flac";
    writeMusic(music, 3);
    ofSoundPlayer memory, streamed;
    memory.loadSound(music);
    streamed.loadSound(music, true);
    for (ofSoundPlayer* p : {&memory, &streamed}) {
        p->setLoop(true);
        p->setVolume(0.2f);
        p->play();
    }
    ofSoundTrack track;
    track.setup(2, rate);
    track.setVolume(0.2f);
    track.play();
    std::vector<float> trackFrames(2 * rate / 30);
    long long trackFrame = 0;
    toneApp app;
    setUpStream(app);
    const int before = ofSoundGetUnderruns();
    const double loadBefore = loadAverage();
    float sink = 0;
    const double cpu = pacedFrames(seconds, [&] {
        // A movie's sound: what the next frame needs, kept a quarter of a second ahead.
        while (track.getQueuedFrames() < rate / 4) {
            for (std::size_t i = 0; i < trackFrames.size() / 2; ++i, ++trackFrame)
                trackFrames[2 * i] = trackFrames[2 * i + 1] = 0.2f * static_cast<float>(std::sin(2 * M_PI * 330 * trackFrame / rate));
            track.queue(trackFrames.data(), rate / 30);
        }
        sink += ofSoundGetSpectrum(64)[1];
    });
    std::printf("BENCH-SOUND busy underruns=%d seconds=%.0f load_before=%.1f load_after=%.1f stream_frames=%lld "
                "expected_frames=%.0f cpu_ms_per_frame=%.3f\n",
                ofSoundGetUnderruns() - before, seconds, loadBefore, loadAverage(), app.frames.load(), seconds * rate, cpu);
    ofSoundStreamClose();
    track.close();
    (void)sink;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    bool secondsGiven = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            secondsGiven = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--buffer") == 0 && i + 1 < argc) {
            streamBuffer = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--buffers") == 0 && i + 1 < argc) {
            streamBuffers = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: sound-bench [--seconds S] [--only frames|spectrum|stream|underruns|busy]... "
                                 "[--buffer FRAMES] [--buffers N]\n");
            return 2;
        }
    }
    if (!(seconds > 0)) return 2;
    auto wanted = [&](const char* name) {
        if (only.empty()) return true;
        for (const std::string& o : only)
            if (o == name) return true;
        return false;
    };
    char dirTemplate[] = "/tmp/glint-sound-bench-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) return 1;
    if (wanted("spectrum")) benchSpectrum(dir);
    if (wanted("stream")) benchStream(dir);
    if (wanted("frames")) benchFrames(dir, seconds);
    if (wanted("underruns")) benchUnderruns(secondsGiven ? 6 * seconds : 60);
    if (wanted("busy")) benchBusy(dir, secondsGiven ? 6 * seconds : 60);
    ofSoundShutdown();
    std::remove((std::string(dir) + "/voice.flac").c_str());
    std::remove((std::string(dir) + "/ten-minutes.flac").c_str());
    rmdir(dir);
    return 0;
}
