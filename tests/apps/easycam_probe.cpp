// A small program for the easy camera's process test: a box seen through an
// ofEasyCam in a 400x300 window. 'p' writes the camera's state and how
// many drags the sketch's own hook saw; 'd' switches the mouse input off.
#include "glint.h"

#include <cstdio>

namespace {

class probeApp : public ofBaseApp {
public:
    void draw() override {
        glEnable(GL_DEPTH_TEST);
        camera.begin();
        glColor3f(0.9f, 0.5f, 0.2f);
        glBegin(GL_QUADS);
        glVertex3f(-50, -50, 0);
        glVertex3f(50, -50, 0);
        glVertex3f(50, 50, 0);
        glVertex3f(-50, 50, 0);
        glEnd();
        camera.end();
        glDisable(GL_DEPTH_TEST);
        if (!ready) {
            ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }

    void keyPressed(int key) override {
        if (key == 'd') camera.disableMouseInput();
        if (key != 'p') return;
        const ofVec3f p = camera.getPosition();
        const ofVec3f t = camera.getTarget();
        const ofQuaternion q = camera.getOrientation();
        std::printf("state %.4f %.4f %.4f %.4f %.4f %.4f %.5f %.5f %.5f %.5f %d\n", p.x, p.y, p.z, t.x, t.y, t.z, q.x, q.y,
                    q.z, q.w, hookDrags);
        std::fflush(stdout);
    }

    void mouseDragged(int, int, int) override { ++hookDrags; }

    ofEasyCam camera;
    int hookDrags = 0;  // drag reports the sketch's own hook saw
    bool ready = false;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 300, OF_WINDOW);
    ofSetFrameRate(30);
    ofRunApp(new probeApp());
}
