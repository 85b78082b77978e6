// The GLUT window: opens the GL window, registers the frame's callbacks and
// runs GLUT's main loop. Its state is process-wide: one window at a time.
#pragma once

#include "frame/ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    ofAppGlutWindow();

    void setupOpenGL(int w, int h, int screenMode) override;
    void initializeWindow() override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    void hideCursor() override;
    void showCursor() override;
    void setWindowPosition(int x, int y) override;
    void setWindowShape(int w, int h) override;
    int getFrameNum() override;
    float getFrameRate() override;
    double getLastFrameTime() override;
    ofPoint getWindowPosition() override;
    ofPoint getWindowSize() override;
    ofPoint getScreenSize() override;
    void setFrameRate(float targetRate) override;
    void setWindowTitle(std::string title) override;
    int getWindowMode() override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    void enableSetupScreen() override;
    void disableSetupScreen() override;

    // GLUT display string used instead of the default mode; set it before setupOpenGL.
    void setGlutDisplayString(std::string str);

private:
    std::string displayString;
};
