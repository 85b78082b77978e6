// An audio-reactive sketch: plays data/music.ogg (a piece synthesised by
// make-music), streamed and looping, and draws what is heard: the spectrum
// as bars, a ring that swells with the bass and sparks that rise with it.
//   sound-spectrum                    opens the window
//   sound-spectrum --snapshot FILE    runs 90 frames, saves the last as FILE and exits
// Click to move through the piece, space pauses, left and right arrows
// change the speed.
#include <glint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int bandCount = 64;  // bars, spaced like the octaves from 43 Hz to 22 kHz
std::string snapshotPath;  // where to save frame 90; empty: keep running

struct Spark {
    float x, y, vx, vy, life;
};

class spectrumApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        ofBackground(12, 12, 20);
        ofSeedRandom(3);
        music.loadSound("music.ogg", true);
        music.setLoop(true);
        music.play();
        levels.assign(bandCount, 0.0f);
    }

    void update() override {
        // 512 bands of 43 Hz, gathered into bars of equal musical width.
        const float* spectrum = ofSoundGetSpectrum(512);
        for (int i = 0; i < bandCount; ++i) {
            const int first = static_cast<int>(std::pow(511.0, static_cast<double>(i) / bandCount));
            const int last = std::max(first + 1, static_cast<int>(std::pow(511.0, static_cast<double>(i + 1) / bandCount)));
            float loudest = 0;
            for (int b = first; b < last && b < 512; ++b) loudest = std::max(loudest, spectrum[b]);
            levels[i] = std::max(levels[i] * 0.88f, loudest);
        }
        const float newBass = std::max({spectrum[1], spectrum[2], spectrum[3]});
        // A kick: the bass jumps; the sparks fly in proportion.
        const int born = static_cast<int>(std::max(0.0f, newBass - bass * 0.9f) * 400);
        bass = newBass;
        for (int i = 0; i < born && sparks.size() < 600; ++i) {
            const float angle = ofRandom(-0.5f, 0.5f);
            const float speed = ofRandom(4, 10) * (0.5f + bass * 3);
            sparks.push_back({ofGetWidth() / 2.0f, ofGetHeight() - 120.0f, speed * std::sin(angle),
                              -speed * std::cos(angle), 1.0f});
        }
        for (Spark& s : sparks) {
            s.x += s.vx;
            s.y += s.vy;
            s.vy += 0.18f;
            s.life -= 0.02f;
        }
        sparks.erase(std::remove_if(sparks.begin(), sparks.end(), [](const Spark& s) { return s.life <= 0; }),
                     sparks.end());
    }

    void draw() override {
        const float w = static_cast<float>(ofGetWidth()), h = static_cast<float>(ofGetHeight());
        ofEnableAlphaBlending();
        // The spectrum in decibels: 60 dB from the floor to the top.
        const float barWidth = w / bandCount;
        ofFill();
        for (int i = 0; i < bandCount; ++i) {
            const float db = 20 * std::log10(levels[i] + 1e-6f);
            const float height = (h - 140) * ofClamp((db + 60) / 60, 0, 1);
            ofSetColor(ofColor::fromHsb(170.0f + 110.0f * i / bandCount, 200, 255, 220));
            ofRect(i * barWidth + 1, h - 110 - height, barWidth - 2, height);
        }
        // The ring swells with the bass.
        ofNoFill();
        ofSetLineWidth(3);
        ofSetColor(255, 120, 60, 200);
        ofCircle(w / 2, h - 120, 30 + bass * 400);
        ofSetLineWidth(1);
        ofFill();
        for (const Spark& s : sparks) {
            ofSetColor(255, 200, 90, static_cast<int>(255 * s.life));
            ofCircle(s.x, s.y, 2.5f);
        }
        ofDisableAlphaBlending();
        // The place in the piece, clickable.
        ofSetColor(60, 60, 80);
        ofRect(20, h - 40, w - 40, 8);
        ofSetColor(255, 255, 255);
        ofRect(20, h - 40, (w - 40) * music.getPosition(), 8);
        const int ms = music.getPositionMS();
        ofDrawBitmapString("music.ogg  " + std::to_string(ms / 60000) + ":" + (ms / 1000 % 60 < 10 ? "0" : "") +
                               std::to_string(ms / 1000 % 60) + "  speed " + ofToString(music.getSpeed(), 2) +
                               (paused ? "  paused" : ""),
                           20, h - 56);
        ofDrawBitmapString("click: move through the piece   space: pause   left/right: speed", 20, 24);
        if (!snapshotPath.empty() && ofGetFrameNum() == 90) {
            ofImage shot;
            shot.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            shot.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void keyPressed(int key) override {
        if (key == ' ') music.setPaused(paused = !paused);
        if (key == OF_KEY_LEFT) music.setSpeed(std::max(0.25f, music.getSpeed() - 0.25f));
        if (key == OF_KEY_RIGHT) music.setSpeed(std::min(4.0f, music.getSpeed() + 0.25f));
    }

    void mousePressed(int x, int, int) override {
        music.setPosition(ofClamp((x - 20.0f) / (ofGetWidth() - 40.0f), 0, 1));
    }

private:
    ofSoundPlayer music;
    std::vector<float> levels;
    std::vector<Spark> sparks;
    float bass = 0;
    bool paused = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--snapshot") == 0) snapshotPath = argv[2];
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 800, 500, OF_WINDOW);
    ofRunApp(new spectrumApp());
}
