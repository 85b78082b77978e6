// Image loading from files that are not what they should be: special files
// are refused without being opened, and a header that announces an enormous
// picture is refused before anything is decoded. The texture is off, so no
// window is needed.
#include "glint.h"
#include "support/child_process.h"
#include "support/image_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    void TearDown() override { glintTest::removeTree(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // Loads an absolute path (the data folder leaves it alone) into a fresh image.
    bool load(const std::string& name) {
        image.setUseTexture(false);
        return image.loadImage(path(name));
    }

    std::string dir = glintTest::makeTempDir();
    ofImage image;
};

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(ImageFiles, AFifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo(path("circle.png").c_str(), 0600), 0);
    // Should the loader open the FIFO and block, this writer releases it
    // after a while, so the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable loaded;
    bool done = false;
    bool released = false;
    std::thread writer([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (loaded.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
        // Each open of the reading side waits for a writer: release them all.
        released = true;
        while (!loaded.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            const int fd = open(path("circle.png").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
    });
    const bool result = load("circle.png");
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    loaded.notify_one();
    writer.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(released) << "the load waited on the FIFO";
    EXPECT_EQ(image.width, 0);
}

TEST_F(ImageFiles, DirectoriesDevicesAndDanglingLinksAreRefused) {
    std::filesystem::create_directory(path("directory.png"));
    std::filesystem::create_symlink("/dev/zero", path("zero.png"));
    std::filesystem::create_symlink("missing.png", path("dangling.png"));
    for (const char* name : {"directory.png", "zero.png", "dangling.png"}) {
        EXPECT_FALSE(load(name)) << name;
        EXPECT_EQ(image.width, 0) << name;
    }
}

TEST_F(ImageFiles, ALinkToAPictureIsFollowed) {
    FIBITMAP* bitmap = glintTest::gradientBitmap(3, 2, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path("real.png").c_str(), 0));
    FreeImage_Unload(bitmap);
    std::filesystem::create_symlink("real.png", path("link.png"));
    ASSERT_TRUE(load("link.png"));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
}

TEST_F(ImageFiles, HeadersAnnouncingGigabytesAreRefusedBeforeDecoding) {
    // 30000 x 30000 RGBA is 3.6 GB: decoding would first clear that much.
    write("claims-gigabytes.png", glintTest::pngClaiming(30000, 30000));
    write("claims-100000.png", glintTest::pngClaiming(100000, 100000));
    // One pixel past the limit, in each direction.
    write("wide.png", glintTest::pngClaiming(16385, 16384));
    write("tall.png", glintTest::pngClaiming(16384, 16385));
    const long before = peakResidentKiB();
    ASSERT_GT(before, 0);
    for (const char* name : {"claims-gigabytes.png", "claims-100000.png", "wide.png", "tall.png"}) {
        EXPECT_FALSE(load(name)) << name;
    }
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024) << "the peak memory grew";
}

}  // namespace
