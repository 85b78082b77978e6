// The window interface behind the runner functions; every operation does
// nothing (or returns zero) unless a window implementation overrides it.
#pragma once

#include "utils/ofConstants.h"
#include "utils/ofTypes.h"

#include <string>

class ofBaseApp;

// Callers work through this type without knowing the toolkit; ofAppGlutWindow overrides every
// operation. There setupOpenGL opens the window, initializeWindow registers the callbacks and
// runAppViaInfiniteLoop starts the loop, in that order.
class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    // The casts to void keep compilers quiet about unused parameters.
    virtual void setupOpenGL(int w, int h, int screenMode) { (void)w; (void)h; (void)screenMode; }
    virtual void initializeWindow() {}
    // Returns at once here, without calling the application; the GLUT version enters the main loop
    // instead.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) { (void)app; }
    virtual void hideCursor() {}
    virtual void showCursor() {}
    virtual void setWindowPosition(int x, int y) { (void)x; (void)y; }
    virtual void setWindowShape(int w, int h) { (void)w; (void)h; }
    virtual int getFrameNum() { return 0; }
    virtual float getFrameRate() { return 0.0f; }
    virtual double getLastFrameTime() { return 0.0; }
    // A default-built point stands for no position, and likewise for the two sizes below.
    virtual ofPoint getWindowPosition() { return ofPoint(); }
    virtual ofPoint getWindowSize() { return ofPoint(); }
    virtual ofPoint getScreenSize() { return ofPoint(); }
    virtual void setFrameRate(float targetRate) { (void)targetRate; }
    virtual void setWindowTitle(std::string title) { (void)title; }
    virtual int getWindowMode() { return 0; }
    virtual void setFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual void toggleFullscreen() {}
    virtual void enableSetupScreen() {}
    virtual void disableSetupScreen() {}
};
