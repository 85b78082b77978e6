// vbo-bench: a static 1,000,000-triangle ofVboMesh (the terrain model, a
// colour per vertex) turning a degree a frame on the framework's loop with
// the depth test on, uploaded once; exits 0 after --frames frames with one
// BENCH line on stdout.
#include "bench_common.h"
#include "glint.h"
#include "terrain_model.h"

#include <cstdlib>

namespace {

bench::Options options;  // the command line
bench::RunClock runClock;

class TerrainApp : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(options.fps);
        ofSetVerticalSync(options.fps > 0);
        ofBackground(0, 0, 0);
        const bench::TerrainModel model;
        const std::vector<float>& p = model.positions;
        const std::vector<unsigned char>& c = model.colors;
        for (std::size_t i = 0; i + 2 < p.size(); i += 3) mesh.addVertex(ofVec3f(p[i], p[i + 1], p[i + 2]));
        for (std::size_t i = 0; i + 3 < c.size(); i += 4) mesh.addColor(ofColor(c[i], c[i + 1], c[i + 2], c[i + 3]));
        mesh.addIndices(model.indices);
    }

    void update() override {
        if (!started) {
            started = true;
            runClock.start();
        } else if (ofGetFrameNum() >= options.frames) {
            runClock.finish(ofGetFrameNum(), static_cast<int>(mesh.getNumIndices() / 3));
            std::exit(0);
        }
    }

    void draw() override {
        ofEnableDepthTest();
        ofPushMatrix();
        ofTranslate(ofGetWidth() / 2.0f, ofGetHeight() / 2.0f, 0.0f);
        ofRotateX(bench::TerrainModel::tilt);
        ofRotateZ(bench::TerrainModel::turn(ofGetFrameNum()));
        mesh.draw();
        ofPopMatrix();
        ofDisableDepthTest();
        if (ofGetFrameNum() == 0) {
            glFinish();
            runClock.firstFramePresented();
        }
    }

private:
    ofVboMesh mesh;
    bool started = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new TerrainApp());
    return 0;
}
