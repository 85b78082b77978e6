// The feedback example draws its picture: run with --snapshot it draws 150
// frames through its two canvases and shader, saves the last and exits; the
// picture holds the fresh sparks and their fading, recoloured past.
#include "glint.h"
#include "example_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

TEST(ExampleFeedback, SnapshotShowsSparksAndTheirFadingPast) {
    ofImage picture;
    ASSERT_NO_FATAL_FAILURE(glintTest::runExampleSnapshot("feedback", picture, 120000));
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 480);
    const int channels = picture.bitsPerPixel / 8;
    int lit = 0;
    int bright = 0;
    int dim = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 40; y < 480; y += 2) {
        for (int x = 0; x < 720; x += 2) {
            const unsigned char* p = picture.getPixels() + (static_cast<size_t>(y) * 720 + x) * channels;
            const int top = std::max({p[0], p[1], p[2]});
            if (top > 8) ++lit;
            if (top > 200) ++bright;
            else if (top > 20) ++dim;
            colours.insert({p[0] / 16, p[1] / 16, p[2] / 16});
        }
    }
    const int samples = 220 * 360;
    // The sparks themselves, and far more of their past, faded to every level.
    EXPECT_GT(bright, 50);
    EXPECT_GT(dim, bright * 5);
    EXPECT_GT(lit, samples / 20);
    EXPECT_LT(lit, samples * 9 / 10);
    EXPECT_GT(colours.size(), 100u);
}

}  // namespace
