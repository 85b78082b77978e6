// Fixtures of the sprite-drawing tests: a soft round glow texture, and the
// comparison of two pictures of the same quads that places every
// difference on or off the quads' outermost pixel rows and columns.
#pragma once

#include "glint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace glintTest {

// Fills texture with a 64x64 glow: red falls off as the square of the
// distance from the centre, green (scaled by green, 0-255) linearly, blue
// grows from left to right so that a mirrored or shifted picture shows;
// alpha follows red.
inline void loadGlow(ofTexture& texture, int green = 200, bool useRectangle = true) {
    const int size = 64;
    std::vector<unsigned char> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - 32.0) / 32.0;
            const double dy = (y + 0.5 - 32.0) / 32.0;
            const double t = std::max(0.0, 1.0 - (dx * dx + dy * dy));
            unsigned char* p = &rgba[(y * size + x) * 4];
            p[0] = static_cast<unsigned char>(255 * t * t);
            p[1] = static_cast<unsigned char>(green * t);
            p[2] = static_cast<unsigned char>(x * 4);
            p[3] = p[0];
        }
    }
    texture.allocate(size, size, GL_RGBA, useRectangle);
    texture.loadData(rgba.data(), size, size, GL_RGBA);
}

// A drawn quad in window pixels: x and y of its top-left corner, its size.
struct QuadRect {
    float x, y, w, h;
};

// How two pictures of the same quads differ.
struct EdgeDifferences {
    size_t pixels = 0;        // pixels differing in any channel
    size_t total = 0;         // pixels compared
    size_t offEdge = 0;       // differing pixels not on any quad's outermost row or column
    size_t beyondBound = 0;   // of those, differing by more than two levels per quad covering them
    int firstBeyondX = -1;    // the first of those, for the failure message
    int firstBeyondY = -1;
    int maxEdgeDelta = 0;     // the largest difference of a channel on an edge
    int maxOffEdgeDelta = 0;  // the largest difference of a channel off the edges

    double share() const { return total ? static_cast<double>(pixels) / static_cast<double>(total) : 0.0; }
    // Within the bound of drawing quads with their positions folded into
    // the vertices: at most maxShare of the pixels differ, and off the
    // quads' edges each quad covering a pixel moves a channel by two levels
    // at most (a rounded filter weight along each axis of the texture).
    bool within(double maxShare) const { return share() <= maxShare && beyondBound == 0; }
    std::string describe() const {
        char text[320];
        std::snprintf(text, sizeof text,
                      "%zu of %zu pixels differ (share %.6f); %zu of them off the quads' edges, %zu by more than two "
                      "levels per quad covering them; largest channel difference %d on edges, %d off them",
                      pixels, total, share(), offEdge, beyondBound, maxEdgeDelta, maxOffEdgeDelta);
        std::string out = text;
        if (beyondBound) out += " (first beyond at " + std::to_string(firstBeyondX) + ", " + std::to_string(firstBeyondY) + ")";
        return out;
    }
};

// Whether the pixel with its centre at (cx, cy) is on the outermost row or
// column of the quad, on either side of the edge (rounding may put the
// edge on either side of that pixel's centre).
inline bool onQuadEdge(const QuadRect& q, float cx, float cy) {
    const float x0 = std::min(q.x, q.x + q.w);
    const float x1 = std::max(q.x, q.x + q.w);
    const float y0 = std::min(q.y, q.y + q.h);
    const float y1 = std::max(q.y, q.y + q.h);
    if (cx < x0 - 1.0f || cx > x1 + 1.0f || cy < y0 - 1.0f || cy > y1 + 1.0f) return false;
    return std::fabs(cx - x0) <= 1.0f || std::fabs(cx - x1) <= 1.0f || std::fabs(cy - y0) <= 1.0f ||
           std::fabs(cy - y1) <= 1.0f;
}

// Whether the pixel with its centre at (cx, cy) lies inside the quad.
inline bool insideQuad(const QuadRect& q, float cx, float cy) {
    return cx >= std::min(q.x, q.x + q.w) && cx <= std::max(q.x, q.x + q.w) && cy >= std::min(q.y, q.y + q.h) &&
           cy <= std::max(q.y, q.y + q.h);
}

// Compares two window read-backs (rows top first, 3 bytes a pixel, width
// pixels a row) and places every difference against the quads' edges.
inline EdgeDifferences compareOnEdges(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                      int width, const std::vector<QuadRect>& quads) {
    EdgeDifferences d;
    const size_t count = std::min(a.size(), b.size()) / 3;
    d.total = count;
    for (size_t i = 0; i < count; ++i) {
        if (a[i * 3] == b[i * 3] && a[i * 3 + 1] == b[i * 3 + 1] && a[i * 3 + 2] == b[i * 3 + 2]) continue;
        ++d.pixels;
        const int x = static_cast<int>(i % static_cast<size_t>(width));
        const int y = static_cast<int>(i / static_cast<size_t>(width));
        const float cx = static_cast<float>(x) + 0.5f;
        const float cy = static_cast<float>(y) + 0.5f;
        int delta = 0;
        for (int c = 0; c < 3; ++c) delta = std::max(delta, std::abs(a[i * 3 + c] - b[i * 3 + c]));
        const bool edge = std::any_of(quads.begin(), quads.end(), [&](const QuadRect& q) { return onQuadEdge(q, cx, cy); });
        if (edge) {
            d.maxEdgeDelta = std::max(d.maxEdgeDelta, delta);
            continue;
        }
        ++d.offEdge;
        d.maxOffEdgeDelta = std::max(d.maxOffEdgeDelta, delta);
        const auto covering = std::count_if(quads.begin(), quads.end(), [&](const QuadRect& q) { return insideQuad(q, cx, cy); });
        if (delta > 2 * covering && d.beyondBound++ == 0) {
            d.firstBeyondX = x;
            d.firstBeyondY = y;
        }
    }
    return d;
}

}  // namespace glintTest
