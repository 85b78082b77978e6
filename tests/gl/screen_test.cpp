// The window as a fresh application gets it: size, graphics defaults, the
// background rule and the pixel projection, read back from the framebuffer.
#include "glint.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

namespace {

using glintTest::rawBlock;

TEST(Screen, WindowHasRequestedSizeAndDefaultsMatchDrawingState) {
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOW);
    const float* background = ofGetBackgroundColor();
    // The background is kept as 0-1 floats, so the grey 200 is stored as 200/255, about 0.784,
    // with a full alpha of 1.
    EXPECT_FLOAT_EQ(background[0], 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(background[3], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // One sum covers all four components: opaque white gives 1 + 1 + 1 + 1 = 4, and a darker or
    // translucent colour within 0-1 falls short.
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

TEST(Screen, DefaultBackgroundClearsToGrey) {
    const float* background = ofGetBackgroundColor();
    // The test clears by hand with the stored floats; 200/255 comes back as the byte 200, so two
    // opposite corners are compared with tolerance 0.
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_PIXEL_NEAR(0, 0, 200, 200, 200, 0);
    EXPECT_PIXEL_NEAR(1023, 767, 200, 200, 200, 0);
}

TEST(Screen, BackgroundStoresUnclampedAndClearsAtOnceOnlyWithoutAutoClear) {
    glintTest::clearWindow(0, 0, 255);
    // A red of 300 is past the 0-255 range and has to be kept as 300/255, about 1.18, not cut to
    // 1.
    ofBackground(300, 0, 0);
    EXPECT_NEAR(ofGetBackgroundColor()[0], 300.0f / 255.0f, 1e-6);
    EXPECT_PIXEL_NEAR(5, 5, 0, 0, 255, 0);  // auto-clear on: only stored
    ofSetBackgroundAuto(false);
    // glClear writes to the buffer chosen here, so the back buffer is selected before the
    // background call that clears at once.
    glDrawBuffer(GL_BACK);
    ofBackground(0, 255, 0);
    EXPECT_PIXEL_NEAR(5, 5, 0, 255, 0, 0);
    // Auto-clear is global state; it is put back on so that later tests start from the default.
    ofSetBackgroundAuto(true);
}

TEST(Screen, BackgroundFromAGreyOrAColour) {
    // The last case reads hue on a 0-255 scale: 85 is a third of the circle, which is green, and
    // with full saturation and brightness 200 that gives 0, 200, 0.
    const struct {
        const char* name;
        void (*set)();
        float r, g, b, a;  // expected on the 0-255 scale
    } cases[] = {
        {"grey", [] { ofBackground(128); }, 128, 128, 128, 255},
        {"colour", [] { ofBackground(ofColor(10, 20, 30)); }, 10, 20, 30, 255},
        {"colour with alpha", [] { ofBackground(ofColor(40, 50, 60, 0)); }, 40, 50, 60, 0},
        {"colour from hue", [] { ofBackground(ofColor::fromHsb(85, 255, 200)); }, 0, 200, 0, 255},
    };
    ofSetBackgroundAuto(false);
    glDrawBuffer(GL_BACK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Magenta is not the expected colour of any case, so a matching pixel shows that the call
        // itself cleared the window.
        glintTest::clearWindow(255, 0, 255);
        c.set();
        const float* background = ofGetBackgroundColor();
        const float expected[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(background[i], expected[i] / 255.0f, 1e-6) << "component " << i;
        // Only red, green and blue are read back. The case with alpha 0 still shows 40, 50, 60,
        // because a clear writes its colour without blending.
        EXPECT_PIXEL_NEAR(5, 5, static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), 1);
    }
    ofSetBackgroundAuto(true);
}

TEST(Screen, ProjectionPutsOriginTopLeftWithOneUnitPerPixel) {
    glintTest::clearWindow(0, 0, 0);
    rawBlock(0, 0, 1, 1, glintTest::kRed);
    rawBlock(1023, 767, 1, 1, glintTest::kGreen);
    // The block covers columns 100 to 109 and rows 200 to 219, so 110, 220 and 99 below are the
    // first pixels outside it.
    rawBlock(100, 200, 10, 20, glintTest::kBlue);
    EXPECT_PIXEL_NEAR(0, 0, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(1, 0, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(0, 1, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(1023, 767, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(100, 200, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(109, 219, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(110, 219, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(109, 220, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(99, 200, 0, 0, 0, 0);
}

}  // namespace
