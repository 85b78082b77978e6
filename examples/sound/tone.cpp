// A sound-stream sketch: audioRequested synthesises a tone whose pitch
// follows the mouse across the window (110 to 1760 Hz) and whose loudness
// follows it down; the window shows the wave as it was last written.
// The hook runs on the sound module's thread: the mouse reaches it through
// atomics, the wave comes back under a mutex.
#include <glint.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr int rate = 44100;

class toneApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        ofBackground(16, 20, 28);
        wave.assign(256, 0.0f);
        ofSoundStreamSetup(2, 0, this, rate);  // 8 buffers of 256 frames ahead, the defaults
    }

    void mouseMoved(int x, int y) override {
        targetHz = 110.0f * std::pow(2.0f, 4.0f * ofClamp(static_cast<float>(x) / ofGetWidth(), 0, 1));
        targetLevel = 0.4f * ofClamp(static_cast<float>(y) / ofGetHeight(), 0, 1);
    }

    // Runs on the sound thread: glides toward the mouse's pitch and level
    // sample by sample, so nothing clicks.
    void audioRequested(float* output, int bufferSize, int nChannels) override {
        const float toHz = targetHz, toLevel = targetLevel;
        for (int i = 0; i < bufferSize; ++i) {
            hz += (toHz - hz) * 0.002f;
            level += (toLevel - level) * 0.002f;
            phase += 2 * 3.14159265f * hz / rate;
            if (phase > 2 * 3.14159265f) phase -= 2 * 3.14159265f;
            const float v = level * std::sin(phase);
            for (int c = 0; c < nChannels; ++c) output[i * nChannels + c] = v;
        }
        std::lock_guard<std::mutex> guard(waveLock);
        for (int i = 0; i < bufferSize && i < static_cast<int>(wave.size()); ++i) wave[i] = output[i * nChannels];
    }

    void draw() override {
        std::vector<float> copy;
        {
            std::lock_guard<std::mutex> guard(waveLock);
            copy = wave;
        }
        const float w = static_cast<float>(ofGetWidth()), mid = ofGetHeight() / 2.0f;
        ofSetColor(120, 220, 255);
        for (std::size_t i = 1; i < copy.size(); ++i)
            ofLine((i - 1) * w / copy.size(), mid - copy[i - 1] * mid, i * w / copy.size(), mid - copy[i] * mid);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("move the mouse: across for pitch (" + ofToString(targetHz.load(), 0) +
                               " Hz), down for loudness",
                           20, 24);
    }

private:
    std::atomic<float> targetHz{440.0f};
    std::atomic<float> targetLevel{0.0f};
    float hz = 440, level = 0, phase = 0;  // the sound thread's own
    std::mutex waveLock;
    std::vector<float> wave;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 360, OF_WINDOW);
    ofRunApp(new toneApp());
}
