// fountain-bench: the fountain's own application and emitter on the
// framework's own loop, with the frame rate, the particles per frame, the
// seed and the readme taken from the command line; exits 0 after --frames
// frames with one BENCH line on stdout.
#include "bench_common.h"
#include "bench_window.h"
#include "testApp.h"

#include <cstdlib>

namespace {

bench::Options options;  // the command line
bench::RunClock runClock;

// The fountain as it ships, set to the benchmark's rate, load and text.
class BenchApp : public testApp {
public:
    void setup() override {
        testApp::setup();
        ofSetFrameRate(options.fps);
        ofSetVerticalSync(options.fps > 0);
        emitter->particlesPerFrame = options.ppf;
        // Only the file named on the command line fills the panel.
        readmeLines.clear();
        if (!options.readme.empty()) readmeLines = bench::readLines(options.readme);
        bShowReadme = !readmeLines.empty();
        ofSeedRandom(options.seed);
    }

    // The runner updates once before its loop; the clock starts there.
    // Each later update follows a frame's pacing sleep, so stopping at the
    // update after the last frame covers every frame's whole period.
    void update() override {
        if (!started) {
            started = true;
            runClock.start();
        } else if (ofGetFrameNum() >= options.frames) {
            runClock.finish(ofGetFrameNum(), emitter->getNumParticles());
            std::exit(0);
        }
        testApp::update();
    }

    void draw() override {
        testApp::draw();
        if (ofGetFrameNum() == 0) {
            glFinish();
            runClock.firstFramePresented();
        }
    }

private:
    bool started = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    // The peer's window has no depth buffer; --no-depth measures what ours costs.
    bench::runInWindow(options.depth, 1024, 768, new BenchApp());
    return 0;
}
