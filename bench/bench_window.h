// The window every framework benchmark opens: the framework's own set-up,
// or, under --no-depth, a window without a depth buffer like the peers'.
#pragma once

#include "glint.h"

namespace bench {

// Opens a width x height window (with a depth buffer when depth is set)
// and runs app in it until the program exits.
inline void runInWindow(bool depth, int width, int height, ofBaseApp* app) {
    ofAppGlutWindow window;
    if (!depth) window.setGlutDisplayString("rgba double alpha");
    ofSetupOpenGL(&window, width, height, OF_WINDOW);
    ofRunApp(app);
}

}  // namespace bench
