// A small application for the movie process tests: it plays data/movie.mp4
// (whatever the test put there) for a number of frames, drawing it and
// seeking around and past its ends, then says how far it got and exits;
// or, with --record PATH N, records N frames of what it draws and exits
// without closing the recorder, which the exit path must finish.
//   movie_probe [--frames N] | --record PATH N
#include "glint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int framesToRun = 20;
std::string recordPath;  // where --record writes; empty: play
int framesToRecord = 0;

class moviePlayProbe : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(0);
        if (!recordPath.empty()) {
            if (!recorder.open(recordPath, 64, 48, 30.0f)) std::exit(3);
            return;
        }
        loaded = movie.loadMovie("movie.mp4");
        movie.play();
    }
    void update() override { movie.update(); }
    void draw() override {
        const int frame = ofGetFrameNum();
        if (!recordPath.empty()) {
            ofImage picture;
            picture.setUseTexture(false);
            std::vector<unsigned char> grey(64 * 48, static_cast<unsigned char>(frame * 20));
            picture.setFromPixels(grey.data(), 64, 48, IMAGE_TYPE_GRAYSCALE);
            recorder.addFrame(picture);
            if (frame + 1 >= framesToRecord) std::exit(0);  // the recorder is still open
            return;
        }
        movie.draw(0, 0, ofGetWidth(), ofGetHeight());
        if (frame == 5) movie.setFrame(1000000);
        if (frame == 6) movie.previousFrame();
        if (frame == 7) movie.setPosition(0.5f);
        if (frame == 8) movie.setLoopState(OF_LOOP_PALINDROME);
        if (frame == 12) movie.setSpeed(4.0f);
        if (frame + 1 >= framesToRun) {
            std::printf("probe loaded=%d frames=%d\n", loaded ? 1 : 0, movie.getTotalNumFrames());
            std::exit(0);
        }
    }

private:
    ofVideoPlayer movie;
    ofVideoRecorder recorder;
    bool loaded = false;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            framesToRun = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 2 < argc) {
            recordPath = argv[++i];
            framesToRecord = std::atoi(argv[++i]);
        }
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOW);
    ofRunApp(new moviePlayProbe());
    return 0;
}
