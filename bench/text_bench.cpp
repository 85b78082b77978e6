// text-bench: 10,000 glyphs a frame with ofTrueTypeFont::drawString on the
// framework's own loop, unpaced unless --fps says otherwise; exits 0 after
// --frames frames with one BENCH line on stdout. The workload is
// text_workload.h's, the same as sfml-text-peer's.
// Usage: text-bench [--frames N] [--fps F] [--no-depth] [--changing]
#include "glint.h"

#include "bench_common.h"
#include "bench_window.h"
#include "text_workload.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bench::Options options;  // the command line
bench::RunClock runClock;
bool changing = false;   // new text every frame

class TextBenchApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(options.fps);
        ofSetVerticalSync(options.fps > 0);
        ofBackground(0, 0, 0);
        if (!font.loadFont(bench::textFontFile, bench::textSize)) std::exit(1);
        for (int i = 0; i < bench::textStrings; ++i) strings.push_back(bench::textString(i, 0));
    }

    // The runner updates once before its loop; the clock starts there.
    void update() override {
        if (!started) {
            started = true;
            runClock.start();
        } else if (ofGetFrameNum() >= options.frames) {
            runClock.finish(ofGetFrameNum(), bench::textStrings * bench::textGlyphs);
            std::exit(0);
        }
        if (changing) {
            for (int i = 0; i < bench::textStrings; ++i) strings[i] = bench::textString(i, ofGetFrameNum());
        }
    }

    void draw() override {
        for (int i = 0; i < bench::textStrings; ++i) {
            int r = 0, g = 0, b = 0;
            bench::textColour(i, r, g, b);
            ofSetColor(r, g, b);
            font.drawString(strings[i], bench::textX(i), bench::textY(i));
        }
        if (ofGetFrameNum() == 0) {
            glFinish();
            runClock.firstFramePresented();
        }
    }

private:
    ofTrueTypeFont font;
    std::vector<std::string> strings;
    bool started = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--changing") == 0) {
            changing = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    options.fps = 0;
    if (!bench::parseOptions(static_cast<int>(rest.size()), rest.data(), options)) return 2;
    bench::runInWindow(options.depth, 1024, 768, new TextBenchApp());
    return 0;
}
