// The shape generators of ofMesh: plane, box, latitude sphere, icosphere,
// cylinder and cone, as indexed triangles with unit normals and texture
// coordinates, counter-clockwise when seen from outside.
#include "3d/ofMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double pi = 3.141592653589793;
constexpr int maxIcosphereSubdivisions = 8;
// The most cells along one direction of a generated grid: 4097 x 4097
// vertices are already 16.8 million; more would only exhaust memory.
constexpr int maxCells = 4096;

// The direction around the y axis at angle phi (radians): -z at 0, +x a
// quarter turn later.
ofVec3f around(double phi) { return ofVec3f(static_cast<float>(std::sin(phi)), 0.0f, static_cast<float>(-std::cos(phi))); }

// Indexed triangles for a grid of (rows + 1) x (segments + 1) vertices laid
// out row by row from first, rows going down the surface and segments
// around it (the order the sphere, cylinder and cone make). A row whose
// vertices all lie on one point (a pole or a tip) gets only the triangles
// that are not flat.
void gridTriangles(ofMesh& mesh, unsigned int first, int rows, int segments, bool pointAtTop, bool pointAtBottom) {
    const unsigned int stride = static_cast<unsigned int>(segments) + 1;
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const unsigned int a = first + static_cast<unsigned int>(r) * stride + static_cast<unsigned int>(s);
            const unsigned int b = a + 1;
            const unsigned int c = a + stride;
            const unsigned int d = c + 1;
            if (!(pointAtTop && r == 0)) mesh.addTriangle(a, b, c);
            if (!(pointAtBottom && r == rows - 1)) mesh.addTriangle(b, d, c);
        }
    }
}

// A disc of the given radius at height y facing up (+y) or down, as a fan
// of triangles around a centre vertex.
void disc(ofMesh& mesh, float radius, float y, int segments, bool up) {
    const unsigned int centre = static_cast<unsigned int>(mesh.getNumVertices());
    const ofVec3f normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.addVertex(ofVec3f(0.0f, y, 0.0f));
    mesh.addNormal(normal);
    mesh.addTexCoord(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const ofVec3f dir = around(twoPi * s / segments);
        mesh.addVertex(ofVec3f(dir.x * radius, y, dir.z * radius));
        mesh.addNormal(normal);
        mesh.addTexCoord(0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.z);
    }
    for (int s = 0; s < segments; ++s) {
        const unsigned int rim = centre + 1 + static_cast<unsigned int>(s);
        if (up) {
            mesh.addTriangle(centre, rim + 1, rim);
        } else {
            mesh.addTriangle(centre, rim, rim + 1);
        }
    }
}

// The sphere's texture coordinates of a unit direction.
void sphereTexCoord(ofMesh& mesh, const ofVec3f& n) {
    double u = std::atan2(static_cast<double>(n.x), static_cast<double>(-n.z)) / twoPi;
    if (u < 0.0) u += 1.0;
    const double v = std::acos(std::clamp(static_cast<double>(n.y), -1.0, 1.0)) / pi;
    mesh.addTexCoord(static_cast<float>(u), static_cast<float>(v));
}

}  // namespace

ofMesh ofMesh::plane(float width, float height, int columns, int rows) {
    columns = std::clamp(columns, 1, maxCells);
    rows = std::clamp(rows, 1, maxCells);
    ofMesh mesh;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            mesh.addVertex(ofVec3f(width * (u - 0.5f), height * (0.5f - v), 0.0f));
            mesh.addNormal(ofVec3f(0.0f, 0.0f, 1.0f));
            mesh.addTexCoord(u, v);
        }
    }
    // Rows run down the plane and columns to the right: the grid's order
    // with the second vertex along the row.
    const unsigned int stride = static_cast<unsigned int>(columns) + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const unsigned int topLeft = static_cast<unsigned int>(r) * stride + static_cast<unsigned int>(c);
            const unsigned int bottomLeft = topLeft + stride;
            mesh.addTriangle(topLeft, bottomLeft, bottomLeft + 1);
            mesh.addTriangle(topLeft, bottomLeft + 1, topLeft + 1);
        }
    }
    return mesh;
}

ofMesh ofMesh::box(float width, float height, float depth) {
    struct Face {
        ofVec3f normal, right, up;
    };
    // right x up = normal, so each face is counter-clockwise from outside.
    static const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    const ofVec3f half(width * 0.5f, height * 0.5f, depth * 0.5f);
    ofMesh mesh;
    for (const Face& f : faces) {
        const unsigned int first = static_cast<unsigned int>(mesh.getNumVertices());
        const ofVec3f centre = f.normal * half;
        const ofVec3f right = f.right * half;
        const ofVec3f up = f.up * half;
        const ofVec3f corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
        const float tex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            mesh.addVertex(corners[k]);
            mesh.addNormal(f.normal);
            mesh.addTexCoord(tex[k][0], tex[k][1]);
        }
        mesh.addTriangle(first, first + 1, first + 2);
        mesh.addTriangle(first, first + 2, first + 3);
    }
    return mesh;
}

ofMesh ofMesh::sphere(float radius, int resolution) {
    const int segments = std::clamp(resolution, 3, maxCells);
    const int rings = std::max(segments / 2, 2);
    ofMesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const double theta = pi * r / rings;
        const float ringRadius = static_cast<float>(std::sin(theta));
        const float y = static_cast<float>(std::cos(theta));
        for (int s = 0; s <= segments; ++s) {
            const ofVec3f dir = around(twoPi * s / segments);
            const ofVec3f n(dir.x * ringRadius, y, dir.z * ringRadius);
            mesh.addVertex(n * radius);
            mesh.addNormal(n);
            mesh.addTexCoord(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    gridTriangles(mesh, 0, rings, segments, true, true);
    return mesh;
}

ofMesh ofMesh::icosphere(float radius, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 0, maxIcosphereSubdivisions);
    const float t = static_cast<float>((1.0 + std::sqrt(5.0)) / 2.0);
    std::vector<ofVec3f> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (ofVec3f& p : points) p.normalize();
    std::vector<unsigned int> faces = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,
                                       11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8,
                                       3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (int level = 0; level < subdivisions; ++level) {
        // Each edge's midpoint is made once and shared by both its faces.
        std::unordered_map<std::uint64_t, unsigned int> midpoints;
        midpoints.reserve(faces.size());
        auto midpoint = [&](unsigned int a, unsigned int b) {
            const std::uint64_t key = (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
            const auto found = midpoints.find(key);
            if (found != midpoints.end()) return found->second;
            points.push_back(((points[a] + points[b]) * 0.5f).normalized());
            const unsigned int index = static_cast<unsigned int>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<unsigned int> finer;
        finer.reserve(faces.size() * 4);
        for (std::size_t f = 0; f < faces.size(); f += 3) {
            const unsigned int a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const unsigned int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(finer);
    }
    ofMesh mesh;
    for (const ofVec3f& n : points) {
        mesh.addVertex(n * radius);
        mesh.addNormal(n);
        sphereTexCoord(mesh, n);
    }
    mesh.addIndices(faces);
    return mesh;
}

ofMesh ofMesh::cylinder(float radius, float height, int radiusSegments, int heightSegments, bool capped) {
    const int segments = std::clamp(radiusSegments, 3, maxCells);
    const int rows = std::clamp(heightSegments, 1, maxCells);
    ofMesh mesh;
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rows);
        const float y = height * (0.5f - v);
        for (int s = 0; s <= segments; ++s) {
            const ofVec3f dir = around(twoPi * s / segments);
            mesh.addVertex(ofVec3f(dir.x * radius, y, dir.z * radius));
            mesh.addNormal(dir);
            mesh.addTexCoord(static_cast<float>(s) / static_cast<float>(segments), v);
        }
    }
    gridTriangles(mesh, 0, rows, segments, false, false);
    if (capped) {
        disc(mesh, radius, height * 0.5f, segments, true);
        disc(mesh, radius, -height * 0.5f, segments, false);
    }
    return mesh;
}

ofMesh ofMesh::cone(float radius, float height, int radiusSegments, int heightSegments, bool capped) {
    const int segments = std::clamp(radiusSegments, 3, maxCells);
    const int rows = std::clamp(heightSegments, 1, maxCells);
    ofMesh mesh;
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rows);
        const float y = height * (0.5f - v);
        for (int s = 0; s <= segments; ++s) {
            const ofVec3f dir = around(twoPi * s / segments);
            mesh.addVertex(ofVec3f(dir.x * radius * v, y, dir.z * radius * v));
            // The side leans in by the slope radius / height.
            mesh.addNormal(ofVec3f(dir.x * height, radius, dir.z * height).normalized());
            mesh.addTexCoord(static_cast<float>(s) / static_cast<float>(segments), v);
        }
    }
    gridTriangles(mesh, 0, rows, segments, true, false);
    if (capped) disc(mesh, radius, -height * 0.5f, segments, false);
    return mesh;
}
