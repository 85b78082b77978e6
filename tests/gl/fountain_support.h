// Helpers of the fountain's GL tests: a temporary data folder holding the
// sprite and a chosen readme, and a read-back of the whole window that can
// be searched by region.
#pragma once

#include "glint.h"
#include "support/child_process.h"
#include "support/pixels.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fountainTest {

using glintTest::makeTempDir;
using glintTest::readWindow;
using glintTest::removeTree;
using glintTest::Rgb;

// A data folder for one test; the data path points at it while it lives.
class TempData {
public:
    // readme: the file's bytes, or none for no file; withSprite copies the shipped circle.png.
    explicit TempData(std::optional<std::string> readme, bool withSprite = true) : root(makeTempDir()) {
        if (readme) {
            std::ofstream file(root + "/readme.txt", std::ios::binary);
            file << *readme;
        }
        if (withSprite) {
            std::filesystem::copy_file(std::string(GLINT_SOURCE_DIR) + "/bin/data/circle.png", root + "/circle.png");
        }
        ofSetDataPathRoot(root + "/");
    }
    ~TempData() {
        ofSetDataPathRoot("data/");
        removeTree(root);
    }
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;

    std::string root;
};

// The window's back buffer, read once, rows top first.
class Frame {
public:
    Frame() { rgb = readWindow(width, height); }

    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    // Pixels in [x0, x1] x [y0, y1] within tolerance of colour.
    int count(int x0, int y0, int x1, int y1, Rgb colour, int tolerance = 0) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Rgb p = at(x, y);
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }

    int area(int x0, int y0, int x1, int y1) const { return (x1 - x0 + 1) * (y1 - y0 + 1); }

    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

}  // namespace fountainTest
