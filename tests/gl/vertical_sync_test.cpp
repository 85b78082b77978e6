// Vertical sync goes through whichever GLX swap-control extension the
// display offers this context, and is silently skipped when none is.
#include "glint.h"
#include "platform/ofPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

// Xlib's macros (None, Bool...) clash with gtest's names; include it last.
#include <GL/glx.h>

namespace {

// Whether the display's GLX extension list names extension.
bool offers(Display* display, const std::string& extension) {
    std::istringstream list(glXQueryExtensionsString(display, DefaultScreen(display)));
    for (std::string name; list >> name;) {
        if (name == extension) return true;
    }
    return false;
}

TEST(VerticalSync, UsesASwapControlExtensionOnlyWhereOneIsOfferedAndSaysNothing) {
    Display* display = glXGetCurrentDisplay();
    ASSERT_NE(display, nullptr);
    const bool ext = offers(display, "GLX_EXT_swap_control");
    const bool mesa = offers(display, "GLX_MESA_swap_control");
    const bool sgi = offers(display, "GLX_SGI_swap_control");
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ofPlatformSetSwapInterval(1), ext || mesa || sgi);
    // The SGI extension cannot switch synchronisation off.
    EXPECT_EQ(ofPlatformSetSwapInterval(0), ext || mesa);
    ofSetVerticalSync(true);
    ofSetVerticalSync(false);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
