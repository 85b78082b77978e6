// 3D with the camera, a light and the matrix and quaternion types: an
// icosahedron with a colour per face, turning on a quaternion, and a small
// cube on a tilted orbit placed with one matrix, lit by a directional light
// and seen through an ofEasyCam that the mouse orbits, zooms and pans.
//   3d                     opens the window; drag to orbit, scroll to zoom
//   3d --snapshot FILE     draws one frame, saves it as FILE and exits
#include <glint.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string snapshotPath;  // where to save the first frame; empty: keep running

// The twenty faces of an icosahedron with corners on a sphere of radius 1,
// three vertices each with the face's normal and colour: lit, every face is
// one flat colour.
ofMesh icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const ofVec3f v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int index[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    ofMesh mesh;
    for (int i = 0; i < 20; ++i) {
        const ofVec3f a = v[index[i][0]].normalized();
        const ofVec3f b = v[index[i][1]].normalized();
        const ofVec3f c = v[index[i][2]].normalized();
        const ofVec3f normal = (b - a).cross(c - a).normalized();
        for (const ofVec3f& corner : {a, b, c}) {
            mesh.addVertex(corner);
            mesh.addNormal(normal);
            mesh.addColor(ofColor::fromHsb(i * 255.0f / 20.0f, 150, 255));
        }
    }
    return mesh;
}

class threeDApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(18, 20, 28);
        solid = icosahedron();
        orientation.setEuler(ofVec3f(20, -30, 10));
        spin.makeRotate(0.5f, ofVec3f(0.2f, 1.0f, 0.1f));
        camera.setFov(40);
        camera.setNearClip(0.1f);
        camera.setFarClip(100);
        camera.setDistance(7);
        // From the upper left, in front: the light shines down along (1, -1.4, -2).
        light.setDirectional();
        light.setPosition(-1, 1.4f, 2);
        light.lookAt(ofVec3f(0, 0, 0));
        light.setDiffuseColor(ofColor(200, 200, 200));
        light.setAmbientColor(ofColor(30, 30, 30));
    }

    void update() override {
        orientation = spin * orientation;
        orbitAngle += 0.8f;
    }

    void draw() override {
        camera.begin();
        ofEnableDepthTest();
        ofEnableLighting();
        light.enable();

        // The solid: a quaternion straight onto the stack.
        ofPushMatrix();
        ofRotate(orientation);
        ofScale(1.4f, 1.4f, 1.4f);
        solid.draw();
        ofPopMatrix();

        // The orbit: tilted, turned by the orbit angle, out along x, the cube
        // spinning on itself; one matrix, b applied before a in a * b.
        const ofMatrix4x4 tilt = ofMatrix4x4::newRotationMatrix(25, 0, 0, 1) * ofMatrix4x4::newRotationMatrix(15, 1, 0, 0);
        ofPushMatrix();
        ofMultMatrix(tilt * ofMatrix4x4::newRotationMatrix(orbitAngle, 0, 1, 0) * ofMatrix4x4::newTranslationMatrix(2.6f, 0, 0) *
                     ofMatrix4x4::newRotationMatrix(orbitAngle * 2.5f, 1, 1, 0));
        ofSetColor(ofColor::fromHsb(30, 120, 255));
        ofDrawBox(0.56f);
        ofPopMatrix();

        // Its path, a ring in the tilted plane, unlit.
        light.disable();
        ofDisableLighting();
        ofPushMatrix();
        ofMultMatrix(tilt);
        ofSetColor(90, 97, 122);
        ofNoFill();
        ofRotate(90, 1, 0, 0);
        ofSetCircleResolution(96);
        ofCircle(0, 0, 2.6f);
        ofFill();
        ofPopMatrix();
        ofDisableDepthTest();
        camera.end();

        const ofVec3f euler = orientation.getEuler();
        ofSetColor(0xc8ccd6);
        ofDrawBitmapString("drag to orbit, scroll to zoom, middle-drag to pan, double-click to reset", 12, 22);
        ofDrawBitmapString("icosahedron, Euler x y z: " + ofToString(euler.x, 0) + " " + ofToString(euler.y, 0) + " " +
                               ofToString(euler.z, 0),
                           12, ofGetHeight() - 14);

        if (!snapshotPath.empty()) {
            ofImage frame;
            frame.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            frame.saveImage(snapshotPath);
            std::exit(0);
        }
    }

private:
    ofEasyCam camera;
    ofLight light;
    ofMesh solid;
    ofQuaternion orientation;  // of the icosahedron
    ofQuaternion spin;         // its turn per frame
    float orbitAngle = -50;    // degrees along the cube's orbit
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
