// A tour of the toolbox in one frame: shapes, outlines, polygon shapes with
// curves, alpha blending, transforms, bitmap text, an image made from pixels,
// random numbers and noise.
//   tour                     opens the window
//   tour --snapshot FILE     draws one frame, saves it as FILE and exits
#include <glint.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string snapshotPath;  // where to save the first frame; empty: keep running

// setup() fills the picture once, and draw() repaints the whole scene at fixed coordinates that
// suit the 840 x 460 window. Colour, fill mode, line width and blending stay in force until
// changed, so each section sets what it needs.
class tourApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(30);
        ofBackground(24, 26, 33);
        // Seeded once and not per frame: the dots in draw() move from frame to frame, but each run
        // starts from the same sequence.
        ofSeedRandom(7);
        // A 64x64 picture made pixel by pixel: hue across, fading down.
        std::vector<unsigned char> pixels(64 * 64 * 3);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Rows follow one another, three bytes a pixel: x = 1, y = 2 starts at byte (2 *
                // 64 + 1) * 3 = 387.
                unsigned char* p = &pixels[(y * 64 + x) * 3];
                p[0] = static_cast<unsigned char>(ofMap(x, 0, 63, 40, 255));
                p[1] = static_cast<unsigned char>(ofMap(y, 0, 63, 220, 40));
                // The sine stays within -1 to 1, so the value stays within 1 to 255 and the cast
                // can't wrap.
                p[2] = static_cast<unsigned char>(128 + 127 * std::sin(x * 0.2f + y * 0.1f));
            }
        }
        picture.setFromPixels(pixels.data(), 64, 64, IMAGE_TYPE_COLOR);
    }

    void draw() override {
        label("shapes", 20, 30);
        ofFill();
        ofSetColor(0xe8475f);
        ofRect(20, 45, 90, 60);
        ofSetColor(0x4fb0c6);
        ofCircle(170, 75, 32);
        ofSetColor(0xf2c14e);
        ofEllipse(260, 75, 90, 50);
        ofSetColor(0x7bc950);
        ofTriangle(320, 105, 360, 45, 400, 105);

        label("outlines and lines", 20, 150);
        ofNoFill();
        ofEnableSmoothing();
        ofSetLineWidth(2);
        ofSetColor(0xe8475f);
        ofRect(20, 165, 90, 60);
        ofSetColor(0x4fb0c6);
        ofCircle(170, 195, 32);
        ofSetColor(0xf2c14e);
        for (int i = 0; i < 8; ++i) ofLine(230 + i * 12, 165, 290 + i * 12, 225);
        ofDisableSmoothing();
        ofSetLineWidth(1);

        label("polygon shapes and curves", 440, 30);
        ofFill();
        // The star's outline winds twice round its middle, an even count, so the odd rule leaves
        // the centre empty.
        ofSetPolyMode(OF_POLY_WINDING_ODD);
        ofSetColor(0xb084cc);
        ofBeginShape();
        for (int i = 0; i < 5; ++i) {
            // Steps of 144 degrees, two fifths of a turn, join every second corner of a pentagon
            // into a star; -90 puts the first at the top, (500, 50).
            const float a = ofDegToRad(-90 + i * 144);
            ofVertex(500 + 50 * std::cos(a), 100 + 50 * std::sin(a));
        }
        ofEndShape(true);
        ofSetColor(0x4fb0c6);
        ofBeginShape();
        ofVertex(580, 130);
        // The control points pull the curve without lying on it: its top is at y = (130 + 3 * 30 +
        // 3 * 30 + 130) / 8 = 55.
        ofBezierVertex(600, 30, 660, 30, 680, 130);
        ofEndShape(true);
        ofNoFill();
        ofSetColor(0xf2c14e);
        ofBeginShape();
        // The first and last curve vertices only steer the ends; the line itself runs through the
        // six points of the loop.
        ofCurveVertex(700, 130);
        for (int i = 0; i < 6; ++i) ofCurveVertex(700 + i * 20, i % 2 ? 60 : 120);
        ofCurveVertex(800, 60);
        ofEndShape();

        label("alpha blending and transforms", 440, 180);
        ofFill();
        ofEnableAlphaBlending();
        ofSetColor(232, 71, 95, 150);
        ofCircle(490, 230, 35);
        ofSetColor(79, 176, 198, 150);
        ofCircle(530, 230, 35);
        ofSetColor(242, 193, 78, 150);
        ofCircle(510, 265, 35);
        ofDisableAlphaBlending();
        for (int i = 0; i < 6; ++i) {
            // Each pass starts from the saved matrix; without the push and pop, the moves and
            // turns would pile up.
            ofPushMatrix();
            // Moving before turning makes the square, drawn around the origin, spin about its own
            // centre at (680, 240).
            ofTranslate(680, 240);
            ofRotate(i * 15.0f);
            ofSetColor(255, 255 - i * 35, 120);
            ofNoFill();
            ofRect(-40, -40, 80, 80);
            ofPopMatrix();
        }

        label("an image made from pixels", 20, 290);
        // The current colour tints images, so white shows the pixels unchanged.
        ofSetColor(255, 255, 255);
        picture.draw(20, 305);
        picture.draw(100, 305, 128, 64);
        ofSetColor(255, 160, 160);
        picture.draw(244, 305);

        label("random numbers and noise", 440, 330);
        ofSetColor(0x7bc950);
        for (int i = 0; i < 300; ++i) ofRect(ofRandom(440, 560), ofRandom(345, 405), 2, 2);
        ofSetColor(0xb084cc);
        for (int x = 0; x < 240; ++x) {
            // Each segment ends where the next begins, at x + 1, so the line has no gaps.
            ofLine(580 + x, 375 + 30 * ofSignedNoise(x * 0.03f), 581 + x, 375 + 30 * ofSignedNoise((x + 1) * 0.03f));
        }

        ofSetColor(0xdddddd);
        ofDrawBitmapString("glint: bitmap text, 8x14 cells, upright whatever the transform\n"
                           "frame " + ofToString(ofGetFrameNum()) + ", " + ofToString(ofGetWidth()) + "x" +
                               ofToString(ofGetHeight()),
                           20, 420);

        // This comes last so that the capture holds the finished scene.
        if (!snapshotPath.empty()) {
            ofImage frame;
            frame.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            frame.saveImage(snapshotPath);
            std::exit(0);
        }
    }

private:
    // Leaves its grey as the current colour, so callers set their own afterwards.
    void label(const std::string& text, float x, float y) {
        ofSetColor(0x9aa0aa);
        ofDrawBitmapString(text, x, y);
    }

    ofImage picture;
};

}  // namespace

int main(int argc, char** argv) {
    // Stopping one short keeps argv[i + 1] a real argument; a trailing --snapshot is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--snapshot")) snapshotPath = argv[i + 1];
    }
    ofAppGlutWindow window;
    // The window has to be open before ofRunApp, whose loop calls setup() and draw().
    ofSetupOpenGL(&window, 840, 460, OF_WINDOW);
    ofRunApp(new tourApp());
}
