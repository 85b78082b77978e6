// ofMesh: vertices with optional per-vertex colours, normals, texture
// coordinates and indices, drawn with vertex arrays; the shape generators
// (plane, box, spheres, cylinder, cone) and model files read and written
// through Assimp.
#pragma once

#include "utils/ofConstants.h"
#include "utils/ofTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the vertices make (GL's own values).
enum {
    OF_PRIMITIVE_POINTS = GL_POINTS,
    OF_PRIMITIVE_LINES = GL_LINES,
    OF_PRIMITIVE_LINE_LOOP = GL_LINE_LOOP,
    OF_PRIMITIVE_LINE_STRIP = GL_LINE_STRIP,
    OF_PRIMITIVE_TRIANGLES = GL_TRIANGLES,
    OF_PRIMITIVE_TRIANGLE_STRIP = GL_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN = GL_TRIANGLE_FAN,
};

class ofMesh {
public:
    ofMesh() = default;
    virtual ~ofMesh() = default;
    ofMesh(const ofMesh&) = default;
    ofMesh& operator=(const ofMesh&) = default;

    // One of the OF_PRIMITIVE_* modes (triangles by default); any other
    // value is refused with a warning and the mode stays.
    void setMode(int mode);
    int getMode() const { return mode; }

    void addVertex(const ofVec3f& v);
    void addVertices(const std::vector<ofVec3f>& vs);
    void addColor(const ofColor& c);
    void addColors(const std::vector<ofColor>& cs);
    void addNormal(const ofVec3f& n);
    void addNormals(const std::vector<ofVec3f>& ns);
    void addTexCoord(float u, float v);
    void addIndex(unsigned int i);
    void addIndices(const std::vector<unsigned int>& is);
    // Three indices: one triangle of the vertices a, b and c.
    void addTriangle(unsigned int a, unsigned int b, unsigned int c);
    // Empties every list; the mode stays.
    void clear();

    std::size_t getNumVertices() const { return vertices.size(); }
    std::size_t getNumColors() const { return colors.size(); }
    std::size_t getNumNormals() const { return normals.size(); }
    std::size_t getNumTexCoords() const { return texCoords.size(); }
    std::size_t getNumIndices() const { return indices.size(); }
    bool hasColors() const { return !colors.empty(); }
    bool hasNormals() const { return !normals.empty(); }
    bool hasTexCoords() const { return !texCoords.empty(); }
    bool hasIndices() const { return !indices.empty(); }

    // The lists themselves, to change in place (animating vertices, say).
    // Each call counts as a change: a buffer-backed mesh uploads again at
    // its next draw, so call it again after changing the list later.
    std::vector<ofVec3f>& getVertices();
    std::vector<ofColor>& getColors();
    std::vector<ofVec3f>& getNormals();
    std::vector<ofxVec2f>& getTexCoords();
    std::vector<unsigned int>& getIndices();
    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    const std::vector<ofColor>& getColors() const { return colors; }
    const std::vector<ofVec3f>& getNormals() const { return normals; }
    const std::vector<ofxVec2f>& getTexCoords() const { return texCoords; }
    const std::vector<unsigned int>& getIndices() const { return indices; }

    // Entry i of a list; out of range: a warning and (0, 0, 0), white, or 0.
    ofVec3f getVertex(std::size_t i) const;
    ofColor getColor(std::size_t i) const;
    ofVec3f getNormal(std::size_t i) const;
    ofxVec2f getTexCoord(std::size_t i) const;
    unsigned int getIndex(std::size_t i) const;
    // Replaces entry i; out of range: a warning and nothing changes.
    void setVertex(std::size_t i, const ofVec3f& v);
    void setColor(std::size_t i, const ofColor& c);
    void setNormal(std::size_t i, const ofVec3f& n);
    void setTexCoord(std::size_t i, float u, float v);
    void setIndex(std::size_t i, unsigned int index);

    // Draws the mesh in its mode. Colours, normals and texture coordinates
    // are used when there is one per vertex (else the current colour, no
    // normal, no coordinates), texture coordinates with whatever texture is
    // bound; indices when there are any. An index beyond the vertices draws
    // nothing, with an error line.
    void draw();
    // The edges of the triangles (line and point modes draw as they are).
    void drawWireframe();
    // Every vertex as a point.
    void drawVertices();

    // Reads a model file (OBJ, PLY, STL, glTF and the other formats Assimp
    // reads; the name goes through ofToDataPath): every part of it, turned
    // by its place in the file's hierarchy, merged into this mesh as
    // triangles (or lines or points when the file has no faces), with
    // normals (computed when the file has none), and colours and texture
    // coordinates where the file has them. On failure one error line says
    // why, the mesh is left empty and the result is false.
    bool load(const std::string& path);
    // Writes the mesh to a model file of the format its extension names
    // (.obj, .ply, .stl, .gltf, .glb and the others Assimp writes); strips
    // and fans are written as triangles. False, with one error line, when
    // nothing could be written.
    bool save(const std::string& path) const;

    // A w x h rectangle in the x-y plane centred on the origin, facing +z,
    // of columns x rows cells (each 1-4096); texture coordinates from
    // (0, 0) at (-w/2, h/2) to (1, 1) at (w/2, -h/2).
    static ofMesh plane(float width, float height, int columns = 2, int rows = 2);
    // A w x h x d box centred on the origin: four vertices a face with the
    // face's normal, each face's texture coordinates covering 0-1.
    static ofMesh box(float width, float height, float depth);
    // A sphere of latitude rings around the y axis: resolution segments
    // around (at least 3) and resolution / 2 rings from pole to pole (at
    // least 2; resolution at most 4096); u runs around from -z through +x,
    // v from 0 at +y to 1 at -y.
    static ofMesh sphere(float radius, int resolution = 20);
    // A sphere from an icosahedron, each face split in four subdivisions
    // times (clamped to 0-8): 10 x 4^n + 2 vertices, 20 x 4^n triangles;
    // texture coordinates as the sphere's (the seam stretches one column).
    static ofMesh icosphere(float radius, int subdivisions = 2);
    // A cylinder around the y axis, centred on the origin, from -height/2 to
    // height/2, of 3-4096 segments around and 1-4096 along; capped: with a
    // disc at each end.
    static ofMesh cylinder(float radius, float height, int radiusSegments = 20, int heightSegments = 1,
                           bool capped = true);
    // A cone around the y axis with its tip at height/2 and its base of
    // the given radius at -height/2, segments as the cylinder's; capped:
    // with a base disc.
    static ofMesh cone(float radius, float height, int radiusSegments = 20, int heightSegments = 1,
                       bool capped = true);

protected:
    // Draws count vertices (or indices when useIndices) of the lists as mode.
    virtual void submit(GLenum drawMode, bool useIndices);
    // A number for the lists' present content, new after every change to
    // any list (a getter for a mutable list included) and never given to
    // other content, copies aside: what is derived from the lists (a
    // buffer, the colour bytes) is renewed when it moves on.
    std::uint64_t revision() const;
    // The colours as 4 bytes (r, g, b, a) each, the way GL takes them.
    const std::vector<unsigned char>& colorBytes() const;
    // Whether every index names a vertex; an error line (once per change)
    // when not.
    bool indicesValid() const;
    // The vertex count an attribute list must have to be drawn with the vertices.
    bool perVertex(std::size_t n) const { return n == vertices.size() && n > 0; }

private:
    // Numbered lazily, so that a run of changes costs one store each.
    void changed() { changes = 0; }

    int mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofColor> colors;
    std::vector<ofVec3f> normals;
    std::vector<ofxVec2f> texCoords;
    std::vector<unsigned int> indices;
    mutable std::uint64_t changes = 0;  // the revision; 0 until asked for after a change

    // Derived from the lists, renewed when the revision moves on.
    mutable std::vector<unsigned char> bytes;
    mutable std::uint64_t bytesRevision = 0;
    mutable std::uint64_t indicesCheckedRevision = 0;
    mutable bool indicesOk = true;
};
