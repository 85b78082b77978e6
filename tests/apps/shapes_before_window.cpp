// A small program for the shapes process test: it draws shapes before the
// window exists, then shapes with the sketch's own vertex array object
// bound once it does, and writes the GL error and the pixel they gave.
// libepoxy first: the program binds a vertex array object itself.
#include <epoxy/gl.h>

#include "glint.h"

#include <cstdio>
#include <cstdlib>

namespace {

class ShapesApp : public ofBaseApp {
public:
    void draw() override {
        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        ofSetColor(255, 0, 0);
        ofCircle(50, 50, 20);
        ofRect(100, 100, 10, 10);
        const GLenum error = glGetError();
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vertexArray);
        unsigned char pixel[3] = {};
        glFinish();
        glReadPixels(50, ofGetHeight() - 50, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        std::printf("window error=0x%x pixel=%d,%d,%d\n", error, pixel[0], pixel[1], pixel[2]);
        std::fflush(stdout);
        std::exit(0);
    }
};

}  // namespace

int main() {
    ofSetColor(255, 255, 255);
    ofCircle(10, 10, 5);
    ofRect(1, 1, 2, 2);
    ofLine(0, 0, 1, 1);
    std::printf("before the window: drawn nothing\n");
    std::fflush(stdout);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 200, 200, OF_WINDOW);
    ofRunApp(new ShapesApp);
    return 0;
}
