// The video example: records a short movie of its own (drifting coloured
// noise, made with the recorder the first time it runs), plays it in a
// loop and draws it as a grid of dots, each coloured by the movie pixel
// under it and sized by that pixel's brightness, beside the movie itself.
// Keys: space pauses, the arrows step a frame, 1-3 set the speed, l cycles
// the loop state. With --snapshot PATH.png it saves one frame and exits.
#include "glint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const movieName = "noise-movie.mp4";
constexpr int movieWidth = 160;
constexpr int movieHeight = 120;
constexpr int movieFrames = 120;  // four seconds at 30 frames a second
constexpr int gridStep = 8;       // movie pixels between two dots

std::string snapshotPath;  // --snapshot: the picture to save; empty: run until closed

// Writes the example's movie: three layers of moving noise, one per colour,
// whose last frame leads back into the first so that the loop has no seam.
bool recordMovie(const std::string& name) {
    ofVideoRecorder recorder;
    if (!recorder.open(name, movieWidth, movieHeight, 30.0f)) return false;
    std::vector<unsigned char> rgb(movieWidth * movieHeight * 3);
    for (int frame = 0; frame < movieFrames; ++frame) {
        const float turn = static_cast<float>(frame) / movieFrames * static_cast<float>(TWO_PI);
        const float ox = std::cos(turn) * 0.6f;
        const float oy = std::sin(turn) * 0.6f;
        for (int y = 0; y < movieHeight; ++y) {
            for (int x = 0; x < movieWidth; ++x) {
                const float u = x / 40.0f;
                const float v = y / 40.0f;
                unsigned char* p = &rgb[(y * movieWidth + x) * 3];
                p[0] = static_cast<unsigned char>(255 * ofNoise(u + ox, v + oy, 0.0f));
                p[1] = static_cast<unsigned char>(255 * ofNoise(u - oy, v + ox, 5.0f));
                p[2] = static_cast<unsigned char>(255 * ofNoise(u + oy, v - ox, 9.0f));
            }
        }
        if (!recorder.addFrame(rgb.data())) return false;
    }
    return recorder.close();
}

class videoApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(10, 10, 16);
        std::filesystem::create_directories(ofToDataPath(""));
        if (!std::filesystem::exists(ofToDataPath(movieName)) && !recordMovie(movieName)) {
            ofLog(OF_ERROR, "video example: could not record %s", movieName);
        }
        if (movie.loadMovie(movieName)) movie.play();
    }

    void update() override { movie.update(); }

    void draw() override {
        if (!movie.isLoaded()) return;
        // The movie itself, small, top left.
        ofSetColor(255, 255, 255);
        movie.draw(20, 20, movieWidth * 2, movieHeight * 2);

        // The dots: one per grid cell, read from the current frame's pixels.
        const unsigned char* pixels = movie.getPixels();
        const float left = 380, top = 20, cell = 11;
        ofFill();
        for (int y = gridStep / 2; y < movieHeight; y += gridStep) {
            for (int x = gridStep / 2; x < movieWidth; x += gridStep) {
                const unsigned char* p = pixels + (y * movieWidth + x) * 3;
                const float brightness = (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
                ofSetColor(p[0], p[1], p[2]);
                ofCircle(left + (x / gridStep) * cell * 2.0f, top + (y / gridStep) * cell * 2.0f,
                         2.0f + brightness * cell);
            }
        }
        ofSetColor(220, 220, 220);
        const char* loops[] = {"", "none", "palindrome", "normal"};
        ofDrawBitmapString("frame " + ofToString(movie.getCurrentFrame()) + " of " +
                               ofToString(movie.getTotalNumFrames()) + "  speed " + ofToString(movie.getSpeed(), 1) +
                               "  loop " + loops[movie.getLoopState()],
                           20, 290);
        ofDrawBitmapString("space: pause   arrows: step   1-3: speed   l: loop state", 20, 310);

        if (!snapshotPath.empty() && ofGetFrameNum() == 45) {
            ofImage shot;
            shot.setUseTexture(false);
            glReadBuffer(GL_BACK);
            shot.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            shot.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void keyPressed(int key) override {
        if (key == ' ') movie.setPaused(!movie.isPaused());
        if (key == OF_KEY_RIGHT) movie.nextFrame();
        if (key == OF_KEY_LEFT) movie.previousFrame();
        if (key >= '1' && key <= '3') movie.setSpeed(static_cast<float>(key - '0'));
        if (key == 'l') movie.setLoopState(movie.getLoopState() % 3 + 1);
    }

private:
    ofVideoPlayer movie;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--snapshot") snapshotPath = argv[2];
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 330, OF_WINDOW);
    ofRunApp(new videoApp());
    return 0;
}
