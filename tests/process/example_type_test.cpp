// The type example draws its phrase: run with --snapshot it saves one frame
// and exits without a warning (both fonts found); the picture shows light
// glyphs across the column, the background around it.
#include "glint.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using glintTest::ChildProcess;
using glintTest::ChildResult;

TEST(ExampleType, SnapshotShowsThePhraseInItsColumn) {
    const std::string dir = glintTest::makeTempDir();
    const std::string output = dir + "/type.png";
    ChildProcess example({std::string(GLINT_BINARY_DIR) + "/examples/type", "--snapshot", output}, dir);
    ASSERT_TRUE(example.start());
    const ChildResult result = example.wait(60000);
    ASSERT_TRUE(result.exited) << example.stderrText();
    EXPECT_EQ(result.status, 0) << example.stderrText();
    EXPECT_EQ(example.stdoutText(), "");

    ofImage picture;
    picture.setUseTexture(false);
    ASSERT_TRUE(picture.loadImage(output));
    glintTest::removeTree(dir);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    const int channels = picture.bitsPerPixel / 8;
    auto at = [&](int x, int y) {
        const unsigned char* p = picture.getPixels() + (static_cast<size_t>(y) * picture.width + x) * channels;
        return std::make_tuple(int(p[0]), int(p[1]), int(p[2]));
    };
    const auto background = std::make_tuple(22, 24, 30);
    for (auto [x, y] : {std::pair{2, 2}, {797, 2}, {797, 597}, {760, 300}}) EXPECT_EQ(at(x, y), background) << x << ", " << y;
    // Glyph pixels in the text's own colour on every line band of the
    // column (the block starts at (70, 70), lines about 51 pixels apart).
    const auto ink = std::make_tuple(244, 236, 220);
    for (int band = 0; band < 6; ++band) {
        int lit = 0;
        for (int y = 80 + band * 51; y < 80 + band * 51 + 30; ++y) {
            for (int x = 70; x < 600; ++x) lit += at(x, y) == ink;
        }
        EXPECT_GT(lit, 200) << "line " << band;
    }
}

}  // namespace
