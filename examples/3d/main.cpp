// 3D with the matrix and quaternion types: an icosahedron with a colour per
// face, shaded by how squarely each face meets the light, that the mouse
// turns like a trackball (quaternions), and a small cube on a tilted orbit
// placed with matrices.
//   3d                     opens the window; drag with any button to turn
//   3d --snapshot FILE     draws one frame, saves it as FILE and exits
#include <glint.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string snapshotPath;  // where to save the first frame; empty: keep running

struct Face {
    ofVec3f a, b, c;  // corners, counter-clockwise seen from outside
    ofVec3f normal;   // unit, pointing out
    ofColor color;
};

// The twenty faces of an icosahedron with corners on a sphere of radius 1.
std::vector<Face> icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const ofVec3f v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int index[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    std::vector<Face> faces;
    for (int i = 0; i < 20; ++i) {
        Face f;
        f.a = v[index[i][0]].normalized();
        f.b = v[index[i][1]].normalized();
        f.c = v[index[i][2]].normalized();
        f.normal = (f.b - f.a).cross(f.c - f.a).normalized();
        f.color = ofColor::fromHsb(i * 255.0f / 20.0f, 150, 255);
        faces.push_back(f);
    }
    return faces;
}

// The six faces of a cube of side 2 about the origin.
std::vector<Face> cube() {
    std::vector<Face> faces;
    const ofVec3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        const ofVec3f n = axes[i % 3] * (i < 3 ? 1.0f : -1.0f);
        const ofVec3f u = axes[(i + 1) % 3];
        const ofVec3f w = n.cross(u);
        const ofColor color = ofColor::fromHsb(20 + i * 6.0f, 120, 255);
        // Two triangles per square face.
        faces.push_back({n - u - w, n + u - w, n + u + w, n, color});
        faces.push_back({n - u - w, n + u + w, n - u + w, n, color});
    }
    return faces;
}

// The point of the trackball sphere under window pixel (x, y): a sphere
// filling the smaller side of the window, seen from the front; off the
// sphere the point slides to its rim.
ofVec3f trackballPoint(int x, int y) {
    const float radius = std::min(ofGetWidth(), ofGetHeight()) * 0.5f;
    ofVec3f p((x - ofGetWidth() * 0.5f) / radius, (ofGetHeight() * 0.5f - y) / radius, 0.0f);
    const float d2 = p.x * p.x + p.y * p.y;
    if (d2 < 1.0f) p.z = std::sqrt(1.0f - d2);
    else p.normalize();
    return p;
}

class threeDApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(18, 20, 28);
        solid = icosahedron();
        moon = cube();
        orientation.setEuler(ofVec3f(20, -30, 10));
        spin.makeRotate(0.5f, ofVec3f(0.2f, 1.0f, 0.1f));
    }

    void update() override {
        // Idle and after a throw the solid keeps turning, slower and slower
        // once the mouse has let go.
        if (!dragging) {
            orientation = spin * orientation;
            if (touched) spin.slerp(0.97f, ofQuaternion(), spin);
        }
        orbitAngle += 0.8f;
    }

    void draw() override {
        const float aspect = static_cast<float>(ofGetWidth()) / std::max(1, ofGetHeight());
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        ofLoadMatrix(ofMatrix4x4::newPerspectiveMatrix(40, aspect, 0.1f, 100));
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        ofLoadMatrix(ofMatrix4x4::newLookAtMatrix({0, 0, 7}, {0, 0, 0}, {0, 1, 0}));
        glEnable(GL_DEPTH_TEST);

        // The solid: a quaternion straight onto the stack.
        ofPushMatrix();
        ofRotate(orientation);
        ofScale(1.4f, 1.4f, 1.4f);
        drawFaces(solid, ofMatrix4x4(orientation) * ofMatrix4x4::newScaleMatrix(1.4f, 1.4f, 1.4f));
        ofPopMatrix();

        // The orbit: tilted, turned by the orbit angle, out along x, the cube
        // spinning on itself and scaled down; one matrix, b applied before a in a * b.
        const ofMatrix4x4 tilt = ofMatrix4x4::newRotationMatrix(25, 0, 0, 1) * ofMatrix4x4::newRotationMatrix(15, 1, 0, 0);
        const ofMatrix4x4 placement = tilt * ofMatrix4x4::newRotationMatrix(orbitAngle, 0, 1, 0) *
                                      ofMatrix4x4::newTranslationMatrix(2.6f, 0, 0) *
                                      ofMatrix4x4::newRotationMatrix(orbitAngle * 2.5f, 1, 1, 0) *
                                      ofMatrix4x4::newScaleMatrix(0.28f, 0.28f, 0.28f);
        drawOrbit(tilt);
        ofPushMatrix();
        ofMultMatrix(placement);
        drawFaces(moon, placement);
        ofPopMatrix();

        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();

        const ofVec3f euler = orientation.getEuler();
        ofSetColor(0xc8ccd6);
        ofDrawBitmapString("drag to turn the icosahedron", 12, 22);
        ofDrawBitmapString("orientation, Euler x y z: " + ofToString(euler.x, 0) + " " + ofToString(euler.y, 0) + " " +
                               ofToString(euler.z, 0),
                           12, ofGetHeight() - 14);

        if (!snapshotPath.empty()) {
            ofImage frame;
            frame.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            frame.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void mousePressed(int x, int y, int) override {
        dragging = true;
        touched = true;
        lastPoint = trackballPoint(x, y);
        spin = ofQuaternion();
    }

    void mouseDragged(int x, int y, int) override {
        const ofVec3f point = trackballPoint(x, y);
        if (point == lastPoint) return;
        // The turn that carries the sphere point under the mouse along with it,
        // applied after the orientation so far (the camera looks down -z, so
        // view and world axes agree).
        spin.makeRotate(lastPoint, point);
        orientation = spin * orientation;
        lastPoint = point;
    }

    void mouseReleased(int, int, int) override { dragging = false; }

private:
    // Flat-shaded faces: each face's colour scaled by how squarely its
    // normal, turned by the normal matrix of model, faces the light.
    void drawFaces(const std::vector<Face>& faces, const ofMatrix4x4& model) {
        const ofMatrix3x3 normalMatrix = ofMatrix3x3(model).getNormalMatrix();
        const ofVec3f light = ofVec3f(-1.0f, 1.4f, 2.0f).normalized();
        glBegin(GL_TRIANGLES);
        for (const Face& f : faces) {
            const float diffuse = std::max(0.0f, (normalMatrix * f.normal).normalized().dot(light));
            const float shade = (0.22f + 0.78f * diffuse) / 255.0f;
            glColor3f(f.color.r * shade, f.color.g * shade, f.color.b * shade);
            glVertex3f(f.a.x, f.a.y, f.a.z);
            glVertex3f(f.b.x, f.b.y, f.b.z);
            glVertex3f(f.c.x, f.c.y, f.c.z);
        }
        glEnd();
    }

    // The path of the cube, a ring in the tilted plane.
    void drawOrbit(const ofMatrix4x4& tilt) {
        glColor3f(0.35f, 0.38f, 0.48f);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 96; ++i) {
            const ofVec3f p = tilt.transformPoint(ofVec3f(2.6f, 0, 0).rotate(i * 360.0f / 96, 0, 1, 0));
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }

    std::vector<Face> solid;
    std::vector<Face> moon;
    ofQuaternion orientation;  // of the icosahedron
    ofQuaternion spin;         // turn per frame while not dragged
    ofVec3f lastPoint;         // trackball point of the last drag report
    float orbitAngle = -50;    // degrees along the orbit
    bool dragging = false;
    bool touched = false;      // the mouse has turned the solid at least once
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--snapshot")) snapshotPath = argv[i + 1];
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 720, 480, OF_WINDOW);
    ofRunApp(new threeDApp());
}
