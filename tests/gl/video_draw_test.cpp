// Movies drawn in a real window: the frame on show read back from the
// window after seeks, steps and played time, at its own size and stretched,
// with the texture kept in step with the pixels.
#include "glint.h"
#include "support/movie_files.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using ClockedPlayer = glintTest::ClockedPlayer<50>;

class VideoDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(glintTest::writeIndexMovie(dir + "/index.mp4", 30, 30.0f, 128, 96));
        ASSERT_TRUE(player.loadMovie(dir + "/index.mp4"));
        ofSetColor(255, 255, 255);
    }

    // Clears, draws the movie at (x, y, w, h) and reads the index back.
    int drawnIndex(float x, float y, float w, float h) {
        glintTest::clearWindow(40, 0, 0);
        player.draw(x, y, w, h);
        glFinish();
        return glintTest::indexOfWindow(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    }

    glintTest::TempFolder folder;
    const std::string dir = folder.path();
    ClockedPlayer player;
};

TEST_F(VideoDrawTest, DrawsTheFrameOnShowAfterSeeksAndSteps) {
    EXPECT_EQ(drawnIndex(0, 0, 128, 96), 0);
    for (int frame : {21, 4, 29, 13}) {
        player.setFrame(frame);
        EXPECT_EQ(drawnIndex(10, 20, 128, 96), frame) << "after setFrame(" << frame << ")";
    }
    player.nextFrame();
    EXPECT_EQ(drawnIndex(0, 0, 1024, 768), 14);
    player.previousFrame();
    player.previousFrame();
    EXPECT_EQ(drawnIndex(300, 200, 256, 192), 12);
    player.setPosition(0.5f);
    EXPECT_EQ(drawnIndex(0, 0, 1024, 768), 15);
    // The two-argument draw uses the movie's own size; outside it stays clear.
    glintTest::clearWindow(40, 0, 0);
    player.draw(100, 100);
    glFinish();
    EXPECT_EQ(glintTest::indexOfWindow(100, 100, 128, 96), 15);
    EXPECT_PIXEL_NEAR(100 + 130, 100 + 50, 40, 0, 0, 2);
    EXPECT_PIXEL_NEAR(100 + 50, 100 + 98, 40, 0, 0, 2);
}

TEST_F(VideoDrawTest, PlayedFramesReachTheWindow) {
    const double start = player.now;
    player.play();
    for (double t : {0.5, 3.5, 9.5, 28.5, 31.5}) {
        player.now = start + t / 30;
        player.update();
        EXPECT_EQ(drawnIndex(0, 0, 512, 384), static_cast<int>(t) % 30) << "at frame time " << t;
        // The texture and the pixels show the same frame.
        EXPECT_EQ(glintTest::indexOfPixels(player.getPixels(), 128, 96), static_cast<int>(t) % 30);
    }
    EXPECT_TRUE(player.getTextureReference().isAllocated());
    EXPECT_EQ(player.getTextureReference().getWidth(), 128.0f);
}

TEST_F(VideoDrawTest, WithoutTextureNothingIsDrawnButPixelsStay) {
    player.setUseTexture(false);
    player.setFrame(7);
    EXPECT_EQ(drawnIndex(0, 0, 128, 96), 0);  // nothing drawn: all stripes read as dark
    EXPECT_PIXEL_NEAR(5, 5, 40, 0, 0, 2);
    EXPECT_EQ(glintTest::indexOfPixels(player.getPixels(), 128, 96), 7);
    player.setUseTexture(true);
    EXPECT_EQ(drawnIndex(0, 0, 128, 96), 7);
}

}  // namespace
