// Movies played ahead of the clock: the YUV conversion's fast path against
// the accurate one (and both against the picture before it was coded),
// the colour matrix and range a movie states, the decode-ahead thread
// handing every frame over once, and closing, reloading or destroying a
// player while that thread runs.
#include "glint.h"
#include "support/movie_files.h"
#include "support/temp_folder.h"
#include "video/ofMovieDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using glintTest::indexOfPixels;

// A private folder for the files of one test, removed afterwards.
class AheadFolder : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir + "/" + name; }
    glintTest::TempFolder folder;
    const std::string dir = folder.path();
};

using ClockedPlayer = glintTest::ClockedPlayer<10>;

// YUV 4:2:0 planes as a decoder hands them out: rows 64-byte aligned, with
// spare rows below.
struct Planes {
    int w, h;
    int strides[3];
    std::vector<unsigned char*> rows;
    unsigned char* data[3] = {nullptr, nullptr, nullptr};
    Planes(int width, int height) : w(width), h(height) {
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        strides[0] = (w + 63) / 64 * 64 + 64;
        strides[1] = strides[2] = (cw + 63) / 64 * 64 + 64;
        data[0] = static_cast<unsigned char*>(std::aligned_alloc(64, static_cast<size_t>(strides[0]) * (h + 4)));
        data[1] = static_cast<unsigned char*>(std::aligned_alloc(64, static_cast<size_t>(strides[1]) * (ch + 4)));
        data[2] = static_cast<unsigned char*>(std::aligned_alloc(64, static_cast<size_t>(strides[2]) * (ch + 4)));
    }
    ~Planes() {
        for (unsigned char* p : data) std::free(p);
    }
    Planes(const Planes&) = delete;
    Planes& operator=(const Planes&) = delete;
};

// The coefficients of a matrix: luma weights of red and blue.
struct Matrix {
    const char* name;
    int avColorSpace;  // FFmpeg's number for it
    double kr, kb;
};
const Matrix bt601{"BT.601", 5, 0.299, 0.114};
const Matrix bt709{"BT.709", 1, 0.2126, 0.0722};

// Codes an RGB picture as 4:2:0 with the matrix and range, chroma the mean
// of each 2 x 2 block (of what there is at odd edges), rounded.
void code(const std::vector<unsigned char>& rgb, const Matrix& m, bool full, Planes& planes) {
    const int w = planes.w, h = planes.h;
    std::vector<double> u(static_cast<size_t>(w) * h), v(u.size());
    const double yScale = full ? 255.0 : 219.0, yOffset = full ? 0.0 : 16.0, cScale = full ? 255.0 : 224.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            const double luma = m.kr * r + (1 - m.kr - m.kb) * g + m.kb * b;
            planes.data[0][y * planes.strides[0] + x] =
                static_cast<unsigned char>(std::clamp(std::lround(yOffset + yScale * luma), 0L, 255L));
            u[static_cast<size_t>(y) * w + x] = (b - luma) / (2 * (1 - m.kb));
            v[static_cast<size_t>(y) * w + x] = (r - luma) / (2 * (1 - m.kr));
        }
    }
    for (int cy = 0; cy < (h + 1) / 2; ++cy) {
        for (int cx = 0; cx < (w + 1) / 2; ++cx) {
            double su = 0, sv = 0;
            int n = 0;
            for (int y = cy * 2; y < std::min(h, cy * 2 + 2); ++y) {
                for (int x = cx * 2; x < std::min(w, cx * 2 + 2); ++x) {
                    su += u[static_cast<size_t>(y) * w + x];
                    sv += v[static_cast<size_t>(y) * w + x];
                    ++n;
                }
            }
            planes.data[1][cy * planes.strides[1] + cx] =
                static_cast<unsigned char>(std::clamp(std::lround(128 + cScale * su / n), 0L, 255L));
            planes.data[2][cy * planes.strides[2] + cx] =
                static_cast<unsigned char>(std::clamp(std::lround(128 + cScale * sv / n), 0L, 255L));
        }
    }
}

// A triangle wave: up one a pixel to 180, then down again.
int wave(int t) {
    const int phase = t % 360;
    return phase < 180 ? phase : 360 - phase;
}

// Test pictures: smooth (gradients of one level a pixel in all three
// channels) or sharp (saturated blocks of 13 x 7 pixels, so colour edges
// fall on both sides of the chroma samples).
std::vector<unsigned char> picture(bool sharp, int w, int h) {
    static const unsigned char blocks[6][3] = {{230, 20, 20}, {20, 220, 30}, {30, 40, 230}, {240, 240, 30}, {250, 250, 250}, {10, 10, 10}};
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            if (sharp) {
                const unsigned char* c = blocks[(x / 13 + y / 7 * 2) % 6];
                std::copy(c, c + 3, p);
            } else {
                p[0] = static_cast<unsigned char>(40 + wave(x));
                p[1] = static_cast<unsigned char>(220 - wave(y));
                p[2] = static_cast<unsigned char>(60 + wave(x + y) / 2);
            }
        }
    }
    return rgb;
}

// Whether the pixel at x, y lies two pixels or more inside its block of a
// sharp picture (the chroma both paths read there is the block's own).
bool insideBlock(int x, int y, int w, int h) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int u = std::clamp(x + dx, 0, w - 1), v = std::clamp(y + dy, 0, h - 1);
            if ((u / 13 + v / 7 * 2) % 6 != (x / 13 + y / 7 * 2) % 6) return false;
        }
    }
    return true;
}

struct Difference {
    int max = 0;
    double mean = 0;
    int x = 0, y = 0;
};

// The largest and mean difference per channel, over the pixels of a w x h
// picture that count (all of them without a rule).
Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h,
                   bool (*counts)(int, int, int, int) = nullptr) {
    Difference d;
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = static_cast<int>(i / 3 % w), y = static_cast<int>(i / 3 / w);
        if (counts != nullptr && !counts(x, y, w, h)) continue;
        const int off = std::abs(a[i] - b[i]);
        sum += off;
        ++n;
        if (off > d.max) {
            d.max = off;
            d.x = x;
            d.y = y;
        }
    }
    d.mean = n == 0 ? 0 : sum / static_cast<double>(n);
    return d;
}

// Every size, matrix and range: on smooth pictures the fast path is within
// 4 per channel of the accurate one and both within 5 of the picture coded;
// two pixels or more inside sharp blocks, both within 2 of it (the accurate
// path of odd sizes reads chroma from further off: within 10). Along sharp
// colour edges the chroma a 2 x 2 block shares is a mix either way and the
// paths guess it apart (by up to about 150 at a pixel; 9 on average over
// pictures that are 40 % edge). Odd sizes take the accurate path, to the byte.
TEST(MovieConversionTest, FastPathStaysWithinItsBoundOfTheAccurateOne) {
    const int sizes[][2] = {{1280, 720}, {64, 48}, {66, 34}, {65, 49}, {63, 48}, {64, 47}, {3, 3}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const bool even = w % 2 == 0 && h % 2 == 0;
        for (const Matrix* m : {&bt601, &bt709}) {
            for (bool full : {false, true}) {
                for (bool sharp : {false, true}) {
                    const std::vector<unsigned char> source = picture(sharp, w, h);
                    Planes planes(w, h);
                    code(source, *m, full, planes);
                    std::vector<unsigned char> fast(source.size()), accurate(source.size());
                    ofPixelConverter fastConverter, accurateConverter;
                    accurateConverter.setAccurate(true);
                    const int range = full ? 2 : 1;  // FFmpeg's AVCOL_RANGE_JPEG and AVCOL_RANGE_MPEG
                    ASSERT_TRUE(fastConverter.convertPlanes(planes.data, planes.strides, w, h, 0, fast.data(), w, h,
                                                            OF_PIXELS_RGB, m->avColorSpace, range));
                    ASSERT_TRUE(accurateConverter.convertPlanes(planes.data, planes.strides, w, h, 0, accurate.data(), w,
                                                                h, OF_PIXELS_RGB, m->avColorSpace, range));
                    auto rule = sharp ? insideBlock : nullptr;
                    const Difference between = compare(fast, accurate, w, h);
                    const Difference fastError = compare(fast, source, w, h, rule);
                    const Difference accurateError = compare(accurate, source, w, h, rule);
                    const std::string what = std::to_string(w) + " x " + std::to_string(h) + " " + m->name +
                                             (full ? " full" : " limited") + (sharp ? " sharp" : " smooth") +
                                             ": fast/accurate max " + std::to_string(between.max) + " at " +
                                             std::to_string(between.x) + "," + std::to_string(between.y) + " mean " +
                                             std::to_string(between.mean) + ", fast/source max " +
                                             std::to_string(fastError.max) + " at " + std::to_string(fastError.x) + "," +
                                             std::to_string(fastError.y) + ", accurate/source max " +
                                             std::to_string(accurateError.max) + " at " + std::to_string(accurateError.x) +
                                             "," + std::to_string(accurateError.y);
                    if (!even) {
                        EXPECT_EQ(between.max, 0) << what;
                    } else if (!sharp) {
                        EXPECT_LE(between.max, 4) << what;
                    } else {
                        EXPECT_LE(between.mean, 10.0) << what;
                    }
                    const int bound = !sharp ? 5 : even ? 2 : 10;
                    EXPECT_LE(fastError.max, bound) << what;
                    EXPECT_LE(accurateError.max, bound) << what;
                }
            }
        }
    }
}

// A flat colour coded with each matrix and range and tagged so: the player
// shows the colour it was, not what another matrix or range makes of it.
TEST_F(AheadFolder, MoviesShowTheirOwnMatrixAndRange) {
    struct Case {
        const char* matrix;
        const char* range;
    };
    const Case cases[] = {{"bt709", "pc"}, {"bt709", "tv"}, {"bt470bg", "pc"}, {"bt470bg", "tv"}};
    const int expected[3] = {0xC8, 0x3C, 0x64};
    for (const Case& c : cases) {
        const std::string path = file(std::string(c.matrix) + "-" + c.range + ".mp4");
        const std::string matrix = std::string(c.matrix) == "bt470bg" ? "bt601" : c.matrix;
        ASSERT_TRUE(glintTest::runFfmpeg({"-f", "lavfi", "-i", "color=c=0xC83C64:size=64x48:rate=30", "-t", "0.2", "-vf",
                                          "scale=out_color_matrix=" + matrix + ":out_range=" + c.range + ",format=yuv420p",
                                          "-color_range", c.range, "-colorspace", c.matrix, "-color_primaries",
                                          std::string(c.matrix) == "bt709" ? "bt709" : "bt470bg", "-c:v", "libx264",
                                          "-qp", "0", path}))
            << path;
        ofVideoPlayer player;
        player.setUseTexture(false);
        ASSERT_TRUE(player.loadMovie(path));
        const unsigned char* p = player.getPixels() + (24 * 64 + 32) * 3;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p[k], expected[k], 5) << c.matrix << " " << c.range << " channel " << k;
        }
    }
}

// Played at a steady 30 updates a second, a 30 fps movie is handed over by
// the decode-ahead thread frame by frame: the test waits (without a time
// limit that a slow machine could hit) until each frame is queued, so every
// frame is shown, each decoded once and none by the player itself.
TEST_F(AheadFolder, EveryFrameComesFromTheThreadOnceWhenTheLoopKeepsUp) {
    const std::string path = file("ahead.mp4");
    ASSERT_TRUE(glintTest::writeIndexMovie(path, 40, 30.0f));
    std::string reason;
    std::unique_ptr<ofMovieDecoder> movie = ofMovieDecoder::open(path, reason);
    ASSERT_TRUE(movie) << reason;
    movie->startAhead(false, true);
    for (int n = 1; n < 40; ++n) {
        while (!movie->takeAhead(n)) {
            std::this_thread::yield();
            std::lock_guard<std::mutex> guard(movie->lock);
            // The thread stops only past the last frame: frame n is queued by then.
            ASSERT_TRUE(!movie->aheadExhausted || (!movie->ready.empty() && movie->ready.front().index == n))
                << "frame " << n;
            ASSERT_TRUE(movie->ready.empty() || movie->ready.front().index == n) << "frame " << n;
        }
        ASSERT_EQ(movie->shownIndex, n);
        ASSERT_EQ(indexOfPixels(movie->pixels.data(), movie->width, movie->height), n);
        // The texture's copy came with it, the same pixels as BGRA.
        ASSERT_TRUE(movie->bgraCurrent) << "frame " << n;
        for (size_t i = 0; i < movie->pixels.size() / 3; i += 97) {
            const unsigned char* rgb = &movie->pixels[i * 3];
            const unsigned char* bgra = &movie->bgra[i * 4];
            ASSERT_TRUE(bgra[0] == rgb[2] && bgra[1] == rgb[1] && bgra[2] == rgb[0] && bgra[3] == 255)
                << "frame " << n << " pixel " << i;
        }
    }
    movie->holdAhead();
    // Frame 0 was decoded on opening; the thread decoded the other 39, once
    // each, and ends at the movie's end with nothing queued.
    EXPECT_EQ(movie->decodedAhead, 39);
    EXPECT_TRUE(movie->ready.empty());
}

// A looping movie's thread goes on from frame 0 after the last; a player
// on a steady clock shows every frame of two passes in order.
TEST_F(AheadFolder, APlayerOnASteadyClockShowsEveryFrameAcrossTheLoop) {
    const std::string path = file("loop.mp4");
    ASSERT_TRUE(glintTest::writeIndexMovie(path, 20, 30.0f));
    ClockedPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(path));
    const double start = player.now;
    player.play();
    for (int i = 0; i < 45; ++i) {
        player.now = start + (i + 0.5) / 30.0;
        player.update();
        ASSERT_EQ(indexOfPixels(player.getPixels(), 64, 48), i % 20) << "update " << i;
        ASSERT_EQ(player.getCurrentFrame(), i % 20) << "update " << i;
        if (i > 0) {
            ASSERT_TRUE(player.isFrameNew()) << "update " << i;
        }
    }
}

// Closing, reloading, seeking, pausing and destroying a player while its
// thread decodes: every step shows the right frame, nothing is left behind
// (the sanitizer build checks the rest).
TEST_F(AheadFolder, ThreadLifecycleUnderCloseReloadSeekAndDestroy) {
    const std::string a = file("a.mp4"), b = file("b.webm");
    ASSERT_TRUE(glintTest::writeIndexMovie(a, 30, 30.0f));
    ASSERT_TRUE(glintTest::writeIndexMovie(b, 25, 30.0f));
    for (int round = 0; round < 8; ++round) {
        auto player = std::make_unique<ClockedPlayer>();
        player->setUseTexture(false);
        ASSERT_TRUE(player->loadMovie(round % 2 ? b : a));
        const double start = player->now;
        player->play();
        for (int i = 0; i < 4 + round; ++i) {
            player->now = start + (i + 0.5) / 30.0;
            player->update();
        }
        EXPECT_EQ(player->getCurrentFrame(), 3 + round);
        switch (round % 4) {
            case 0:
                // Reloaded while the thread runs: the new movie from its start.
                ASSERT_TRUE(player->loadMovie(round % 2 ? a : b));
                EXPECT_EQ(indexOfPixels(player->getPixels(), 64, 48), 0);
                break;
            case 1:
                // A seek back and on, while playing.
                player->setFrame(1);
                EXPECT_EQ(indexOfPixels(player->getPixels(), 64, 48), 1);
                player->setFrame(20);
                EXPECT_EQ(indexOfPixels(player->getPixels(), 64, 48), 20);
                player->update();
                EXPECT_EQ(player->getCurrentFrame(), 20);
                break;
            case 2:
                // Paused, stepped, resumed.
                player->setPaused(true);
                player->nextFrame();
                EXPECT_EQ(indexOfPixels(player->getPixels(), 64, 48), 3 + round + 1);
                player->setPaused(false);
                player->update();
                break;
            default:
                player->closeMovie();
                EXPECT_FALSE(player->isLoaded());
                EXPECT_EQ(player->getPixels(), nullptr);
                break;
        }
        // Destroyed with the thread possibly mid-frame.
        player.reset();
    }
}

}  // namespace
