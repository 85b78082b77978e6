// A first sketch: a circle that follows the mouse, and the frame rate.
#include <glint.h>

class helloApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(20, 20, 30);
    }
    void draw() override {
        ofSetColor(0xffcc00);
        ofCircle(static_cast<float>(mouseX), static_cast<float>(mouseY), 40.0f);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("fps: " + ofToString(ofGetFrameRate(), 1), 10, 20);
    }
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOW);
    ofRunApp(new helloApp());
}
