// fountain_soak: the fountain run unpaced for a number of frames, writing
// its particle count and resident memory at regular frames, then ending
// with status 0 as a user's Esc would.
//   fountain_soak [--frames N] [--every K]   (defaults 3000 and 500)
// Each sample is one line "frame F particles P rss KiB" on standard output.
#include "testApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int framesToRun = 3000;  // frames drawn before the end
int sampleEvery = 500;   // frames between two samples

// Resident memory of this process in KiB (VmRSS), or -1.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

class SoakApp : public testApp {
public:
    ~SoakApp() override { ofRemoveListener(ofEvents.draw, this, &SoakApp::frameDrawn); }

    void setup() override {
        ofSeedRandom(2024);
        testApp::setup();
        // As fast as the machine goes.
        ofSetFrameRate(0);
        ofSetVerticalSync(false);
        ofAddListener(ofEvents.draw, this, &SoakApp::frameDrawn);
    }

private:
    void frameDrawn(const void*, ofEventArgs&) {
        const int frame = ofGetFrameNum() + 1;  // frames drawn so far, this one included
        if (frame % sampleEvery == 0 || frame == framesToRun) {
            std::printf("frame %d particles %d rss %ld\n", frame, emitter->getNumParticles(), residentKiB());
            std::fflush(stdout);
        }
        // Through the same exit path as Esc: the exit handler runs and the
        // application is deleted.
        if (frame >= framesToRun) std::exit(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) framesToRun = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--every")) sampleEvery = std::atoi(argv[i + 1]);
    }
    if (framesToRun < 1 || sampleEvery < 1) {
        std::fprintf(stderr, "usage: fountain_soak [--frames N] [--every K]\n");
        return 2;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new SoakApp());
    return 0;
}
