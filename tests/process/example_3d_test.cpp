// The 3D examples draw their scenes: run with --snapshot each saves one
// frame and exits; the 3D example's picture shows the lit solid in the
// middle, in many flat face colours, on the background; the meshes
// example's shows the terrain, smoothly lit, under the background.
#include "glint.h"
#include "example_snapshot.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

TEST(Example3d, SnapshotShowsTheShadedSolid) {
    ofImage picture;
    ASSERT_NO_FATAL_FAILURE(glintTest::runExampleSnapshot("3d", picture));
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 480);
    const int channels = picture.bitsPerPixel / 8;
    auto at = [&](int x, int y) {
        const unsigned char* p = picture.getPixels() + (static_cast<size_t>(y) * picture.width + x) * channels;
        return std::make_tuple(int(p[0]), int(p[1]), int(p[2]));
    };
    const auto background = std::make_tuple(18, 20, 28);
    for (auto [x, y] : {std::pair{0, 60}, {719, 60}, {0, 420}, {719, 420}}) EXPECT_EQ(at(x, y), background) << x << ", " << y;
    // The middle is covered by faces: no background, and flat faces in many
    // colours and shades.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 170; y <= 300; y += 5) {
        for (int x = 290; x <= 430; x += 5) {
            EXPECT_NE(at(x, y), background) << x << ", " << y;
            colours.insert(at(x, y));
        }
    }
    EXPECT_GE(colours.size(), 3u);
    EXPECT_LE(colours.size(), 40u);  // flat shading: a few colours, not a gradient
}

TEST(ExampleMeshes, SnapshotShowsTheLitTerrain) {
    ofImage picture;
    ASSERT_NO_FATAL_FAILURE(glintTest::runExampleSnapshot("meshes", picture));
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 600);
    const int channels = picture.bitsPerPixel / 8;
    auto at = [&](int x, int y) {
        const unsigned char* p = picture.getPixels() + (static_cast<size_t>(y) * picture.width + x) * channels;
        return std::make_tuple(int(p[0]), int(p[1]), int(p[2]));
    };
    const auto background = std::make_tuple(14, 16, 24);
    for (auto [x, y] : {std::pair{2, 40}, {957, 40}}) EXPECT_EQ(at(x, y), background) << x << ", " << y;
    // The land fills the middle, lit smoothly: a gradient of many shades.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 280; y <= 420; y += 4) {
        for (int x = 330; x <= 630; x += 4) {
            EXPECT_NE(at(x, y), background) << x << ", " << y;
            colours.insert(at(x, y));
        }
    }
    EXPECT_GE(colours.size(), 100u);
}

}  // namespace
