// Textures allocated before the window exists: one clear line each, left
// unallocated, and every texture allocated once the window is open gets
// the storage the driver offers.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextureBeforeWindow, SaysSoOnceAndSpoilsNoLaterTexture) {
    glintTest::ChildProcess child({glintTest::testAppPath("texture_before_window")});
    ASSERT_TRUE(child.start());
    const glintTest::ChildResult result = child.wait(60000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    const std::string noContext =
        "OF_ERROR: ofTexture - there is no GL context yet: allocate textures once the window is open. not "
        "allocating...\n";
    const std::string out = child.stdoutText();
    const std::string driver = out.find("driver rectangle=1") != std::string::npos ? "1" : "0";
    const std::string laterStorage = driver == "1" ? "100x60" : "128x64";
    EXPECT_EQ(out, noContext + "early allocated=0 rectangle=0 storage=0x0\n" + noContext +
                       "early image width=4\n"
                       "driver rectangle=" + driver + "\n"
                       "later allocated=1 rectangle=" + driver + " storage=" + laterStorage + "\n"
                       "early again allocated=1 rectangle=" + driver + " storage=" + laterStorage + "\n");
    EXPECT_EQ(child.stderrText(), "");
}

}  // namespace
