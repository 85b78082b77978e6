// A small application for the sound process tests: in setup it loads FILE
// into one player held in memory and one streamed, plays whatever loaded
// (looping), and starts the sound stream with a tone; after 15 frames it
// says what plays and ends through exit, so the frame's exit path closes
// the audio system with sounds playing and the stream running.
//   sound_probe FILE
#include "glint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string fileName;

class soundProbeApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        memory.loadSound(fileName);
        streamed.loadSound(fileName, true);
        for (ofSoundPlayer* p : {&memory, &streamed}) {
            p->setLoop(true);
            p->play();
            p->setPosition(0.5f);
        }
        ofSoundStreamSetup(2, 0, this);
    }
    void update() override {
        ofSoundGetSpectrum(128);
        if (ofGetFrameNum() == 15) {
            std::printf("playing %d %d\n", memory.getIsPlaying(), streamed.getIsPlaying());
            std::fflush(stdout);
            std::exit(0);
        }
    }
    void audioRequested(float* output, int bufferSize, int nChannels) override {
        for (int i = 0; i < bufferSize; ++i) {
            phase += 2 * 3.14159265358979 * 440 / 44100;
            for (int c = 0; c < nChannels; ++c) output[i * nChannels + c] = 0.2f * static_cast<float>(std::sin(phase));
        }
    }

private:
    ofSoundPlayer memory;
    ofSoundPlayer streamed;
    double phase = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_probe FILE\n");
        return 2;
    }
    fileName = argv[1];
    ofSetupOpenGL(320, 240, OF_WINDOW);
    ofRunApp(new soundProbeApp());
}
