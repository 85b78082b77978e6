// The shared vertex-array draw: positions with optional per-vertex colours,
// normals, texture coordinates and indices, from client memory or a bound
// buffer, with the client-array state put back afterwards.
#include "graphics/ofGraphics.h"
#include "graphics/ofGraphicsInternal.h"

namespace {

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
