// ofMesh's lists, their change count, and drawing them with the shared
// vertex-array draw (client memory; ofVboMesh draws from a buffer instead).
#include "3d/ofMesh.h"

#include "graphics/ofGraphicsInternal.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Stores a mesh's lists and hands them to GL as vertex arrays. Each change to a list sets the
// mesh's revision back to 0, and the next request for it draws a new number from this shared
// counter; the colour bytes and the index check remember the number they were made for and are
// redone when it differs. Drawing passes through draw() or drawVertices(), which refuse what
// cannot be drawn, and then submit(), which gathers the arrays.
std::atomic<std::uint64_t> lastRevision{0};  // the last revision number handed to any mesh

// Modes outside this list, such as GL_QUADS, are refused even though GL itself may know them.
bool isPrimitiveMode(int mode) {
    switch (mode) {
        case OF_PRIMITIVE_POINTS:
        case OF_PRIMITIVE_LINES:
        case OF_PRIMITIVE_LINE_LOOP:
        case OF_PRIMITIVE_LINE_STRIP:
        case OF_PRIMITIVE_TRIANGLES:
        case OF_PRIMITIVE_TRIANGLE_STRIP:
        case OF_PRIMITIVE_TRIANGLE_FAN: return true;
        default: return false;
    }
}

bool isFaceMode(int mode) {
    return mode == OF_PRIMITIVE_TRIANGLES || mode == OF_PRIMITIVE_TRIANGLE_STRIP || mode == OF_PRIMITIVE_TRIANGLE_FAN;
}

// A 0-255 colour component as the byte GL receives for it (the fraction
// ofSetColor gives, rounded to the nearest byte).
unsigned char colorByte(float c) {
    // Rounds where a plain cast would cut off: a fraction of 0.5 gives 127.5 and becomes 128, not
    // 127.
    return static_cast<unsigned char>(std::lround(ofGraphicsInternal::colorFraction(c) * 255.0f));
}

// Entry i of list, or fallback with a warning naming what was asked.
template <typename T>
T entryOr(const std::vector<T>& list, std::size_t i, const T& fallback, const char* what) {
    // Returns a copy, which matters because the getters pass a temporary as fallback; a reference
    // to it would dangle.
    if (i < list.size()) return list[i];
    ofLog(OF_WARNING, "ofMesh::get%s - index %zu out of range (%zu entries)", what, i, list.size());
    return fallback;
}

// Replaces entry i of list; false with a warning when out of range.
template <typename T>
bool replaceEntry(std::vector<T>& list, std::size_t i, const T& value, const char* what) {
    // The result tells the setter whether to mark the mesh changed, so a refused index does not
    // force derived data to be rebuilt.
    if (i < list.size()) {
        list[i] = value;
        return true;
    }
    ofLog(OF_WARNING, "ofMesh::set%s - index %zu out of range (%zu entries), nothing changed", what, i, list.size());
    return false;
}

// Polygons drawn as their edges for the lifetime of the object; the
// polygon mode in force before comes back on destruction.
class PolygonLines {
public:
    PolygonLines() {
        // GL reports two values, the front mode and then the back mode. They can differ, so the
        // destructor puts each back separately.
        glGetIntegerv(GL_POLYGON_MODE, saved);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    ~PolygonLines() {
        glPolygonMode(GL_FRONT, static_cast<GLenum>(saved[0]));
        glPolygonMode(GL_BACK, static_cast<GLenum>(saved[1]));
    }
    // A copy would restore the saved mode a second time, at the end of its own life.
    PolygonLines(const PolygonLines&) = delete;
    PolygonLines& operator=(const PolygonLines&) = delete;

private:
    GLint saved[2] = {GL_FILL, GL_FILL};
};

}  // namespace

void ofMesh::setMode(int newMode) {
    if (!isPrimitiveMode(newMode)) {
        ofLog(OF_WARNING, "ofMesh::setMode - unknown mode %d, keeping %d", newMode, mode);
        return;
    }
    // No changed() here: the colour bytes and the index check depend on the lists alone, so they
    // stay valid under another mode.
    mode = newMode;
}

void ofMesh::addVertex(const ofVec3f& v) {
    vertices.push_back(v);
    changed();
}

void ofMesh::addVertices(const std::vector<ofVec3f>& vs) {
    vertices.insert(vertices.end(), vs.begin(), vs.end());
    changed();
}

void ofMesh::addColor(const ofColor& c) {
    colors.push_back(c);
    changed();
}

void ofMesh::addColors(const std::vector<ofColor>& cs) {
    colors.insert(colors.end(), cs.begin(), cs.end());
    changed();
}

void ofMesh::addNormal(const ofVec3f& n) {
    normals.push_back(n);
    changed();
}

void ofMesh::addNormals(const std::vector<ofVec3f>& ns) {
    normals.insert(normals.end(), ns.begin(), ns.end());
    changed();
}

void ofMesh::addTexCoord(float u, float v) {
    texCoords.emplace_back(u, v);
    changed();
}

void ofMesh::addIndex(unsigned int i) {
    indices.push_back(i);
    changed();
}

void ofMesh::addIndices(const std::vector<unsigned int>& is) {
    indices.insert(indices.end(), is.begin(), is.end());
    changed();
}

// Indices are not checked when added, so triangles may be listed before their vertices;
// indicesValid() checks them at draw time.
void ofMesh::addTriangle(unsigned int a, unsigned int b, unsigned int c) {
    indices.insert(indices.end(), {a, b, c});
    changed();
}

void ofMesh::clear() {
    vertices.clear();
    colors.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    changed();
}

// The change is marked before the caller writes anything. If a draw takes a new revision in
// between, later writes through a kept reference go unnoticed until the getter is called again.
std::vector<ofVec3f>& ofMesh::getVertices() {
    changed();
    return vertices;
}

std::vector<ofColor>& ofMesh::getColors() {
    changed();
    return colors;
}

std::vector<ofVec3f>& ofMesh::getNormals() {
    changed();
    return normals;
}

std::vector<ofxVec2f>& ofMesh::getTexCoords() {
    changed();
    return texCoords;
}

std::vector<unsigned int>& ofMesh::getIndices() {
    changed();
    return indices;
}

ofVec3f ofMesh::getVertex(std::size_t i) const { return entryOr(vertices, i, ofVec3f(), "Vertex"); }

ofColor ofMesh::getColor(std::size_t i) const { return entryOr(colors, i, ofColor(), "Color"); }

ofVec3f ofMesh::getNormal(std::size_t i) const { return entryOr(normals, i, ofVec3f(), "Normal"); }

ofxVec2f ofMesh::getTexCoord(std::size_t i) const { return entryOr(texCoords, i, ofxVec2f(), "TexCoord"); }

unsigned int ofMesh::getIndex(std::size_t i) const { return entryOr(indices, i, 0u, "Index"); }

void ofMesh::setVertex(std::size_t i, const ofVec3f& v) {
    if (replaceEntry(vertices, i, v, "Vertex")) changed();
}

void ofMesh::setColor(std::size_t i, const ofColor& c) {
    if (replaceEntry(colors, i, c, "Color")) changed();
}

void ofMesh::setNormal(std::size_t i, const ofVec3f& n) {
    if (replaceEntry(normals, i, n, "Normal")) changed();
}

void ofMesh::setTexCoord(std::size_t i, float u, float v) {
    if (replaceEntry(texCoords, i, ofxVec2f(u, v), "TexCoord")) changed();
}

void ofMesh::setIndex(std::size_t i, unsigned int index) {
    if (replaceEntry(indices, i, index, "Index")) changed();
}

std::uint64_t ofMesh::revision() const {
    // Numbers start at 1, leaving 0 to mean not numbered yet. Ten additions between two draws use
    // up one number. Relaxed order is enough because the numbers only have to be unique; they
    // guard no other data.
    if (changes == 0) changes = lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
    return changes;
}

const std::vector<unsigned char>& ofMesh::colorBytes() const {
    // bytesRevision starts at 0, which revision() never returns, so the first call always builds
    // the bytes.
    if (bytesRevision == revision()) return bytes;
    // Four bytes per colour: 3 colours make 12 bytes, and out moves on by 4 after each.
    bytes.resize(colors.size() * 4);
    unsigned char* out = bytes.data();
    for (const ofColor& c : colors) {
        out[0] = colorByte(c.r);
        out[1] = colorByte(c.g);
        out[2] = colorByte(c.b);
        out[3] = colorByte(c.a);
        out += 4;
    }
    bytesRevision = revision();
    return bytes;
}

bool ofMesh::indicesValid() const {
    if (indicesCheckedRevision == revision()) return indicesOk;
    // Recorded before the check, so a bad list logs its error once and later draws get the stored
    // false until a list changes.
    indicesCheckedRevision = revision();
    const auto largest = std::max_element(indices.begin(), indices.end());
    // Testing the largest index covers them all: with 3 vertices, 2 passes and 3 fails. An empty
    // list has no largest and counts as valid. Adding vertices can also make a bad list good,
    // since that changes the revision too.
    indicesOk = largest == indices.end() || *largest < vertices.size();
    if (!indicesOk) {
        ofLog(OF_ERROR, "ofMesh - index %u is beyond the %zu vertices, not drawing", *largest, vertices.size());
    }
    return indicesOk;
}

// Precondition: vertices is not empty, since its first element is addressed here; both callers
// check. An attribute list whose length differs from the vertex count is left out, because GL
// would read past the end of a shorter one. The arrays are passed as pointers into the mesh's own
// lists, so these must not change during the call.
void ofMesh::submit(GLenum drawMode, bool useIndices) {
    ofGraphicsInternal::ArraySources sources;
    sources.vertices = &vertices[0].x;
    sources.vertexStride = sizeof(ofVec3f);
    if (perVertex(colors.size())) {
        sources.useColors = true;
        sources.colors = colorBytes().data();
    }
    if (perVertex(normals.size())) {
        sources.useNormals = true;
        sources.normals = &normals[0].x;
        sources.normalStride = sizeof(ofVec3f);
    }
    if (perVertex(texCoords.size())) {
        sources.useTexCoords = true;
        sources.texCoords = &texCoords[0].x;
        sources.texCoordStride = sizeof(ofxVec2f);
    }
    if (useIndices) {
        sources.useIndices = true;
        sources.indices = indices.data();
        ofGraphicsInternal::drawArrays(drawMode, sources, static_cast<GLsizei>(indices.size()));
    } else {
        ofGraphicsInternal::drawArrays(drawMode, sources, static_cast<GLsizei>(vertices.size()));
    }
}

void ofMesh::draw() {
    if (vertices.empty()) return;
    // GL does not check indices against client arrays, so one beyond the vertices would read
    // outside the list.
    if (!indices.empty() && !indicesValid()) return;
    submit(static_cast<GLenum>(mode), !indices.empty());
}

void ofMesh::drawWireframe() {
    if (!isFaceMode(mode)) {
        draw();
        return;
    }
    // Must be a named object: it lives until the function returns, so draw() runs in line mode and
    // the old mode comes back afterwards, even when draw() returns early.
    PolygonLines lines;
    draw();
}

void ofMesh::drawVertices() {
    if (vertices.empty()) return;
    // Indices are ignored, so a vertex shared by several triangles is drawn once, one that no
    // index names still appears, and a bad index does not stop the drawing.
    submit(GL_POINTS, false);
}
