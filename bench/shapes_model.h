// The shapes workload shared by mesh-bench and sfml-peer: 10,000 circles
// (radius 4-12, 22 rim points) and 10,000 rectangles (sides 8-24) at random
// places in a 1024x768 window, in random colours at alpha 128, drifting
// sideways a little every frame so that each frame's geometry is new.
#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace bench {

struct ModelShape {
    float x, y;    // centre, window pixels
    float vx;      // pixels a frame, wrapping around the window's width
    float w, h;    // a rectangle's sides; a circle's radius in w
    unsigned char r, g, b;
};

class ShapesModel {
public:
    static constexpr int count = 10000;       // circles, and as many rectangles
    static constexpr int rimPoints = 22;
    static constexpr unsigned char alpha = 128;
    static constexpr int width = 1024;
    static constexpr int height = 768;

    explicit ShapesModel(int seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        std::uniform_real_distribution<float> x(0.0f, width), y(0.0f, height), v(-2.0f, 2.0f), radius(4.0f, 12.0f),
            side(8.0f, 24.0f);
        std::uniform_int_distribution<int> channel(0, 255);
        auto colour = [&](ModelShape& s) {
            s.r = static_cast<unsigned char>(channel(random));
            s.g = static_cast<unsigned char>(channel(random));
            s.b = static_cast<unsigned char>(channel(random));
        };
        for (int i = 0; i < count; ++i) {
            ModelShape c{x(random), y(random), v(random), radius(random), 0.0f, 0, 0, 0};
            colour(c);
            circles.push_back(c);
            ModelShape r{x(random), y(random), v(random), side(random), side(random), 0, 0, 0};
            colour(r);
            rectangles.push_back(r);
        }
        for (int k = 0; k < rimPoints; ++k) {
            const double angle = 6.283185307179586 * k / rimPoints;
            rimCos[k] = static_cast<float>(std::cos(angle));
            rimSin[k] = static_cast<float>(std::sin(angle));
        }
    }

    // The centre x of a shape in the given frame.
    static float xAt(const ModelShape& s, int frame) {
        const float x = std::fmod(s.x + s.vx * static_cast<float>(frame), static_cast<float>(width));
        return x < 0.0f ? x + width : x;
    }

    std::vector<ModelShape> circles;
    std::vector<ModelShape> rectangles;
    float rimCos[rimPoints];
    float rimSin[rimPoints];
};

}  // namespace bench
