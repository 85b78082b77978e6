// mesh-bench: the shapes workload on the framework: every frame all 10,000
// circles and 10,000 rectangles go into one ofMesh (a centre and 22 rim
// vertices a circle, four corners a rectangle, indexed triangles, a colour
// per vertex) drawn with alpha blending in one draw; exits 0 after --frames
// frames with one BENCH line on stdout.
#include "bench_common.h"
#include "bench_window.h"
#include "glint.h"
#include "shapes_model.h"

#include <cstdlib>

namespace {

bench::Options options;  // the command line
bench::RunClock runClock;

class ShapesApp : public ofBaseApp {
public:
    explicit ShapesApp(int seed) : model(seed) {}

    void setup() override {
        ofSetFrameRate(options.fps);
        ofSetVerticalSync(options.fps > 0);
        ofBackground(0, 0, 0);
        ofEnableAlphaBlending();
        mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    }

    // The clock runs from the update before the first frame to the one
    // after the last, as fountain-bench's does.
    void update() override {
        if (!started) {
            started = true;
            runClock.start();
        } else if (ofGetFrameNum() >= options.frames) {
            runClock.finish(ofGetFrameNum(), 2 * bench::ShapesModel::count);
            std::exit(0);
        }
    }

    void draw() override {
        const int frame = ofGetFrameNum();
        mesh.clear();
        for (const bench::ModelShape& c : model.circles) {
            const ofColor colour(c.r, c.g, c.b, bench::ShapesModel::alpha);
            const float x = bench::ShapesModel::xAt(c, frame);
            const unsigned int centre = static_cast<unsigned int>(mesh.getNumVertices());
            mesh.addVertex(ofVec3f(x, c.y, 0.0f));
            mesh.addColor(colour);
            for (int k = 0; k < bench::ShapesModel::rimPoints; ++k) {
                mesh.addVertex(ofVec3f(x + c.w * model.rimCos[k], c.y + c.w * model.rimSin[k], 0.0f));
                mesh.addColor(colour);
                const unsigned int next = (k + 1) % bench::ShapesModel::rimPoints;
                mesh.addTriangle(centre, centre + 1 + k, centre + 1 + next);
            }
        }
        for (const bench::ModelShape& r : model.rectangles) {
            const ofColor colour(r.r, r.g, r.b, bench::ShapesModel::alpha);
            const float x = bench::ShapesModel::xAt(r, frame) - r.w * 0.5f;
            const float y = r.y - r.h * 0.5f;
            const unsigned int first = static_cast<unsigned int>(mesh.getNumVertices());
            mesh.addVertex(ofVec3f(x, y, 0.0f));
            mesh.addVertex(ofVec3f(x + r.w, y, 0.0f));
            mesh.addVertex(ofVec3f(x + r.w, y + r.h, 0.0f));
            mesh.addVertex(ofVec3f(x, y + r.h, 0.0f));
            for (int k = 0; k < 4; ++k) mesh.addColor(colour);
            mesh.addTriangle(first, first + 1, first + 2);
            mesh.addTriangle(first, first + 2, first + 3);
        }
        mesh.draw();
        if (frame == 0) {
            glFinish();
            runClock.firstFramePresented();
        }
    }

private:
    bench::ShapesModel model;
    ofMesh mesh;
    bool started = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    bench::runInWindow(options.depth, bench::ShapesModel::width, bench::ShapesModel::height,
                       new ShapesApp(options.seed));
    return 0;
}
