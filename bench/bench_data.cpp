// bench-data: writes the files a benchmark run reads from its working
// directory: data/circle.png, the particle sprite (a soft round white glow
// on black, 64x64), and optionally a readme of N short lines.
// Usage: bench-data DIR [README_LINES README_PATH]
#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Brightness at distance d from the centre, 1 on the circle's edge.
double glow(double d) {
    if (d >= 1.0) return 0.0;
    const double t = 1.0 - d * d;
    return t * t;
}

bool writeSprite(const std::string& path) {
    const int size = 64;
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, 32);
    if (!bitmap) return false;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (y + 0.5 - radius) / radius;
            const auto level = static_cast<BYTE>(std::lround(255.0 * glow(std::sqrt(dx * dx + dy * dy))));
            line[x * 4 + FI_RGBA_RED] = line[x * 4 + FI_RGBA_GREEN] = line[x * 4 + FI_RGBA_BLUE] = level;
            line[x * 4 + FI_RGBA_ALPHA] = level;
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

bool writeReadme(const std::string& path, long lines) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    for (long i = 0; i < lines; ++i) std::fprintf(file, "readme line %ld of the benchmark panel\n", i + 1);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: bench-data DIR [README_LINES README_PATH]\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/data").c_str(), 0755);
    FreeImage_Initialise(FALSE);
    const bool sprite = writeSprite(dir + "/data/circle.png");
    FreeImage_DeInitialise();
    if (!sprite) {
        std::fprintf(stderr, "bench-data: could not write %s/data/circle.png\n", dir.c_str());
        return 1;
    }
    if (argc == 4 && !writeReadme(argv[3], std::atol(argv[2]))) {
        std::fprintf(stderr, "bench-data: could not write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
