// A small program for the offscreen process test: a canvas and a shader
// made before the window exists, used anyway, then made again once it does,
// writing what each step gave.
#include "glint.h"

#include <cstdio>
#include <cstdlib>

int main() {
    ofFbo canvas;
    ofShader shader;
    std::printf("early canvas=%d\n", canvas.allocate(64, 64) ? 1 : 0);
    std::fflush(stdout);
    std::printf("early shader=%d\n", shader.setupShaderFromSource(GL_FRAGMENT_SHADER, "void main() {}") ? 1 : 0);
    std::fflush(stdout);
    canvas.begin();
    canvas.end();
    canvas.draw(0, 0);
    shader.begin();
    shader.setUniform1f("x", 1.0f);
    shader.end();
    std::printf("used anyway\n");
    std::fflush(stdout);

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 200, 200, OF_WINDOW);
    std::printf("later canvas=%d\n", canvas.allocate(64, 64) ? 1 : 0);
    std::printf("later shader=%d\n", shader.setupShaderFromSource(
                                         GL_FRAGMENT_SHADER, "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }") &&
                                             shader.linkProgram()
                                         ? 1
                                         : 0);
    std::fflush(stdout);
    std::_Exit(0);
}
