// TrueType text: a phrase in a large serif face, wrapped to a column by
// measuring its words, with each line's ink box and baseline drawn under
// it; the block follows the mouse, and a small face reports the measures.
//   type                     opens the window; move the mouse
//   type --snapshot FILE     draws one frame, saves it as FILE and exits
#include <glint.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string snapshotPath;  // where to save the first frame; empty: keep running

const char* const phrase =
    "Every letter is a small drawing: a stem, a bowl, a curve that meets the baseline just so. "
    "Set in a row, they become a voice \xE2\x80\x94 caf\xC3\xA9, na\xC3\xAF" "ve, \xC3\x85ngstr\xC3\xB6m and all.";

constexpr float columnWidth = 600.0f;  // the phrase is wrapped to this width

// The words of text broken into lines no wider than width, measured with
// font; a word wider than the column gets a line of its own.
std::vector<std::string> wrap(ofTrueTypeFont& font, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : ofSplitString(text, " ")) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.stringWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

class typeApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(22, 24, 30);
        ofSetWindowTitle("type");
        display.loadFont("DejaVu Serif", 44);
        caption.loadFont("DejaVu Sans", 14);
        lines = wrap(display, phrase, columnWidth);
        // Where the block starts until the mouse moves it.
        target = ofPoint(70, 70);
        position = target;
    }

    void update() override {
        // The block eases toward the pointer.
        position += (target - position) * 0.2f;
    }

    void draw() override {
        const float lineHeight = display.getLineHeight();
        // The block's top-left corner is the first baseline less the ascent.
        const float x = position.x;
        const float firstBaseline = position.y + display.getSize() * 0.8f;

        ofEnableAlphaBlending();
        float widest = 0.0f;
        for (size_t i = 0; i < lines.size(); ++i) {
            const float baseline = firstBaseline + i * lineHeight;
            const ofRectangle box = display.getStringBoundingBox(lines[i], x, baseline);
            widest = std::max(widest, box.width);
            // The ink box, then the baseline.
            ofNoFill();
            ofSetColor(90, 140, 200, 110);
            ofRect(box.x, box.y, box.width, box.height);
            ofSetColor(230, 120, 80, 160);
            ofLine(x - 12, baseline, x + columnWidth + 12, baseline);
            ofFill();
            ofSetColor(244, 236, 220);
            display.drawString(lines[i], x, baseline);
        }
        // The column's edge.
        ofSetColor(230, 120, 80, 90);
        ofLine(x + columnWidth, position.y - 10, x + columnWidth, firstBaseline + lines.size() * lineHeight);

        const std::string measures = ofToString(static_cast<int>(lines.size())) + " lines of DejaVu Serif at " +
                                     ofToString(display.getSize()) + " px, line height " +
                                     ofToString(static_cast<int>(lineHeight)) + " px, widest line " +
                                     ofToString(static_cast<int>(widest)) + " of " +
                                     ofToString(static_cast<int>(columnWidth)) + " px";
        ofSetColor(150, 160, 180);
        caption.drawString(measures, x, firstBaseline + lines.size() * lineHeight + 10);
        ofSetColor(110, 118, 135);
        caption.drawString("move the mouse: the block follows it", 20, ofGetHeight() - 16.0f);
        ofDisableAlphaBlending();

        if (!snapshotPath.empty()) {
            ofImage frame;
            frame.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            frame.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void mouseMoved(int mx, int my) override { target = ofPoint(mx, my); }
    void mouseDragged(int mx, int my, int) override { target = ofPoint(mx, my); }

private:
    ofTrueTypeFont display;
    ofTrueTypeFont caption;
    std::vector<std::string> lines;
    ofPoint target;    // where the block's corner is heading
    ofPoint position;  // where it is
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--snapshot")) snapshotPath = argv[i + 1];
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 800, 600, OF_WINDOW);
    ofRunApp(new typeApp());
}
