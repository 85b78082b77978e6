// The 3D shapes: unit meshes made once (the sphere's again when its
// resolution changes) and kept in buffer objects, drawn scaled and moved
// into place; the guides; the depth test and lighting switches.
#include "3d/of3dPrimitives.h"

#include "3d/ofVboMesh.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofGraphicsInternal.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int defaultSphereResolution = 20;
constexpr int maxSphereResolution = 1024;
constexpr int maxGridSteps = 10000;  // grid lines on each side of the origin

int sphereResolution = defaultSphereResolution;  // segments around the round solids

// The cached unit shapes. They live until the process ends, so that
// nothing touches GL during static destruction, after the window has gone.
struct Shapes {
    ofVboMesh box = ofMesh::box(1.0f, 1.0f, 1.0f);
    ofVboMesh boxEdges;
    ofVboMesh plane = ofMesh::plane(1.0f, 1.0f, 1, 1);
    ofVboMesh planeEdges;
    ofVboMesh sphere;
    ofVboMesh cone;
    ofVboMesh cylinder;
    ofVboMesh lines;   // the axis and grid lines, made again each call
    int roundResolution = 0;  // the resolution the round solids were made with
};

Shapes& shapes() {
    static Shapes* kept = [] {
        auto* s = new Shapes;
        // The twelve edges of the unit box: its four-vertex faces, each
        // edge once (the front and back faces' rims and four joining edges).
        const float h = 0.5f;
        const ofVec3f corners[8] = {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h},
                                    {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}};
        s->boxEdges.setMode(OF_PRIMITIVE_LINES);
        for (const ofVec3f& c : corners) s->boxEdges.addVertex(c);
        for (unsigned int i = 0; i < 4; ++i) {
            s->boxEdges.addIndices({i, (i + 1) % 4, 4 + i, 4 + (i + 1) % 4, i, 4 + i});
        }
        s->planeEdges.setMode(OF_PRIMITIVE_LINE_LOOP);
        s->planeEdges.addVertices({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
        s->lines.setMode(OF_PRIMITIVE_LINES);
        s->lines.setUsage(GL_STREAM_DRAW);
        return s;
    }();
    return *kept;
}

// The round solids at the current resolution.
Shapes& roundShapes() {
    Shapes& s = shapes();
    if (s.roundResolution != sphereResolution) {
        s.sphere = ofMesh::sphere(1.0f, sphereResolution);
        s.cone = ofMesh::cone(1.0f, 1.0f, sphereResolution, 1, true);
        s.cylinder = ofMesh::cylinder(1.0f, 1.0f, sphereResolution, 1, true);
        s.roundResolution = sphereResolution;
    }
    return s;
}

// Draws a unit mesh scaled by (sx, sy, sz) and moved to (x, y, z): its faces
// when shapes are filled, else outline (the mesh's wireframe when none is
// given). Scaled normals are renormalized while lighting is on.
void drawUnit(ofVboMesh& mesh, ofVboMesh* outline, float x, float y, float z, float sx, float sy, float sz) {
    const bool fill = ofGraphicsInternal::fillOn();
    const bool renormalize = fill && glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_NORMALIZE);
    if (renormalize) glEnable(GL_NORMALIZE);
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(sx, sy, sz);
    if (fill) {
        mesh.draw();
    } else {
        ofGraphicsInternal::SmoothingBracket bracket(ofGraphicsInternal::smoothingOn());
        if (outline != nullptr) {
            outline->draw();
        } else {
            mesh.drawWireframe();
        }
    }
    glPopMatrix();
    if (renormalize) glDisable(GL_NORMALIZE);
}

}  // namespace

void ofSetSphereResolution(int resolution) { sphereResolution = std::clamp(resolution, 3, maxSphereResolution); }

int ofGetSphereResolution() { return sphereResolution; }

void ofDrawBox(float x, float y, float z, float size) { ofDrawBox(x, y, z, size, size, size); }

void ofDrawBox(float x, float y, float z, float width, float height, float depth) {
    Shapes& s = shapes();
    drawUnit(s.box, &s.boxEdges, x, y, z, width, height, depth);
}

void ofDrawBox(float size) { ofDrawBox(0.0f, 0.0f, 0.0f, size, size, size); }

void ofDrawBox(float width, float height, float depth) { ofDrawBox(0.0f, 0.0f, 0.0f, width, height, depth); }

void ofDrawSphere(float x, float y, float z, float radius) {
    drawUnit(roundShapes().sphere, nullptr, x, y, z, radius, radius, radius);
}

void ofDrawSphere(float radius) { ofDrawSphere(0.0f, 0.0f, 0.0f, radius); }

void ofDrawCone(float x, float y, float z, float radius, float height) {
    drawUnit(roundShapes().cone, nullptr, x, y, z, radius, height, radius);
}

void ofDrawCone(float radius, float height) { ofDrawCone(0.0f, 0.0f, 0.0f, radius, height); }

void ofDrawCylinder(float x, float y, float z, float radius, float height) {
    drawUnit(roundShapes().cylinder, nullptr, x, y, z, radius, height, radius);
}

void ofDrawCylinder(float radius, float height) { ofDrawCylinder(0.0f, 0.0f, 0.0f, radius, height); }

void ofDrawPlane(float x, float y, float z, float width, float height) {
    Shapes& s = shapes();
    drawUnit(s.plane, &s.planeEdges, x, y, z, width, height, 1.0f);
}

void ofDrawPlane(float width, float height) { ofDrawPlane(0.0f, 0.0f, 0.0f, width, height); }

void ofDrawAxis(float size) {
    ofVboMesh& lines = shapes().lines;
    lines.clear();
    const ofColor axes[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int a = 0; a < 3; ++a) {
        const ofVec3f end(a == 0 ? size : 0.0f, a == 1 ? size : 0.0f, a == 2 ? size : 0.0f);
        lines.addVertices({ofVec3f(), end});
        lines.addColors({axes[a], axes[a]});
    }
    ofGraphicsInternal::SmoothingBracket bracket(ofGraphicsInternal::smoothingOn());
    lines.draw();
}

void ofDrawGrid(float stepSize, int numberOfSteps, bool x, bool y, bool z) {
    ofVboMesh& lines = shapes().lines;
    lines.clear();
    const int steps = std::clamp(numberOfSteps, 1, maxGridSteps);
    const float extent = stepSize * static_cast<float>(steps);
    // One plane of lines spanned by the unit axes u and v.
    auto grid = [&](const ofVec3f& u, const ofVec3f& v) {
        for (int i = -steps; i <= steps; ++i) {
            const float at = stepSize * static_cast<float>(i);
            lines.addVertices({u * at - v * extent, u * at + v * extent, v * at - u * extent, v * at + u * extent});
        }
    };
    if (x) grid(ofVec3f(0, 1, 0), ofVec3f(0, 0, 1));
    if (y) grid(ofVec3f(1, 0, 0), ofVec3f(0, 0, 1));
    if (z) grid(ofVec3f(1, 0, 0), ofVec3f(0, 1, 0));
    ofGraphicsInternal::SmoothingBracket bracket(ofGraphicsInternal::smoothingOn());
    lines.draw();
}

void ofEnableDepthTest() { glEnable(GL_DEPTH_TEST); }

void ofDisableDepthTest() { glDisable(GL_DEPTH_TEST); }

void ofEnableLighting() {
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void ofDisableLighting() {
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

bool ofGetLightingEnabled() { return glIsEnabled(GL_LIGHTING) == GL_TRUE; }
