// A small application for the runner's whole-process tests: it writes one
// line to standard output for every hook the frame calls and every event it
// notifies, so a test can check what happened and in which order.
//   runner_probe [--null-app] [--game-mode] [--verbose] [--fps N] [--slow-setup MS]
//                [--exit-in setup|draw STATUS] [--glut-warning] [--size W H]
#include "glint.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Declared apart from its definition because GCC does not take the attribute on a function
// definition. With it the compiler checks the values, from argument 2 on, against the format in
// argument 1.
void line(const char* format, ...) __attribute__((format(printf, 1, 2)));

void line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    // Standard output is fully buffered when it is a pipe, so without the flush a test reading
    // along would not see a line when its hook or event happens.
    std::fflush(stdout);
}

// main fills these settings from the arguments before ofRunApp; the hooks of probeApp are what
// read them, so with --null-app they change nothing.
int frameRateTarget = 30;
int slowSetupMillis = 0;
// Compared only with "setup" and "draw"; another name is accepted and ends nothing.
std::string exitHook;  // the hook that ends the program with exitStatus, if any
int exitStatus = 0;
bool glutWarning = false;  // setup has GLUT warn about an unknown option

class probeApp : public ofBaseApp {
public:
    ~probeApp() override { line("destroyed"); }
    void setup() override {
        ofSetFrameRate(frameRateTarget);
        line("setup %d %d", ofGetWidth(), ofGetHeight());
        if (slowSetupMillis > 0) {
            // Written before the pause, so a test can tell that the sleep has begun and act during
            // it.
            line("sleeping");
            ofSleepMillis(slowSetupMillis);
        }
        if (glutWarning) glutSetOption(0x7fff, 0);
        // Comes last, so the setup line, the sleep and the GLUT warning still happen when the
        // options are combined.
        if (exitHook == "setup") std::exit(exitStatus);
    }
    void update() override { line("update %d", ofGetFrameNum()); }
    void draw() override {
        line("draw %d %.7f", ofGetFrameNum(), static_cast<double>(ofGetFrameRate()));
        // Frame numbers start at 0, so the exit comes in the third draw, after the lines for draws
        // 0, 1 and 2.
        if (exitHook == "draw" && ofGetFrameNum() == 2) std::exit(exitStatus);
    }
    void exit() override { line("exit"); }
    // The size passed in, then the size the framework reports during the hook, so a test can
    // compare the two.
    void windowResized(int w, int h) override { line("windowResized %d %d %d %d", w, h, ofGetWidth(), ofGetHeight()); }
    void keyPressed(int key) override {
        line("keyPressed %d", key);
        // Only the small f toggles, and its keyPressed line is already out before the window
        // changes.
        if (key == 'f') ofToggleFullscreen();
    }
    void keyReleased(int key) override { line("keyReleased %d", key); }
    void mouseMoved(int x, int y) override { line("mouseMoved %d %d %d %d", x, y, mouseX, mouseY); }
    void mouseDragged(int x, int y, int button) override { line("mouseDragged %d %d %d", x, y, button); }
    void mousePressed(int x, int y, int button) override { line("mousePressed %d %d %d", x, y, button); }
    // Both overloads are overridden; the bare line and the one with three numbers show which was
    // called.
    void mouseReleased() override { line("mouseReleased"); }
    void mouseReleased(int x, int y, int button) override { line("mouseReleased %d %d %d", x, y, button); }
};

// Listens to every global event and writes what it receives.
class eventProbe {
public:
    // The word "event" in front keeps these lines apart from those of the hooks with the same
    // names.
    void setup(const void*, ofEventArgs&) { line("event setup"); }
    void update(const void*, ofEventArgs&) { line("event update"); }
    void draw(const void*, ofEventArgs&) { line("event draw"); }
    void exit(const void*, ofEventArgs&) { line("event exit"); }
    void resized(const void*, ofResizeEventArgs& a) { line("event windowResized %d %d", a.width, a.height); }
    void keyPressed(const void*, ofKeyEventArgs& a) { line("event keyPressed %d", a.key); }
    void keyReleased(const void*, ofKeyEventArgs& a) { line("event keyReleased %d", a.key); }
    void mouseMoved(const void*, ofMouseEventArgs& a) { line("event mouseMoved %d %d %d", a.x, a.y, a.button); }
    void mouseDragged(const void*, ofMouseEventArgs& a) { line("event mouseDragged %d %d %d", a.x, a.y, a.button); }
    void mousePressed(const void*, ofMouseEventArgs& a) { line("event mousePressed %d %d %d", a.x, a.y, a.button); }
    void mouseReleased(const void*, ofMouseEventArgs& a) { line("event mouseReleased %d %d %d", a.x, a.y, a.button); }

    // Registers this object's address and never removes it, so the object must stay in place for
    // as long as events are notified.
    void attach() {
        ofAddListener(ofEvents.setup, this, &eventProbe::setup);
        ofAddListener(ofEvents.update, this, &eventProbe::update);
        ofAddListener(ofEvents.draw, this, &eventProbe::draw);
        ofAddListener(ofEvents.exit, this, &eventProbe::exit);
        ofAddListener(ofEvents.windowResized, this, &eventProbe::resized);
        ofAddListener(ofEvents.keyPressed, this, &eventProbe::keyPressed);
        ofAddListener(ofEvents.keyReleased, this, &eventProbe::keyReleased);
        ofAddListener(ofEvents.mouseMoved, this, &eventProbe::mouseMoved);
        ofAddListener(ofEvents.mouseDragged, this, &eventProbe::mouseDragged);
        ofAddListener(ofEvents.mousePressed, this, &eventProbe::mousePressed);
        ofAddListener(ofEvents.mouseReleased, this, &eventProbe::mouseReleased);
    }
};

// Outlives the exit handler, which notifies the exit event.
eventProbe events;

}  // namespace

int main(int argc, char** argv) {
    bool nullApp = false;
    int screenMode = OF_WINDOW;
    int width = 1024, height = 768;
    // An option without enough values after it matches no branch and is skipped, as is an unknown
    // one. For "--exit-in draw 7", argc is 4 and i is 1: 1 + 2 < 4 holds, the two steps of i take
    // "draw" and 7, and the loop ends.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--null-app")) nullApp = true;
        else if (!std::strcmp(argv[i], "--game-mode")) screenMode = OF_GAME_MODE;
        else if (!std::strcmp(argv[i], "--verbose")) ofSetLogLevel(OF_VERBOSE);
        else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc) frameRateTarget = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--slow-setup") && i + 1 < argc) slowSetupMillis = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--glut-warning")) glutWarning = true;
        else if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        }
        else if (!std::strcmp(argv[i], "--exit-in") && i + 2 < argc) {
            exitHook = argv[++i];
            exitStatus = std::atoi(argv[++i]);
        }
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, width, height, screenMode);
    line("opened %d %d", ofGetWidth(), ofGetHeight());
    // Must come before ofRunApp, or the setup event would pass unreported.
    events.attach();
    // With a null application no hook lines appear, only those of the events.
    ofRunApp(nullApp ? nullptr : new probeApp());
    return 0;
}
