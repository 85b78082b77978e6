// The shared vertex-array draws: the plain shapes' points carrying the
// current colour per vertex, and positions with optional per-vertex colours,
// normals, texture coordinates and indices, from client memory or a bound
// buffer, with the client-array state put back afterwards.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofGraphics.h"
#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"

#include <vector>

namespace {

constexpr int shapeFloats = 6;  // a shape vertex: x, y, then the colour r, g, b, a

std::vector<GLfloat> shapeScratch;         // the last shape's vertices, shapeFloats each
const void* ownVertexPointer = nullptr;    // the vertex array pointer the last shape set
const void* ownColorPointer = nullptr;     // the colour array pointer the last shape set
int vertexArrayObjects = -1;               // the driver has vertex array objects: -1 not asked yet, 0 no, 1 yes

// The queries of one client array's pointer.
struct PointerQueries {
    GLenum pointer, size, type, stride, buffer;
};
constexpr PointerQueries vertexQueries{GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
                                       GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING};
constexpr PointerQueries colorQueries{GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE,
                                      GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_BUFFER_BINDING};

// A client array's pointer as it was before a shape. Only a pointer a
// sketch set is put back: the one the previous shape left, or none at all
// (null in client memory), is no sketch's, so the shape's stays.
struct SavedPointer {
    void* pointer = nullptr;
    GLint size = 4;
    GLint type = GL_FLOAT;
    GLint stride = 0;
    GLint buffer = 0;
    bool restore = false;
};

SavedPointer savePointer(const PointerQueries& queries, const void* own) {
    SavedPointer saved;
    glGetPointerv(queries.pointer, &saved.pointer);
    // Still the last shape's pointer: a sketch setting its own (an offset
    // into its buffer included) would have changed it.
    if (own != nullptr && saved.pointer == own) return saved;
    glGetIntegerv(queries.buffer, &saved.buffer);
    saved.restore = saved.buffer != 0 || (saved.pointer != nullptr && saved.pointer != own);
    if (saved.restore) {
        glGetIntegerv(queries.size, &saved.size);
        glGetIntegerv(queries.type, &saved.type);
        glGetIntegerv(queries.stride, &saved.stride);
    }
    return saved;
}

// Puts a saved pointer back; the array buffer binding is left at the
// pointer's buffer.
void restorePointer(const SavedPointer& saved, bool colors) {
    if (!saved.restore) return;
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(saved.buffer));
    if (colors) {
        glColorPointer(saved.size, static_cast<GLenum>(saved.type), saved.stride, saved.pointer);
    } else {
        glVertexPointer(saved.size, static_cast<GLenum>(saved.type), saved.stride, saved.pointer);
    }
}

// Asked of the driver once a context exists; before that, shapes draw
// nothing anyway. The context is not looked up for every shape: the window
// system's lookup costs a system call.
bool vertexArrayObjectsAvailable() {
    if (vertexArrayObjects < 0) {
        if (!ofPlatformHasGLContext()) return false;
        vertexArrayObjects =
            (epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_vertex_array_object")) ? 1 : 0;
    }
    return vertexArrayObjects == 1;
}

// While a display list is being compiled client arrays are read at once
// but the current colour applies when the list is called.
bool compilingList() {
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    return list != 0;
}

// For the lifetime of the object the four client arrays are on or off as
// asked; on destruction each comes back to what it was.
class ClientArrays {
public:
    ClientArrays(bool colors, bool normals, bool texCoords) {
        set(0, GL_VERTEX_ARRAY, true);
        set(1, GL_COLOR_ARRAY, colors);
        set(2, GL_NORMAL_ARRAY, normals);
        set(3, GL_TEXTURE_COORD_ARRAY, texCoords);
    }
    ~ClientArrays() {
        for (int i = 0; i < 4; ++i) {
            if (!changed[i]) continue;
            if (was[i]) {
                glEnableClientState(names[i]);
            } else {
                glDisableClientState(names[i]);
            }
        }
    }
    ClientArrays(const ClientArrays&) = delete;
    ClientArrays& operator=(const ClientArrays&) = delete;

private:
    void set(int i, GLenum name, bool on) {
        names[i] = name;
        was[i] = glIsEnabled(name) == GL_TRUE;
        changed[i] = was[i] != on;
        if (!changed[i]) return;
        if (on) {
            glEnableClientState(name);
        } else {
            glDisableClientState(name);
        }
    }

    GLenum names[4] = {};
    bool was[4] = {};
    bool changed[4] = {};
};

}  // namespace

namespace ofGraphicsInternal {

void drawVertices(GLenum mode, const float* xy, int count) {
    if (count <= 0) return;
    if (compilingList()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, xy);
        glDrawArrays(mode, 0, count);
        return;
    }
    // Client arrays belong to the default vertex array object and read
    // client memory only while no array buffer is bound.
    GLint vertexArrayObject = 0;
    if (vertexArrayObjectsAvailable()) glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArrayObject);
    if (vertexArrayObject != 0) glBindVertexArray(0);
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (arrayBuffer != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);

    GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    shapeScratch.resize(static_cast<size_t>(count) * shapeFloats);
    GLfloat* out = shapeScratch.data();
    for (int i = 0; i < count; ++i, out += shapeFloats) {
        out[0] = xy[2 * i];
        out[1] = xy[2 * i + 1];
        out[2] = colour[0];
        out[3] = colour[1];
        out[4] = colour[2];
        out[5] = colour[3];
    }
    const SavedPointer vertices = savePointer(vertexQueries, ownVertexPointer);
    const SavedPointer colours = savePointer(colorQueries, ownColorPointer);
    const bool colorArrayWasOn = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;

    ownVertexPointer = shapeScratch.data();
    ownColorPointer = shapeScratch.data() + 2;
    constexpr GLsizei stride = shapeFloats * sizeof(GLfloat);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!colorArrayWasOn) glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, ownVertexPointer);
    glColorPointer(4, GL_FLOAT, stride, ownColorPointer);
    glDrawArrays(mode, 0, count);
    if (!colorArrayWasOn) glDisableClientState(GL_COLOR_ARRAY);

    restorePointer(vertices, false);
    restorePointer(colours, true);
    if (vertices.restore || colours.restore || arrayBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    }
    // GL leaves the current colour undefined after drawing with a colour array.
    glColor4fv(colour);
    if (vertexArrayObject != 0) glBindVertexArray(static_cast<GLuint>(vertexArrayObject));
}

void drawArrays(GLenum mode, const ArraySources& sources, GLsizei count) {
    if (count <= 0) return;
    {
        ClientArrays arrays(sources.useColors, sources.useNormals, sources.useTexCoords);
        glVertexPointer(sources.vertexSize, GL_FLOAT, sources.vertexStride, sources.vertices);
        if (sources.useColors) glColorPointer(4, GL_UNSIGNED_BYTE, sources.colorStride, sources.colors);
        if (sources.useNormals) glNormalPointer(GL_FLOAT, sources.normalStride, sources.normals);
        if (sources.useTexCoords) glTexCoordPointer(2, GL_FLOAT, sources.texCoordStride, sources.texCoords);
        if (sources.useIndices) {
            glDrawElements(mode, count, GL_UNSIGNED_INT, sources.indices);
        } else {
            glDrawArrays(mode, 0, count);
        }
    }
    if (sources.useColors) {
        const ofColor c = ofGetStyle().color;
        glColor4f(colorFraction(c.r), colorFraction(c.g), colorFraction(c.b), colorFraction(c.a));
    }
}

}  // namespace ofGraphicsInternal
