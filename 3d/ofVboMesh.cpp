// ofVboMesh: the lists packed into one array buffer (positions, normals,
// texture coordinates, colours one after another) and one index buffer,
// uploaded when the mesh's revision has moved on, drawn with the shared
// vertex-array draw from buffer offsets.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "3d/ofVboMesh.h"

#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <cstring>
#include <vector>

namespace {

// Appends n packed floats of each entry's first components (x, y[, z]) to bytes.
template <typename T>
void packFloats(std::vector<unsigned char>& bytes, const std::vector<T>& list, int components) {
    const std::size_t at = bytes.size();
    bytes.resize(at + list.size() * components * sizeof(float));
    float* out = reinterpret_cast<float*>(bytes.data() + at);
    for (const T& e : list) {
        *out++ = e.x;
        *out++ = e.y;
        if (components == 3) *out++ = e.z;
    }
}

// The array and index buffer bindings in force, restored on destruction.
class BufferBindings {
public:
    BufferBindings() {
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    }
    ~BufferBindings() {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elements));
    }
    BufferBindings(const BufferBindings&) = delete;
    BufferBindings& operator=(const BufferBindings&) = delete;

private:
    GLint array = 0;
    GLint elements = 0;
};

// A buffer offset as the pointer argument GL takes for it.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ofVboMesh::ofVboMesh(const ofMesh& mesh) : ofMesh(mesh) {}

ofVboMesh::ofVboMesh(const ofVboMesh& other) : ofMesh(other), usage(other.usage) {}

ofVboMesh& ofVboMesh::operator=(const ofVboMesh& other) {
    if (this != &other) {
        ofMesh::operator=(other);
        usage = other.usage;
    }
    return *this;
}

ofVboMesh& ofVboMesh::operator=(const ofMesh& mesh) {
    if (this != &mesh) ofMesh::operator=(mesh);
    return *this;
}

ofVboMesh::~ofVboMesh() { deleteBuffers(); }

void ofVboMesh::deleteBuffers() {
    // Without a context the buffers went with it.
    if (ofPlatformHasGLContext()) {
        if (arrayBuffer != 0) glDeleteBuffers(1, &arrayBuffer);
        if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
    }
    arrayBuffer = 0;
    indexBuffer = 0;
    uploaded = 0;
    arrayBytes = 0;
    indexBytes = 0;
}

void ofVboMesh::setUsage(int newUsage) {
    if (newUsage != GL_STATIC_DRAW && newUsage != GL_DYNAMIC_DRAW && newUsage != GL_STREAM_DRAW) {
        ofLog(OF_WARNING, "ofVboMesh::setUsage - unknown usage %d, keeping %d", newUsage, usage);
        return;
    }
    usage = newUsage;
}

void ofVboMesh::upload() {
    const ofMesh& lists = *this;
    const std::vector<ofVec3f>& vertices = lists.getVertices();
    withNormals = perVertex(lists.getNumNormals());
    withTexCoords = perVertex(lists.getNumTexCoords());
    withColors = perVertex(lists.getNumColors());

    std::vector<unsigned char> bytes;
    bytes.reserve(vertices.size() * (12 + (withNormals ? 12 : 0) + (withTexCoords ? 8 : 0) + (withColors ? 4 : 0)));
    packFloats(bytes, vertices, 3);
    normalsAt = bytes.size();
    if (withNormals) packFloats(bytes, lists.getNormals(), 3);
    texCoordsAt = bytes.size();
    if (withTexCoords) packFloats(bytes, lists.getTexCoords(), 2);
    colorsAt = bytes.size();
    if (withColors) {
        const std::vector<unsigned char>& colors = colorBytes();
        bytes.insert(bytes.end(), colors.begin(), colors.end());
    }

    if (arrayBuffer == 0) glGenBuffers(1, &arrayBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    // Same size: the storage is kept and only its content replaced.
    if (bytes.size() == arrayBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), static_cast<GLenum>(usage));
        arrayBytes = bytes.size();
    }

    const std::vector<unsigned int>& indices = lists.getIndices();
    const std::size_t size = indices.size() * sizeof(unsigned int);
    if (size > 0) {
        if (indexBuffer == 0) glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        if (size == indexBytes) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), indices.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), indices.data(), static_cast<GLenum>(usage));
            indexBytes = size;
        }
    }
    uploaded = revision();
}

void ofVboMesh::submit(GLenum drawMode, bool useIndices) {
    if (!ofPlatformHasGLContext()) return;
    BufferBindings bindings;
    if (uploaded != revision()) upload();
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    ofGraphicsInternal::ArraySources sources;
    sources.vertices = offset(0);
    sources.useNormals = withNormals;
    sources.normals = offset(normalsAt);
    sources.useTexCoords = withTexCoords;
    sources.texCoords = offset(texCoordsAt);
    sources.useColors = withColors;
    sources.colors = offset(colorsAt);
    GLsizei count = static_cast<GLsizei>(getNumVertices());
    if (useIndices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        sources.useIndices = true;
        sources.indices = offset(0);
        count = static_cast<GLsizei>(getNumIndices());
    }
    ofGraphicsInternal::drawArrays(drawMode, sources, count);
}
