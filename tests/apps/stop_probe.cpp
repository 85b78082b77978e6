// A small application for the stop tests: it records a movie of its frames
// until something from outside ends it (a signal, its window destroyed),
// writing "recorded N" after each frame added and "exit" from its exit hook,
// so a test can compare the finished movie with what was recorded.
//   stop_probe PATH
#include "glint.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string moviePath;

class stopProbe : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        if (!recorder.open(moviePath, 64, 48, 30.0f)) std::exit(3);
    }
    void draw() override {
        const std::vector<unsigned char> rgb(64 * 48 * 3, static_cast<unsigned char>(ofGetFrameNum() * 8));
        if (recorder.addFrame(rgb.data())) {
            std::printf("recorded %d\n", recorder.getFrameCount());
            std::fflush(stdout);
        }
    }
    void exit() override { std::printf("exit\n"); }

private:
    ofVideoRecorder recorder;  // never closed here: the exit path finishes it
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    moviePath = argv[1];
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 64, 48, OF_WINDOW);
    ofRunApp(new stopProbe());
    return 0;
}
