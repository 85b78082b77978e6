// A window that only answers the size queries, so the window-size
// functions work in unit tests without a display.
#pragma once

#include "glint.h"

namespace fountainTest {

class FakeWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(width, height); }

    float width = 1024.0f;
    float height = 768.0f;
};

// Makes a fake window of w x h current for the test's lifetime; the runner
// answers zero again afterwards.
class FakeWindowScope {
public:
    FakeWindowScope(float w = 1024.0f, float h = 768.0f) {
        window.width = w;
        window.height = h;
        ofSetupOpenGL(&window, static_cast<int>(w), static_cast<int>(h), OF_WINDOW);
    }
    ~FakeWindowScope() {
        static ofAppBaseWindow none;
        ofSetupOpenGL(&none, 0, 0, OF_WINDOW);
    }
    FakeWindowScope(const FakeWindowScope&) = delete;
    FakeWindowScope& operator=(const FakeWindowScope&) = delete;

    FakeWindow window;
};

}  // namespace fountainTest
