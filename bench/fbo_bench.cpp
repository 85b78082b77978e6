// fbo-bench: what drawing through an offscreen canvas costs. The fountain's
// own application runs unpaced on the framework's loop, its frames drawn in
// blocks that take turns: directly into the window, then into a canvas of
// the window's size (begun, cleared, the same drawing, ended) that is then
// drawn onto the window, the round trip a post-processing sketch makes
// every frame. One warm-up block is dropped; each later pair of blocks is
// one round.
// Usage: fbo-bench [--frames N] [--rounds R] [--ppf K] [--samples S]
//   N frames a block (default 300), R rounds (default 5), K particles a
//   frame (default 3), S samples a pixel for the canvas (default 0).
// Prints one line per round and a summary line:
//   BENCH-FBO round=<i> direct_cpu_ms=<ms> fbo_cpu_ms=<ms> ratio=<fbo/direct>
//   BENCH-FBO median direct_cpu_ms=<ms> fbo_cpu_ms=<ms> ratio=<median of the rounds' ratios>
#include "bench_common.h"
#include "testApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int blockFrames = 300;
int rounds = 5;
int particlesPerFrame = 3;
int samples = 0;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

class FboBenchApp : public testApp {
public:
    void setup() override {
        testApp::setup();
        ofSetFrameRate(0);
        ofSetVerticalSync(false);
        emitter->particlesPerFrame = particlesPerFrame;
        readmeLines.clear();
        bShowReadme = false;
        ofSeedRandom(1);
        if (!canvas.allocate(ofGetWidth(), ofGetHeight(), GL_RGBA, samples)) std::exit(1);
    }

    // Block boundaries fall between a frame's swap and the next update.
    void update() override {
        if (ofGetFrameNum() % blockFrames == 0) {
            glFinish();
            const double cpu = bench::cpuSeconds();
            const int block = ofGetFrameNum() / blockFrames;  // the block that just ended, plus one
            if (block >= 2) (throughCanvas ? canvasMs : directMs).push_back((cpu - blockStart) * 1000.0 / blockFrames);
            if (block >= 2 && throughCanvas) {
                const size_t i = canvasMs.size() - 1;
                std::printf("BENCH-FBO round=%zu direct_cpu_ms=%.3f fbo_cpu_ms=%.3f ratio=%.3f\n", i + 1, directMs[i],
                            canvasMs[i], canvasMs[i] / directMs[i]);
                std::fflush(stdout);
            }
            if (static_cast<int>(canvasMs.size()) == rounds) finish();
            // Block 0 is the warm-up; then direct, canvas, direct, canvas...
            throughCanvas = block >= 1 && block % 2 == 0;
            blockStart = bench::cpuSeconds();
        }
        testApp::update();
    }

    void draw() override {
        if (!throughCanvas) {
            testApp::draw();
            return;
        }
        const float* background = ofGetBackgroundColor();
        canvas.begin();
        ofClear(background[0] * 255, background[1] * 255, background[2] * 255, 255);
        testApp::draw();
        canvas.end();
        ofSetColor(255, 255, 255);
        canvas.draw(0, 0);
    }

private:
    void finish() {
        std::vector<double> ratios;
        for (size_t i = 0; i < canvasMs.size(); ++i) ratios.push_back(canvasMs[i] / directMs[i]);
        std::printf("BENCH-FBO median direct_cpu_ms=%.3f fbo_cpu_ms=%.3f ratio=%.3f frames_per_block=%d ppf=%d "
                    "samples=%d renderer=\"%s\"\n",
                    median(directMs), median(canvasMs), median(ratios), blockFrames, particlesPerFrame,
                    canvas.getNumSamples(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::fflush(stdout);
        std::exit(0);
    }

    ofFbo canvas;
    bool throughCanvas = false;
    double blockStart = 0.0;
    std::vector<double> directMs;  // CPU ms a frame, per block
    std::vector<double> canvasMs;
};

bool readInt(int argc, char** argv, int& i, int& into, int least) {
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    const long v = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || v < least || v > 1000000) return false;
    into = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool ok = (a == "--frames" && readInt(argc, argv, i, blockFrames, 1)) ||
                        (a == "--rounds" && readInt(argc, argv, i, rounds, 1)) ||
                        (a == "--ppf" && readInt(argc, argv, i, particlesPerFrame, 0)) ||
                        (a == "--samples" && readInt(argc, argv, i, samples, 0));
        if (!ok) {
            std::fprintf(stderr, "usage: fbo-bench [--frames N] [--rounds R] [--ppf K] [--samples S]\n");
            return 2;
        }
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new FboBenchApp());
    return 0;
}
