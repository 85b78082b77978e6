// The fountain application: start-up, per-frame update, keys and mouse, and
// the status text and readme panel drawn over the particles.
#include "testApp.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The emitter at start: 3 particles a frame, 10 to 20 pixels wide, within
// 20 degrees of straight up.
constexpr int particlesPerFrame = 3;
constexpr float minSize = 10.0f;
constexpr float maxSize = 20.0f;
constexpr float upward = -90.0f;
constexpr float spread = 20.0f;
constexpr int spawnHeightAboveBottom = 10;

// Status text in the top-left corner.
constexpr int statusColor = 0xff0080;
constexpr float frameRateX = 10.0f;
constexpr float frameRateY = 20.0f;
constexpr float particleCountX = 10.0f;
constexpr float particleCountY = 30.0f;
constexpr int frameRatePrecision = 7;

// The readme panel: centred on a 648-pixel-wide text block, one line every
// 12 pixels, a 10-pixel margin above and to the left of the text.
constexpr int panelTextWidth = 648;
constexpr int lineHeight = 12;
constexpr float panelMargin = 10.0f;
constexpr float panelWidth = panelTextWidth + panelMargin;
constexpr int panelAlpha = 230;
constexpr int promptGrey = 170;
const std::string prompt = "Press any key to hide this message";

// The most readme entries kept. An entry costs a string (32 bytes) even when
// its line is empty, so a file of newlines would cost 32 times its size;
// a million lines are far more than the panel shows.
constexpr std::size_t maxReadmeEntries = 1000000;

}  // namespace

void testApp::setup() {
    bShowReadme = false;
    bFullscreen = false;
    bMousePressed = false;
    ofSetFrameRate(30);
    ofSetVerticalSync(true);
    ofBackground(0, 0, 0);
    image.loadImage("circle.png");
    readReadme();
    if (!readmeLines.empty()) bShowReadme = true;
    ofTexture& sprite = image.getTextureReference();
    const ofxVec2f spawn(static_cast<float>(ofGetWidth() / 2),
                         static_cast<float>(ofGetHeight() - spawnHeightAboveBottom));
    emitter = std::make_unique<ParticleEmitter>(&sprite, spawn, particlesPerFrame, minSize, maxSize, upward, spread);
}

void testApp::readReadme() {
    // Every read appends a line, the last one too: it finds the end of the
    // file and leaves an empty entry, so k lines give k + 1 entries.
    // Only a regular file (or a link to one) is read: opening a FIFO would
    // hold the start until something writes to it, a device may never end,
    // and a directory would read as one empty line. A file of more lines
    // than are kept loses the rest, with a warning.
    const std::string path = ofToDataPath("readme.txt", false);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    std::ifstream file(path);
    while (!file.fail() && !file.bad()) {
        if (readmeLines.size() == maxReadmeEntries) {
            ofLog(OF_WARNING, "readme.txt: more than %zu lines, the panel shows the first %zu", maxReadmeEntries,
                  maxReadmeEntries);
            break;
        }
        std::string line;
        std::getline(file, line);
        readmeLines.push_back(line);
    }
    file.close();
}

void testApp::update() {
    if (bMousePressed) emitter->position = mousePos;
    emitter->update();
}

void testApp::draw() {
    emitter->draw();

    ofSetColor(statusColor);
    ofDrawBitmapString("FPS: " + ofToString(static_cast<double>(ofGetFrameRate()), frameRatePrecision), frameRateX,
                       frameRateY);
    ofDrawBitmapString("Particles: " + ofToString(emitter->getNumParticles()), particleCountX, particleCountY);

    if (!bShowReadme) return;
    const int n = static_cast<int>(readmeLines.size());
    const float textHeight = static_cast<float>((n + 2) * lineHeight);  // the lines, the prompt, one line of space
    ofPushMatrix();
    ofEnableAlphaBlending();
    ofTranslate(static_cast<float>((ofGetWidth() - panelTextWidth) * 0.5),
                static_cast<float>((ofGetHeight() - textHeight) * 0.5), 0.0f);
    // The panel, the lines as ofDrawBitmapString draws them one by one at
    // 12 * i + 12 (those outside the window skipped) and the prompt, pixel
    // for pixel; kept as a picture while the window and the visible lines
    // stay, so a long readme costs no more than a short one and either
    // costs one textured quad a frame.
    const float textTop = static_cast<float>(lineHeight);
    int first = 0;
    int end = 0;
    ofBitmapStringLinesInView(0.0f, textTop, textTop, n, first, end);
    if (!std::equal(readmeLines.begin() + first, readmeLines.begin() + end, panelLines.begin(), panelLines.end())) {
        panelLines.assign(readmeLines.begin() + first, readmeLines.begin() + end);
        ++panelVersion;
    }
    panel.draw(panelVersion, [&] {
        ofSetColor(0, 0, 0, panelAlpha);
        ofFill();
        ofRect(-panelMargin, -panelMargin, panelWidth, textHeight + panelMargin);
        ofSetColor(255, 255, 255, 255);
        ofNoFill();
        ofRect(-panelMargin, -panelMargin, panelWidth, textHeight + panelMargin);
        ofDrawBitmapStringLines(readmeLines.data(), n, 0.0f, textTop, textTop);
        ofSetColor(promptGrey, promptGrey, promptGrey, 255);
        ofDrawBitmapString(prompt, 0.0f, static_cast<float>(lineHeight * n + lineHeight));
    });
    // What drawing the panel leaves set, on the frames that only show the picture too.
    ofSetColor(promptGrey, promptGrey, promptGrey, 255);
    ofNoFill();
    ofDisableAlphaBlending();
    ofPopMatrix();
}

void testApp::windowResized(int w, int h) {
    (void)w;
    (void)h;
}

void testApp::keyPressed(int key) {
    if (key == 'F' || key == 'f') {
        bFullscreen = !bFullscreen;
        ofSetFullscreen(bFullscreen);
    } else if (bShowReadme) {
        bShowReadme = false;
    }
}

void testApp::keyReleased(int key) { (void)key; }

void testApp::mouseMoved(int x, int y) { mousePos = ofxVec2f(static_cast<float>(x), static_cast<float>(y)); }

void testApp::mouseDragged(int x, int y, int button) {
    (void)button;
    mousePos = ofxVec2f(static_cast<float>(x), static_cast<float>(y));
}

void testApp::mousePressed(int x, int y, int button) {
    (void)button;
    bMousePressed = true;
    mousePos = ofxVec2f(static_cast<float>(x), static_cast<float>(y));
}

void testApp::mouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    bMousePressed = false;
}
