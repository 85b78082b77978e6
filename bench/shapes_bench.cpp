// shapes-bench: the shapes workload drawn one shape at a time, the way a
// sketch writes it: ofSetColor then ofCircle (22 rim points) for each of the
// 10,000 circles and ofSetColor then ofRect for each of the 10,000
// rectangles, with alpha blending; exits 0 after --frames frames with one
// BENCH line on stdout. The resident memory after frames 10, 100, 1,000 and
// 10,000 goes to stderr as BENCH-MEMORY lines.
#include "bench_common.h"
#include "bench_window.h"
#include "glint.h"
#include "shapes_model.h"

#include <cstdio>
#include <cstdlib>

namespace {

bench::Options options;  // the command line
bench::RunClock runClock;

class ShapesApp : public ofBaseApp {
public:
    explicit ShapesApp(int seed) : model(seed) {}

    void setup() override {
        ofSetFrameRate(options.fps);
        ofSetVerticalSync(options.fps > 0);
        ofBackground(0, 0, 0);
        ofEnableAlphaBlending();
        ofSetCircleResolution(bench::ShapesModel::rimPoints);
        ofSetRectMode(RECT_MODE_CENTER);
    }

    // The clock runs from the update before the first frame to the one
    // after the last, as mesh-bench's does.
    void update() override {
        if (!started) {
            started = true;
            runClock.start();
        } else if (ofGetFrameNum() >= options.frames) {
            runClock.finish(ofGetFrameNum(), 2 * bench::ShapesModel::count);
            std::exit(0);
        }
    }

    void draw() override {
        const int frame = ofGetFrameNum();
        for (const bench::ModelShape& c : model.circles) {
            ofSetColor(c.r, c.g, c.b, bench::ShapesModel::alpha);
            ofCircle(bench::ShapesModel::xAt(c, frame), c.y, c.w);
        }
        for (const bench::ModelShape& r : model.rectangles) {
            ofSetColor(r.r, r.g, r.b, bench::ShapesModel::alpha);
            ofRect(bench::ShapesModel::xAt(r, frame), r.y, r.w, r.h);
        }
        if (frame == 0) {
            glFinish();
            runClock.firstFramePresented();
        }
        const int drawn = frame + 1;
        if (drawn == 10 || drawn == 100 || drawn == 1000 || drawn == 10000) {
            std::fprintf(stderr, "BENCH-MEMORY frame=%d rss_kb=%ld\n", drawn, bench::residentKb());
        }
    }

private:
    bench::ShapesModel model;
    bool started = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    bench::runInWindow(options.depth, bench::ShapesModel::width, bench::ShapesModel::height,
                       new ShapesApp(options.seed));
    return 0;
}
