// ofVboMesh: an ofMesh whose lists are kept in GL buffer objects for
// drawing, uploaded again only when they have changed since the last draw.
#pragma once

#include "3d/ofMesh.h"

class ofVboMesh : public ofMesh {
public:
    ofVboMesh() = default;
    // The mesh's lists; the buffers are made at the first draw.
    ofVboMesh(const ofMesh& mesh);
    // Copies hold the lists only: each mesh has buffers of its own.
    ofVboMesh(const ofVboMesh& other);
    ofVboMesh& operator=(const ofVboMesh& other);
    ofVboMesh& operator=(const ofMesh& mesh);
    // Deletes the buffers when the GL context is still there.
    ~ofVboMesh() override;

    // How often the lists are expected to change: GL_STATIC_DRAW (the
    // default), GL_DYNAMIC_DRAW or GL_STREAM_DRAW; any other value is
    // refused with a warning.
    void setUsage(int usage);
    int getUsage() const { return usage; }

protected:
    void submit(GLenum drawMode, bool useIndices) override;

private:
    // Puts the lists into the buffers (made first if need be).
    void upload();
    void deleteBuffers();

    int usage = GL_STATIC_DRAW;
    GLuint arrayBuffer = 0;       // positions, then normals, texture coordinates and colours
    GLuint indexBuffer = 0;
    std::uint64_t uploaded = 0;   // the revision in the buffers; 0 none
    std::size_t arrayBytes = 0;   // the sizes the buffers were made with
    std::size_t indexBytes = 0;
    // Where each list starts in the array buffer, for what was uploaded.
    std::size_t normalsAt = 0;
    std::size_t texCoordsAt = 0;
    std::size_t colorsAt = 0;
    bool withNormals = false;
    bool withTexCoords = false;
    bool withColors = false;
};
