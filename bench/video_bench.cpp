// video-bench: what movies cost. One run does one of:
//   play   a 1280x720 30 fps movie, looping, drawn over the whole 1280x720
//          window at a paced 30 frames a second: CPU per frame, frames
//          shown against frames due, resident memory along the way
//   still  the same window drawing a 1280x720 still image instead
//   seek   random frame-exact seeks in the movie, each timed
//   open   loading the movie N times, each timed (the scan that numbers
//          its frames and the first frame included)
//   loop   N minutes of the movie looping, sound rendered through the
//          loopback device as fast as it goes, no window: resident memory
//          every minute of movie time (N is --frames, default 10 here)
//   record 1024x768 frames into each recorder format, timed per frame
//   movie  the movie given by --movie (with its sound, heard by OpenAL
//          Soft's silent real-time device), once through without looping,
//          drawn over the whole 1280x720 window at a paced 30 frames a
//          second: CPU per frame shown (the whole process, every thread),
//          frames shown against frames due; --no-depth opens the window
//          without a depth buffer
// The movie (ten seconds of moving gradients and blocks, a keyframe every
// second) is made with the recorder into the working directory on first use;
// --movie plays or seeks another one instead (a movie with sound, say).
// Usage: video-bench play|still|seek|open|loop|record|movie [--frames N] [--movie PATH] [--no-depth]
#include "glint.h"

#include "bench_common.h"
#include "bench_window.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const movieFile = "video-bench-720p.mp4";
std::string moviePath;  // the movie played and sought
std::string mode;
int frames = 300;
bool depth = true;  // the window has a depth buffer, as sketches' windows do

// A moving test picture: gradients and a sliding block, different every frame.
std::vector<unsigned char> testPicture(int frame, int w, int h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<unsigned char>((x + frame * 4) & 255);
            p[1] = static_cast<unsigned char>((y * 2 + frame) & 255);
            p[2] = static_cast<unsigned char>(((x ^ y) + frame * 3) & 255);
            if (std::abs(x - (frame * 7) % w) < 60 && std::abs(y - h / 2) < 60) p[0] = p[1] = p[2] = 255;
        }
    }
    return rgb;
}

bool ensureMovie() {
    if (std::filesystem::exists(movieFile)) return true;
    ofVideoRecorder recorder;
    const std::string path = std::filesystem::absolute(movieFile).string();
    if (!recorder.open(path, 1280, 720, 30.0f)) return false;
    for (int i = 0; i < 300; ++i) {
        if (!recorder.addFrame(testPicture(i, 1280, 720).data())) return false;
    }
    return recorder.close();
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// One pass through a movie with its sound at a paced 30 frames a second:
// the frames shown (each new frame counted once) against the frames that
// came due, and what the whole process spent on each frame shown.
class movieApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        ofSetVerticalSync(false);
        if (!movie.loadMovie(moviePath)) std::exit(1);
        movie.setLoopState(OF_LOOP_NONE);
        movie.play();
        startWall = bench::wallSeconds();
        startCpu = bench::cpuSeconds();
    }
    void update() override {
        movie.update();
        if (movie.isFrameNew()) {
            ++shown;
            // Where frames were passed over: the frame that came next, and the loop.
            const int current = movie.getCurrentFrame();
            if (current > previous + 1) skips += std::to_string(current) + "@" + std::to_string(ofGetFrameNum()) + ",";
            previous = current;
        }
        if (!movie.getIsMovieDone()) return;
        const double wall = bench::wallSeconds() - startWall;
        const double cpu = bench::cpuSeconds() - startCpu;
        const int due = movie.getTotalNumFrames();
        std::printf("BENCH mode=movie frames=%ld wall_s=%.3f cpu_s=%.3f cpu_ms_per_shown=%.3f shown=%ld due=%d "
                    "loops=%d rss_kb=%ld skipped_before=%s\n",
                    shown, wall, cpu, shown > 0 ? cpu * 1000.0 / shown : 0.0, shown, due, ofGetFrameNum(), residentKiB(),
                    skips.empty() ? "none" : skips.c_str());
        std::fflush(stdout);
        std::exit(0);
    }
    void draw() override {
        ofSetColor(255, 255, 255);
        movie.draw(0, 0, ofGetWidth(), ofGetHeight());
    }

private:
    ofVideoPlayer movie;
    long shown = 0;
    int previous = 0;   // the frame on show at the last new frame
    std::string skips;  // "frame@loop," for each frame that came after a gap
    double startWall = 0.0;
    double startCpu = 0.0;
};

class playApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        ofSetVerticalSync(false);
        if (mode == "play") {
            if (!movie.loadMovie(moviePath)) std::exit(1);
            movie.play();
        } else {
            still.setFromPixels(testPicture(0, 1280, 720).data(), 1280, 720, IMAGE_TYPE_COLOR);
        }
        startWall = bench::wallSeconds();
        startCpu = bench::cpuSeconds();
    }
    void update() override {
        if (mode != "play") return;
        movie.update();
        if (!movie.isFrameNew()) return;
        ++shown;
        // Frames passed over between two shown ones, across the loop's wrap too.
        const int current = movie.getCurrentFrame();
        if (previous >= 0) {
            const int step = current > previous ? current - previous : current + movie.getTotalNumFrames() - previous;
            skipped += step - 1;
        }
        previous = current;
    }
    void draw() override {
        ofSetColor(255, 255, 255);
        if (mode == "play") {
            movie.draw(0, 0, ofGetWidth(), ofGetHeight());
        } else {
            still.draw(0, 0, ofGetWidth(), ofGetHeight());
        }
        const int frame = ofGetFrameNum();
        if (frame % std::max(1, frames / 10) == 0) {
            std::fprintf(stderr, "BENCH-RSS frame=%d rss_kb=%ld\n", frame, residentKiB());
        }
        if (frame + 1 >= frames) {
            const double wall = bench::wallSeconds() - startWall;
            const double cpu = bench::cpuSeconds() - startCpu;
            // Frames due: the movie's frames that came due while it played.
            const long due = mode == "play" ? static_cast<long>(std::floor(wall * movie.getFrameRate())) + 1 : 0;
            std::printf("BENCH mode=%s frames=%d wall_s=%.3f cpu_ms_per_frame=%.3f fps=%.2f shown=%ld due=%ld skipped=%ld rss_kb=%ld\n",
                        mode.c_str(), frames, wall, cpu * 1000.0 / frames, frames / wall, shown, due, skipped, residentKiB());
            std::fflush(stdout);
            std::exit(0);
        }
    }

private:
    ofVideoPlayer movie;
    ofImage still;
    long shown = 0;
    long skipped = 0;   // frames never shown while playing
    int previous = -1;  // the frame shown before the latest one
    double startWall = 0.0;
    double startCpu = 0.0;
};

int seekBench() {
    ofVideoPlayer movie;
    movie.setUseTexture(false);
    if (!movie.loadMovie(moviePath)) return 1;
    std::mt19937 random(7);
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const int target = static_cast<int>(random() % static_cast<unsigned>(movie.getTotalNumFrames()));
        const double start = bench::wallSeconds();
        movie.setFrame(target);
        ms.push_back((bench::wallSeconds() - start) * 1000.0);
        if (movie.getCurrentFrame() != target) return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("BENCH mode=seek seeks=%d median_ms=%.2f p90_ms=%.2f max_ms=%.2f\n", frames, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.back());
    return 0;
}

int loopBench(int minutes) {
    if (!ofSoundSetupLoopback(44100)) return 1;
    ofVideoPlayer movie;
    movie.setUseTexture(false);
    if (!movie.loadMovie(moviePath)) return 1;
    movie.play();
    // A sketch at 60 frames a second: update, then a sixtieth of a second of sound.
    const int step = 44100 / 60;
    std::vector<float> mix(2 * step);
    const double start = bench::cpuSeconds();
    for (int minute = 0; minute <= minutes; ++minute) {
        std::printf("BENCH-RSS minute=%d rss_kb=%ld\n", minute, residentKiB());
        std::fflush(stdout);
        for (int i = 0; minute < minutes && i < 60 * 60; ++i) {
            movie.update();
            ofSoundRenderLoopback(mix.data(), step);
        }
    }
    std::printf("BENCH mode=loop minutes=%d cpu_s=%.2f rss_kb=%ld\n", minutes, bench::cpuSeconds() - start, residentKiB());
    ofSoundShutdown();
    return 0;
}

int recordBench() {
    const int count = std::min(frames, 60);
    std::vector<std::vector<unsigned char>> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(testPicture(i, 1024, 768));
    for (const char* name : {"video-bench-rec.mp4", "video-bench-rec.webm", "video-bench-rec.webp", "video-bench-rec.apng"}) {
        ofVideoRecorder recorder;
        const std::string path = std::filesystem::absolute(name).string();
        const double start = bench::wallSeconds();
        const double startCpu = bench::cpuSeconds();
        if (!recorder.open(path, 1024, 768, 30.0f)) return 1;
        for (const auto& picture : pictures) {
            if (!recorder.addFrame(picture.data())) return 1;
        }
        if (!recorder.close()) return 1;
        const double wall = bench::wallSeconds() - start;
        const double cpu = bench::cpuSeconds() - startCpu;
        std::printf("BENCH mode=record file=%s frames=%d ms_per_frame=%.2f cpu_ms_per_frame=%.2f kb=%ld\n", name, count,
                    wall * 1000.0 / count, cpu * 1000.0 / count,
                    static_cast<long>(std::filesystem::file_size(path) / 1024));
        std::filesystem::remove(path);
    }
    return 0;
}

// Loads the movie N times: what opening costs, the scan that numbers its
// frames and the first frame included.
int openBench() {
    std::vector<double> ms;
    int total = 0;
    for (int i = 0; i < frames; ++i) {
        ofVideoPlayer movie;
        movie.setUseTexture(false);
        const double start = bench::wallSeconds();
        if (!movie.loadMovie(moviePath)) return 1;
        ms.push_back((bench::wallSeconds() - start) * 1000.0);
        total = movie.getTotalNumFrames();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("BENCH mode=open loads=%d movie_frames=%d median_ms=%.2f max_ms=%.2f\n", frames, total,
                ms[ms.size() / 2], ms.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: video-bench play|still|seek|open|loop|record|movie [--frames N] [--movie PATH] [--no-depth]\n");
        return 2;
    }
    mode = argv[1];
    if (mode == "loop") frames = 10;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-depth") == 0) {
            depth = false;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--frames") == 0) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (i + 1 < argc && std::strcmp(argv[i], "--movie") == 0) {
            moviePath = std::filesystem::absolute(argv[++i]).string();
        } else if (i + 1 < argc) {
            ++i;  // another option's value (bench/run passes --seed to every program)
        }
    }
    if (mode == "record") return recordBench();
    if (mode == "movie") {
        if (moviePath.empty()) {
            std::fprintf(stderr, "video-bench: movie needs --movie PATH\n");
            return 2;
        }
        // No sound card here: OpenAL Soft's null output plays in real time
        // and hears nothing (a driver set outside is kept).
        setenv("ALSOFT_DRIVERS", "null", 0);
        bench::runInWindow(depth, 1280, 720, new movieApp());
        return 0;
    }
    if (moviePath.empty()) moviePath = std::filesystem::absolute(movieFile).string();
    if (moviePath == std::filesystem::absolute(movieFile).string() && !ensureMovie()) {
        std::fprintf(stderr, "video-bench: could not make %s\n", movieFile);
        return 1;
    }
    if (mode == "seek") return seekBench();
    if (mode == "open") return openBench();
    if (mode == "loop") return loopBench(frames);
    if (mode != "play" && mode != "still") return 2;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofRunApp(new playApp());
    return 0;
}
