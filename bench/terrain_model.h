// The static mesh workload shared by vbo-bench and raw-vbo-reference: a
// rippled terrain of 1000 x 500 grid cells, 1,000,000 indexed triangles,
// a colour per vertex from its height, turned a degree a frame.
#pragma once

#include <cmath>
#include <vector>

namespace bench {

struct TerrainModel {
    static constexpr int columns = 1000;
    static constexpr int rows = 500;
    static constexpr float width = 800.0f;
    static constexpr float depth = 400.0f;

    TerrainModel() {
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                const float x = width * (static_cast<float>(c) / columns - 0.5f);
                const float y = depth * (static_cast<float>(r) / rows - 0.5f);
                const float z = 30.0f * std::sin(x * 0.03f) * std::cos(y * 0.05f);
                positions.insert(positions.end(), {x, y, z});
                const float shade = 0.5f + z / 60.0f;
                colors.insert(colors.end(), {static_cast<unsigned char>(60 + 190 * shade), static_cast<unsigned char>(90),
                                             static_cast<unsigned char>(250 - 190 * shade), static_cast<unsigned char>(255)});
            }
        }
        const unsigned int stride = columns + 1;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned int c = 0; c < columns; ++c) {
                const unsigned int a = r * stride + c;
                indices.insert(indices.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
            }
        }
    }

    // The turn of the terrain in a frame: tilted back 50 degrees about x,
    // then turned about its own z axis a degree a frame, centred in a
    // 1024x768 pixel view.
    static constexpr float tilt = 50.0f;
    static float turn(int frame) { return static_cast<float>(frame % 360); }

    std::vector<float> positions;         // x, y, z a vertex
    std::vector<unsigned char> colors;    // r, g, b, a a vertex
    std::vector<unsigned int> indices;    // three a triangle
};

}  // namespace bench
