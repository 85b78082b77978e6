// Video feedback: each frame the last picture is drawn into a new canvas
// through a shader that turns it a little, zooms it toward the viewer,
// shifts its hue and dims it, then fresh shapes are drawn over it; two
// canvases take turns. The mouse moves the point the picture flows from.
//   feedback                     opens the window; move the mouse, click to clear
//   feedback --snapshot FILE     draws 150 frames, saves the last as FILE and exits
#include <glint.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string snapshotPath;       // where to save the last frame; empty: keep running
constexpr int snapshotFrames = 150;

// The last picture seen from a little closer, turned and recoloured.
const char* const feedbackShader = R"(#version 120
uniform sampler2D previous;
uniform vec2 centre;     // where the picture flows from, in texture coordinates
uniform vec2 aspect;     // width / height, 1: turns stay round
uniform float zoom;      // above 1: the picture grows each frame
uniform float angle;     // radians a frame
uniform float hueTurn;   // radians a frame about the grey axis
uniform float decay;     // what is left of the brightness each frame

void main() {
    vec2 p = (gl_TexCoord[0].st - centre) * aspect;
    float c = cos(angle);
    float s = sin(angle);
    p = mat2(c, s, -s, c) * p / zoom;
    vec2 at = p / aspect + centre;
    vec3 colour = texture2D(previous, at).rgb;
    if (any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))) colour = vec3(0.0);
    vec3 k = vec3(0.57735);
    colour = colour * cos(hueTurn) + cross(k, colour) * sin(hueTurn) + k * dot(k, colour) * (1.0 - cos(hueTurn));
    gl_FragColor = vec4(max(colour, 0.0) * decay, 1.0);
}
)";

class feedbackApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(snapshotPath.empty() ? 60 : 0);
        ofBackground(0, 0, 0);
        feedback.setupShaderFromSource(GL_FRAGMENT_SHADER, feedbackShader);
        feedback.linkProgram();
        makeCanvases(ofGetWidth(), ofGetHeight());
        flowFrom = ofPoint(ofGetWidth() * 0.5f, ofGetHeight() * 0.5f);
    }

    void update() override {
        // The source drifts toward the mouse.
        flowFrom += (target() - flowFrom) * 0.08f;
    }

    void draw() override {
        ofFbo& last = canvases[current];
        ofFbo& next = canvases[1 - current];
        const float w = next.getWidth();
        const float h = next.getHeight();

        next.begin();
        if (clearNext) ofClear(0, 0, 0, 255);
        else {
            ofSetColor(255, 255, 255);
            feedback.begin();
            feedback.setUniformTexture("previous", last.getTextureReference(), 0);
            feedback.setUniform2f("centre", flowFrom.x / w, 1.0f - flowFrom.y / h);
            feedback.setUniform2f("aspect", w / h, 1.0f);
            feedback.setUniform1f("zoom", 1.018f);
            feedback.setUniform1f("angle", 0.012f);
            feedback.setUniform1f("hueTurn", 0.035f);
            feedback.setUniform1f("decay", 0.965f);
            last.draw(0, 0);
            feedback.end();
        }
        clearNext = false;
        drawSparks();
        next.end();
        current = 1 - current;

        ofSetColor(255, 255, 255);
        next.draw(0, 0);
        ofSetColor(0xb0b8c8);
        ofDrawBitmapString("move the mouse: the picture flows from it; click to clear", 12, 22);

        ++frame;
        if (!snapshotPath.empty() && frame == snapshotFrames) {
            ofImage shot;
            shot.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            shot.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void mouseMoved(int x, int y) override {
        mouse = ofPoint(static_cast<float>(x), static_cast<float>(y));
        mouseSeen = true;
    }
    void mouseDragged(int x, int y, int) override { mouseMoved(x, y); }
    void mousePressed(int, int, int) override { clearNext = true; }
    void windowResized(int w, int h) override { makeCanvases(w, h); }

private:
    // Two canvases of the window's size: half floats keep the slow fade
    // smooth where the driver has them (8 bits would band and stick).
    void makeCanvases(int w, int h) {
        for (ofFbo& canvas : canvases) {
            if (!canvas.allocate(w, h, GL_RGBA16F)) canvas.allocate(w, h, GL_RGBA);
        }
        clearNext = true;
    }

    // Without a mouse the source wanders by itself.
    ofPoint target() const {
        if (mouseSeen) return mouse;
        const float t = frame * 0.02f;
        return ofPoint(ofGetWidth() * (0.5f + 0.18f * std::cos(t)), ofGetHeight() * (0.5f + 0.14f * std::sin(t * 1.3f)));
    }

    // Five sparks on a turning ring about the source, in turning colours.
    void drawSparks() {
        ofEnableAlphaBlending();
        for (int i = 0; i < 5; ++i) {
            const float a = frame * 0.05f + i * TWO_PI / 5;
            const float r = 60.0f + 25.0f * std::sin(frame * 0.031f + i);
            const ofColor colour = ofColor::fromHsb(std::fmod(frame * 1.5f + i * 51.0f, 255.0f), 200, 255);
            ofSetColor(colour.r, colour.g, colour.b, 230);
            ofCircle(flowFrom.x + r * std::cos(a), flowFrom.y + r * std::sin(a), 7);
        }
        ofDisableAlphaBlending();
    }

    ofShader feedback;
    ofFbo canvases[2];
    int current = 0;        // the canvas holding the last picture
    ofPoint flowFrom;       // window pixels
    ofPoint mouse;
    bool mouseSeen = false;
    bool clearNext = true;  // start the next picture from black
    int frame = 0;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--snapshot")) snapshotPath = argv[i + 1];
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 720, 480, OF_WINDOW);
    ofRunApp(new feedbackApp());
}
