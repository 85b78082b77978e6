// Model files for ofMesh through Assimp: load merges every part of a file
// into the mesh, save writes the mesh as a one-part scene in the format the
// file name asks for.
#include "3d/ofMesh.h"

#include "utils/ofLog.h"
#include "utils/ofUtils.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Assimp's messages as one log line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? std::string("unknown error") : text;
}

// The kind of primitive of a part (one after sorting by kind), without
// the flag that says its triangles came from polygons.
unsigned int primitiveOf(const aiMesh& part) {
    return part.mPrimitiveTypes & (aiPrimitiveType_POINT | aiPrimitiveType_LINE | aiPrimitiveType_TRIANGLE);
}

// The primitive the merged mesh is made of: faces when the file has any,
// else lines, else points (0 when it has none of them).
unsigned int chosenPrimitive(const aiScene& scene) {
    unsigned int found = 0;
    for (unsigned int m = 0; m < scene.mNumMeshes; ++m) found |= primitiveOf(*scene.mMeshes[m]);
    if (found & aiPrimitiveType_TRIANGLE) return aiPrimitiveType_TRIANGLE;
    if (found & aiPrimitiveType_LINE) return aiPrimitiveType_LINE;
    if (found & aiPrimitiveType_POINT) return aiPrimitiveType_POINT;
    return 0;
}

// The mesh's drawing order as a list of primitives of the given size (3, 2
// or 1 vertex indices each): strips, fans, line strips and loops unrolled.
std::vector<unsigned int> primitiveIndices(const ofMesh& mesh, unsigned int& perPrimitive) {
    std::vector<unsigned int> order = mesh.getIndices();
    if (order.empty()) {
        order.resize(mesh.getNumVertices());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<unsigned int>(i);
    }
    std::vector<unsigned int> out;
    const std::size_t n = order.size();
    switch (mesh.getMode()) {
        case OF_PRIMITIVE_TRIANGLES:
            perPrimitive = 3;
            out.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n - n % 3));
            break;
        case OF_PRIMITIVE_TRIANGLE_STRIP:
            perPrimitive = 3;
            for (std::size_t i = 2; i < n; ++i) {
                // Every other triangle of a strip turns the other way round.
                if (i % 2 == 0) {
                    out.insert(out.end(), {order[i - 2], order[i - 1], order[i]});
                } else {
                    out.insert(out.end(), {order[i - 1], order[i - 2], order[i]});
                }
            }
            break;
        case OF_PRIMITIVE_TRIANGLE_FAN:
            perPrimitive = 3;
            for (std::size_t i = 2; i < n; ++i) out.insert(out.end(), {order[0], order[i - 1], order[i]});
            break;
        case OF_PRIMITIVE_LINES:
            perPrimitive = 2;
            out.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n - n % 2));
            break;
        case OF_PRIMITIVE_LINE_STRIP:
        case OF_PRIMITIVE_LINE_LOOP:
            perPrimitive = 2;
            for (std::size_t i = 1; i < n; ++i) out.insert(out.end(), {order[i - 1], order[i]});
            if (mesh.getMode() == OF_PRIMITIVE_LINE_LOOP && n > 2) out.insert(out.end(), {order[n - 1], order[0]});
            break;
        default:
            perPrimitive = 1;
            out = order;
            break;
    }
    return out;
}

// The export format for a file name: the usual one for its extension (text
// OBJ and PLY, binary STL, glTF 2), else the first Assimp offers for it;
// empty when there is none.
std::string exportFormat(Assimp::Exporter& exporter, const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "stl") return "stlb";
    if (ext == "gltf") return "gltf2";
    if (ext == "glb") return "glb2";
    for (std::size_t i = 0; i < exporter.GetExportFormatCount(); ++i) {
        const aiExportFormatDesc* desc = exporter.GetExportFormatDescription(i);
        if (desc != nullptr && ext == desc->fileExtension) return desc->id;
    }
    return "";
}

}  // namespace

bool ofMesh::load(const std::string& path) {
    clear();
    const std::string file = ofToDataPath(path);
    Assimp::Importer importer;
    // Texture coordinates with v = 0 at the picture's top row, as ofTexture::bind() takes them;
    // zero normals (common in STL files) are dropped and computed again.
    const unsigned int steps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
                               aiProcess_PreTransformVertices | aiProcess_SortByPType | aiProcess_FlipUVs |
                               aiProcess_FindInvalidData | aiProcess_ValidateDataStructure;
    const aiScene* scene = importer.ReadFile(file, steps);
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
        ofLog(OF_ERROR, "ofMesh::load - could not load \"%s\": %s", file.c_str(), oneLine(importer.GetErrorString()).c_str());
        return false;
    }
    const unsigned int primitive = chosenPrimitive(*scene);
    if (primitive == 0) {
        ofLog(OF_ERROR, "ofMesh::load - could not load \"%s\": the file holds no faces, lines or points", file.c_str());
        return false;
    }

    // Colours and texture coordinates are kept when any part has them; the
    // parts without get their material's diffuse colour and (0, 0).
    bool anyColors = false;
    bool anyTexCoords = false;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* part = scene->mMeshes[m];
        if (primitiveOf(*part) != primitive) continue;
        anyColors = anyColors || part->HasVertexColors(0);
        anyTexCoords = anyTexCoords || part->HasTextureCoords(0);
    }
    const unsigned int perPrimitive = primitive == aiPrimitiveType_TRIANGLE ? 3 : primitive == aiPrimitiveType_LINE ? 2 : 1;
    setMode(perPrimitive == 3 ? OF_PRIMITIVE_TRIANGLES : perPrimitive == 2 ? OF_PRIMITIVE_LINES : OF_PRIMITIVE_POINTS);
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* part = scene->mMeshes[m];
        if (primitiveOf(*part) != primitive) continue;
        const unsigned int first = static_cast<unsigned int>(vertices.size());
        aiColor4D diffuse(1.0f, 1.0f, 1.0f, 1.0f);
        if (anyColors && !part->HasVertexColors(0) && part->mMaterialIndex < scene->mNumMaterials) {
            scene->mMaterials[part->mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
        }
        for (unsigned int v = 0; v < part->mNumVertices; ++v) {
            const aiVector3D& p = part->mVertices[v];
            vertices.emplace_back(p.x, p.y, p.z);
            if (part->HasNormals()) {
                const aiVector3D& n = part->mNormals[v];
                normals.emplace_back(n.x, n.y, n.z);
            } else {
                normals.emplace_back(0.0f, 0.0f, 0.0f);
            }
            if (anyColors) {
                const aiColor4D c = part->HasVertexColors(0) ? part->mColors[0][v] : diffuse;
                colors.emplace_back(c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, c.a * 255.0f);
            }
            if (anyTexCoords) {
                const aiVector3D t = part->HasTextureCoords(0) ? part->mTextureCoords[0][v] : aiVector3D();
                texCoords.emplace_back(t.x, t.y);
            }
        }
        for (unsigned int f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            if (face.mNumIndices != perPrimitive) continue;
            for (unsigned int k = 0; k < face.mNumIndices; ++k) indices.push_back(first + face.mIndices[k]);
        }
    }
    changed();
    if (vertices.empty()) {
        clear();
        ofLog(OF_ERROR, "ofMesh::load - could not load \"%s\": the file holds no vertices", file.c_str());
        return false;
    }
    return true;
}

bool ofMesh::save(const std::string& path) const {
    const std::string file = ofToDataPath(path);
    Assimp::Exporter exporter;
    const std::string format = exportFormat(exporter, file);
    if (format.empty()) {
        ofLog(OF_ERROR, "ofMesh::save - could not save \"%s\": no model format has that file extension", file.c_str());
        return false;
    }
    if (vertices.empty()) {
        ofLog(OF_ERROR, "ofMesh::save - could not save \"%s\": the mesh has no vertices", file.c_str());
        return false;
    }
    unsigned int perPrimitive = 3;
    const std::vector<unsigned int> order = primitiveIndices(*this, perPrimitive);
    if (order.empty()) {
        ofLog(OF_ERROR, "ofMesh::save - could not save \"%s\": the mesh makes no primitive", file.c_str());
        return false;
    }
    if (std::any_of(order.begin(), order.end(), [&](unsigned int i) { return i >= vertices.size(); })) {
        ofLog(OF_ERROR, "ofMesh::save - could not save \"%s\": an index is beyond the %zu vertices", file.c_str(),
              vertices.size());
        return false;
    }

    // The scene owns what is attached to it and deletes it when it goes.
    aiScene scene;
    scene.mRootNode = new aiNode();
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned int[1]{0};
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial()};
    auto* part = new aiMesh();
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1]{part};
    part->mMaterialIndex = 0;
    part->mPrimitiveTypes = perPrimitive == 3 ? aiPrimitiveType_TRIANGLE
                            : perPrimitive == 2 ? aiPrimitiveType_LINE
                                                : aiPrimitiveType_POINT;
    const std::size_t n = vertices.size();
    part->mNumVertices = static_cast<unsigned int>(n);
    part->mVertices = new aiVector3D[n];
    for (std::size_t v = 0; v < n; ++v) part->mVertices[v] = aiVector3D(vertices[v].x, vertices[v].y, vertices[v].z);
    if (perVertex(normals.size())) {
        part->mNormals = new aiVector3D[n];
        for (std::size_t v = 0; v < n; ++v) part->mNormals[v] = aiVector3D(normals[v].x, normals[v].y, normals[v].z);
    }
    if (perVertex(texCoords.size())) {
        part->mNumUVComponents[0] = 2;
        part->mTextureCoords[0] = new aiVector3D[n];
        // Files keep v = 0 at the picture's bottom row.
        for (std::size_t v = 0; v < n; ++v) part->mTextureCoords[0][v] = aiVector3D(texCoords[v].x, 1.0f - texCoords[v].y, 0.0f);
    }
    if (perVertex(colors.size())) {
        part->mColors[0] = new aiColor4D[n];
        for (std::size_t v = 0; v < n; ++v) {
            const ofColor& c = colors[v];
            part->mColors[0][v] = aiColor4D(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        }
    }
    const std::size_t faces = order.size() / perPrimitive;
    part->mNumFaces = static_cast<unsigned int>(faces);
    part->mFaces = new aiFace[faces];
    for (std::size_t f = 0; f < faces; ++f) {
        aiFace& face = part->mFaces[f];
        face.mNumIndices = perPrimitive;
        face.mIndices = new unsigned int[perPrimitive];
        std::copy(order.begin() + static_cast<std::ptrdiff_t>(f * perPrimitive),
                  order.begin() + static_cast<std::ptrdiff_t>((f + 1) * perPrimitive), face.mIndices);
    }
    if (exporter.Export(&scene, format, file) != aiReturn_SUCCESS) {
        ofLog(OF_ERROR, "ofMesh::save - could not save \"%s\": %s", file.c_str(), oneLine(exporter.GetErrorString()).c_str());
        return false;
    }
    return true;
}
