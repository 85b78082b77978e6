// Meshes, a camera and a moving light: a terrain of hills made from noise,
// kept in a vertex buffer (ofVboMesh), lit by a point light that circles
// above it and shown through an ofEasyCam; space grows a new landscape
// (the mesh is edited and uploaded again).
//   meshes                     opens the window; drag to orbit, scroll to zoom
//   meshes --snapshot FILE     draws one frame, saves it as FILE and exits
#include <glint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string snapshotPath;  // where to save the first frame; empty: keep running

constexpr int kCells = 120;        // grid cells along each side
constexpr float kSize = 600.0f;    // side of the terrain in world units
constexpr float kHeight = 120.0f;  // from the lowest valley to the highest peak

// The height of the land at grid point (i, j) for the landscape numbered seed:
// three octaves of noise.
float heightAt(int i, int j, float seed) {
    const float x = i * 0.02f + seed * 17.0f;
    const float z = j * 0.02f - seed * 11.0f;
    const float n = ofNoise(x, z) * 0.65f + ofNoise(x * 2.1f, z * 2.1f) * 0.25f + ofNoise(x * 4.3f, z * 4.3f) * 0.1f;
    return (n - 0.5f) * kHeight * 1.6f;
}

// Water, grass, rock and snow by height.
ofColor colourAt(float height) {
    const float h = height / kHeight + 0.5f;
    if (h < 0.32f) return ofColor(40, 90, 160);
    if (h < 0.55f) return ofColor(70, 140, 60);
    if (h < 0.75f) return ofColor(120, 105, 90);
    return ofColor(235, 235, 240);
}

// Fills mesh with the landscape numbered seed: a grid of (kCells + 1)^2
// vertices, y up, with normals from the slopes around each point, and two
// triangles a cell.
void makeTerrain(ofMesh& mesh, float seed) {
    const int n = kCells + 1;
    const float step = kSize / kCells;
    const bool fresh = mesh.getNumVertices() == 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float h = heightAt(i, j, seed);
            const ofVec3f p(i * step - kSize / 2, h, j * step - kSize / 2);
            // Central differences: the normal of the surface y = h(x, z).
            const float dx = (heightAt(i + 1, j, seed) - heightAt(i - 1, j, seed)) / (2 * step);
            const float dz = (heightAt(i, j + 1, seed) - heightAt(i, j - 1, seed)) / (2 * step);
            const ofVec3f normal = ofVec3f(-dx, 1, -dz).normalized();
            if (fresh) {
                mesh.addVertex(p);
                mesh.addNormal(normal);
                mesh.addColor(colourAt(h));
            } else {
                const std::size_t k = static_cast<std::size_t>(j) * n + i;
                mesh.setVertex(k, p);
                mesh.setNormal(k, normal);
                mesh.setColor(k, colourAt(h));
            }
        }
    }
    if (!fresh) return;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const unsigned a = j * n + i;
            // Counter-clockwise seen from above.
            mesh.addTriangle(a, a + n, a + 1);
            mesh.addTriangle(a + 1, a + n, a + n + 1);
        }
    }
}

class meshesApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(14, 16, 24);
        makeTerrain(terrain, seed);
        camera.setPosition(0, 380, 600);
        camera.setTarget(ofVec3f(0, -20, 0));
        light.setDiffuseColor(ofColor(255, 240, 215));
        light.setSpecularColor(ofColor(0, 0, 0));
        light.setAttenuation(1.0f, 0.0f, 0.0000015f);
    }

    void update() override { lightAngle += 0.6f; }

    void draw() override {
        camera.begin();
        ofEnableDepthTest();

        // The light circles above the land.
        const float a = lightAngle * static_cast<float>(DEG_TO_RAD);
        const ofVec3f lamp(std::cos(a) * 260, 170, std::sin(a) * 260);
        light.setPosition(lamp);
        light.enable();
        ofEnableLighting();
        terrain.draw();
        ofDisableLighting();
        light.disable();

        // The lamp itself, and the grid of the floor under the land.
        ofSetColor(255, 240, 200);
        ofDrawSphere(lamp.x, lamp.y, lamp.z, 9);
        ofSetColor(50, 56, 72);
        ofPushMatrix();
        ofTranslate(0, -kHeight * 0.8f - 10, 0);
        ofDrawGrid(50, 6);
        ofPopMatrix();
        ofDisableDepthTest();
        camera.end();

        ofSetColor(0xc8ccd6);
        ofDrawBitmapString("drag to orbit, scroll to zoom, middle-drag to pan, double-click to reset, space: new land", 12,
                           22);
        ofDrawBitmapString(ofToString(terrain.getNumIndices() / 3) + " triangles in a vertex buffer, fps " +
                               ofToString(ofGetFrameRate(), 0),
                           12, ofGetHeight() - 14);

        if (!snapshotPath.empty()) {
            ofImage frame;
            frame.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
            frame.saveImage(snapshotPath);
            std::exit(0);
        }
    }

    void keyPressed(int key) override {
        if (key != ' ') return;
        seed += 1.0f;
        makeTerrain(terrain, seed);  // edits the lists: the next draw uploads them
    }

private:
    ofEasyCam camera;
    ofLight light;
    ofVboMesh terrain;
    float seed = 0.0f;
    float lightAngle = 200.0f;  // degrees around the land
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--snapshot")) snapshotPath = argv[i + 1];
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 960, 600, OF_WINDOW);
    ofRunApp(new meshesApp());
}
