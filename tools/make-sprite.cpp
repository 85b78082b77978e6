// make-sprite: writes the particle sprite, a soft round white glow on black.
// Usage: make-sprite OUTPUT.png [SIZE]   (SIZE a power of two, default 64)
// The particles are added to the window with blend factors one and one,
// which ignore alpha, so the glow fades in its colour: red, green and blue
// fall smoothly to zero at the circle's edge (alpha falls with them), and
// the corners of the square stay black.
#include "glint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Brightness at distance d from the centre, d = 1 on the circle's edge:
// full in the middle, falling with zero slope to nothing at the edge.
double glow(double d) {
    if (d >= 1.0) return 0.0;
    const double t = 1.0 - d * d;
    return t * t;
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 64;
    if (argc < 2 || argc > 3 || !isPowerOfTwo(size) || size < 4 || size > 1024) {
        std::fprintf(stderr, "usage: make-sprite OUTPUT.png [SIZE]  (SIZE a power of two from 4 to 1024, default 64)\n");
        return 2;
    }
    const std::string output = argv[1];

    const double radius = size / 2.0;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (y + 0.5 - radius) / radius;
            const auto level = static_cast<unsigned char>(std::lround(255.0 * glow(std::sqrt(dx * dx + dy * dy))));
            unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = p[3] = level;
        }
    }

    // The output path is used as given, not looked up in the data folder.
    ofDisableDataPath();
    std::remove(output.c_str());  // saving picks the format from an existing file first
    ofImage sprite;
    sprite.setUseTexture(false);  // no window: pixels only
    sprite.setFromPixels(pixels.data(), size, size, IMAGE_TYPE_COLOR_ALPHA);
    sprite.saveImage(output);
    if (std::FILE* written = std::fopen(output.c_str(), "rb")) {
        std::fclose(written);
        return 0;
    }
    std::fprintf(stderr, "make-sprite: could not write %s\n", output.c_str());
    return 1;
}
