// The runner: the current window and application, the start of the run,
// the functions that work through the window, and the exit handler.
#include "frame/ofAppRunner.h"

#include "frame/ofAppGlutWindow.h"
#include "frame/ofEvents.h"
#include "frame/ofShutdown.h"
#include "frame/ofTime.h"
#include "graphics/ofImage.h"
#include "platform/ofPlatform.h"
#include "utils/ofMath.h"

#include <cstdlib>

namespace {

ofAppBaseWindow noWindow;                      // answers zero until a window is set up
// Starts at noWindow instead of null, so the functions below can call through it unchecked, even
// before ofSetupOpenGL.
ofAppBaseWindow* currentWindow = &noWindow;    // not owned when the caller passed it in
ofBaseApp* currentApp = nullptr;               // owned from ofRunApp on; deleted at exit

}  // namespace

// window must not be null. It becomes current before it opens, so code that asks for the window
// while it is opening already reaches the new one.
void ofSetupOpenGL(ofAppBaseWindow* window, int w, int h, int screenMode) {
    currentWindow = window;
    currentWindow->setupOpenGL(w, h, screenMode);
}

void ofSetupOpenGL(int w, int h, int screenMode) {
    // Lives until the process ends.
    ofSetupOpenGL(new ofAppGlutWindow(), w, h, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    currentApp = app;
    if (currentApp) {
        currentApp->mouseX = 0;
        currentApp->mouseY = 0;
    }
    // Registered before the loop starts, because the loop doesn't return: Esc, for example, ends
    // the run with std::exit(0), which calls this handler. Exit handlers run in reverse order, so
    // it also runs before globals constructed earlier, such as ofEvents, are destroyed.
    std::atexit(ofExitCallback);
    currentWindow->initializeWindow();
    ofSeedRandom();
    // Time spent opening the window is left out: if that took 800 ms, the elapsed time still
    // starts near 0 as the loop begins.
    ofResetElapsedTimeCounter();
    currentWindow->runAppViaInfiniteLoop(currentApp);
}

void ofExitCallback() {
    ofSoundShutdown();
    ofVideoShutdown();
    ofCloseFreeImage();
    if (currentApp) currentApp->exit();
    ofEventArgs exitArgs;
    ofEvents.exit.notify(nullptr, exitArgs);
    // Deleted last, so the exit hook and the exit listeners can still use the application. The
    // pointer is then cleared, and ofGetAppPtr answers null to anything that runs later in the
    // exit.
    delete currentApp;
    currentApp = nullptr;
}

ofBaseApp* ofGetAppPtr() { return currentApp; }

int ofGetFrameNum() { return currentWindow->getFrameNum(); }

float ofGetFrameRate() { return currentWindow->getFrameRate(); }

double ofGetLastFrameTime() { return currentWindow->getLastFrameTime(); }

void ofSetFrameRate(int rate) { currentWindow->setFrameRate(static_cast<float>(rate)); }

void ofSleepMillis(int ms) { ofPlatformSleepMillis(ms); }

void ofHideCursor() { currentWindow->hideCursor(); }

void ofShowCursor() { currentWindow->showCursor(); }

void ofSetWindowPosition(int x, int y) { currentWindow->setWindowPosition(x, y); }

void ofSetWindowShape(int w, int h) { currentWindow->setWindowShape(w, h); }

int ofGetWindowPositionX() { return static_cast<int>(currentWindow->getWindowPosition().x); }

int ofGetWindowPositionY() { return static_cast<int>(currentWindow->getWindowPosition().y); }

int ofGetScreenWidth() { return static_cast<int>(currentWindow->getScreenSize().x); }

int ofGetScreenHeight() { return static_cast<int>(currentWindow->getScreenSize().y); }

// The display pass asks for the size every frame, so the viewport follows a reshape at the next
// pass.
int ofGetWidth() { return static_cast<int>(currentWindow->getWindowSize().x); }

int ofGetHeight() { return static_cast<int>(currentWindow->getWindowSize().y); }

int ofGetWindowMode() { return currentWindow->getWindowMode(); }

void ofSetFullscreen(bool fullscreen) { currentWindow->setFullscreen(fullscreen); }

void ofToggleFullscreen() { currentWindow->toggleFullscreen(); }

void ofEnableSetupScreen() { currentWindow->enableSetupScreen(); }

void ofDisableSetupScreen() { currentWindow->disableSetupScreen(); }

// An interval of 1 makes a swap wait for the display's refresh; 0 swaps without waiting.
void ofSetVerticalSync(bool on) { ofPlatformSetSwapInterval(on ? 1 : 0); }

void ofSetWindowTitle(std::string title) { currentWindow->setWindowTitle(title); }
