// Images without a window: the FreeImage lifetime (the library's own
// initialise and de-initialise calls are counted on their way through) and
// pixel buffers whose sizes go past int arithmetic.
#include "glint.h"
#include "support/capture.h"

#include <FreeImage.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

int initialiseCalls = 0;
int deInitialiseCalls = 0;
BOOL lastLoadLocalPluginsOnly = TRUE;

}  // namespace

// These stand in front of FreeImage's own entry points (the executable's
// definitions come first), count the call and pass it on.
extern "C" {

void DLL_CALLCONV FreeImage_Initialise(BOOL loadLocalPluginsOnly) {
    ++initialiseCalls;
    lastLoadLocalPluginsOnly = loadLocalPluginsOnly;
    using Entry = void (*)(BOOL);
    static const Entry real = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "FreeImage_Initialise"));
    if (real != nullptr) real(loadLocalPluginsOnly);
}

void DLL_CALLCONV FreeImage_DeInitialise() {
    ++deInitialiseCalls;
    using Entry = void (*)();
    static const Entry real = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "FreeImage_DeInitialise"));
    if (real != nullptr) real();
}

}  // extern "C"

namespace {

TEST(ImageLifetime, FirstImageInitialisesAndCloseDeInitialisesOnce) {
    const int initialised = initialiseCalls;
    const int deInitialised = deInitialiseCalls;

    // Nothing of ours has initialised FreeImage yet.
    ofCloseFreeImage();
    EXPECT_EQ(deInitialiseCalls, deInitialised);

    {
        ofImage first;
        EXPECT_EQ(initialiseCalls, initialised + 1);
        EXPECT_EQ(lastLoadLocalPluginsOnly, FALSE);
        ofImage second;
        EXPECT_EQ(initialiseCalls, initialised + 1);
        first.setUseTexture(false);
        first.allocate(4, 4, IMAGE_TYPE_COLOR);

        ofCloseFreeImage();
        EXPECT_EQ(deInitialiseCalls, deInitialised + 1);
        ofCloseFreeImage();
        EXPECT_EQ(deInitialiseCalls, deInitialised + 1);
    }
    // Destroying images after the close calls on FreeImage for neither.
    EXPECT_EQ(initialiseCalls, initialised + 1);
    EXPECT_EQ(deInitialiseCalls, deInitialised + 1);

    // An image made afterwards brings FreeImage up again, in working order.
    ofImage later;
    EXPECT_EQ(initialiseCalls, initialised + 2);
    const std::string dir = testing::TempDir() + "glint-image-lifetime-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ofSetDataPathRoot(dir + "/");
    later.setUseTexture(false);
    const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
    later.setFromPixels(bytes, 2, 1, IMAGE_TYPE_COLOR);
    later.saveImage("later.png");
    ofImage reread;
    reread.setUseTexture(false);
    EXPECT_TRUE(reread.loadImage("later.png"));
    EXPECT_EQ(reread.getPixels()[5], 6);
    ofSetDataPathRoot("data/");
    std::filesystem::remove_all(dir);

    ofCloseFreeImage();
    EXPECT_EQ(deInitialiseCalls, deInitialised + 2);
}

// A picture of more than INT_MAX bytes is allocated whole: its size is
// worked out without int overflow.
TEST(ImagePixelSizes, BuffersPastIntArithmeticAreAllocatedWhole) {
    ofImage image;
    image.setUseTexture(false);
    image.allocate(46341, 46341, IMAGE_TYPE_GRAYSCALE);
    ASSERT_EQ(image.width, 46341);
    ASSERT_EQ(image.height, 46341);
    unsigned char* pixels = image.getPixels();
    ASSERT_NE(pixels, nullptr);
    const size_t last = static_cast<size_t>(46341) * 46341 - 1;
    ASSERT_GT(last, static_cast<size_t>(INT_MAX));
    pixels[last] = 7;
    EXPECT_EQ(pixels[last], 7);
}

TEST(ImagePixelSizes, AbsurdSizesAreRefusedAndTheImageKept) {
    ofImage image;
    image.setUseTexture(false);
    const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    image.setFromPixels(bytes, 2, 2, IMAGE_TYPE_COLOR);
    unsigned char* before = image.getPixels();

    struct Case {
        int w;
        int h;
        int type;
        const char* message;
    } cases[] = {
        {600000000, 1, IMAGE_TYPE_COLOR_ALPHA, "OF_ERROR: ofImage - can't allocate 600000000 x 1 pixels of 32 bits\n"},
        {-1, 10, IMAGE_TYPE_COLOR, "OF_ERROR: ofImage - can't allocate -1 x 10 pixels of 24 bits\n"},
        {10, -5, IMAGE_TYPE_GRAYSCALE, "OF_ERROR: ofImage - can't allocate 10 x -5 pixels of 8 bits\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glintTest::capturedStdout([&] { image.allocate(c.w, c.h, c.type); }), c.message);
        EXPECT_EQ(glintTest::capturedStdout([&] { image.setFromPixels(bytes, c.w, c.h, c.type); }), c.message);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
        EXPECT_EQ(image.getPixels(), before);
        EXPECT_EQ(image.getPixels()[11], 12);
    }
}

}  // namespace
