// Colours from hue, saturation and brightness, and those three read back
// from a colour, all on the 0-255 scale.
#include "glint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ColorTest, FromHsbGivesTheColourOfTheWheel) {
    const struct {
        float h, s, v;
        float r, g, b;
    } cases[] = {
        {0, 255, 255, 255, 0, 0},         // red
        {42.5f, 255, 255, 255, 255, 0},   // yellow, a sixth of a turn
        {85, 255, 255, 0, 255, 0},        // green
        {127.5f, 255, 255, 0, 255, 255},  // cyan
        {170, 255, 255, 0, 0, 255},       // blue
        {212.5f, 255, 255, 255, 0, 255},  // magenta
        {21.25f, 255, 255, 255, 127.5f, 0},
        {255, 255, 255, 255, 0, 0},       // a whole turn is red again
        {-85, 255, 255, 0, 0, 255},       // and a negative hue counts back from it
        {637.5f, 255, 255, 0, 255, 255},  // two and a half turns: cyan
        {0, 127.5f, 255, 255, 127.5f, 127.5f},
        {100, 0, 200, 200, 200, 200},     // no saturation: a grey of the brightness
        {100, 200, 0, 0, 0, 0},           // no brightness: black
        {0, 510, 300, 255, 0, 0},         // saturation and brightness are clamped
        {NAN, 255, 255, 255, 0, 0},       // a hue that is not a number is read as red
    };
    for (const auto& c : cases) {
        const ofColor color = ofColor::fromHsb(c.h, c.s, c.v);
        const float expected[] = {c.r, c.g, c.b};
        const float got[] = {color.r, color.g, color.b};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], expected[i], 0.01f) << "hsb (" << c.h << ", " << c.s << ", " << c.v << ") component " << i;
        }
        EXPECT_EQ(color.a, 255.0f);
    }
    EXPECT_EQ(ofColor::fromHsb(30, 40, 50, 77).a, 77.0f);
}

TEST(ColorTest, HueSaturationAndBrightnessOfAColour) {
    const struct {
        ofColor color;
        float h, s, v;
    } cases[] = {
        {ofColor(255, 0, 0), 0, 255, 255},
        {ofColor(255, 128, 0), 128.0f / 255.0f / 6.0f * 255.0f, 255, 255},
        {ofColor(0, 100, 0), 85, 255, 100},
        {ofColor(50, 50, 100), 170, 127.5f, 100},
        {ofColor(255, 0, 128), 255 - 128.0f / 255.0f / 6.0f * 255.0f, 255, 255},
        {ofColor(90, 90, 90), 0, 0, 90},
        {ofColor(0, 0, 0), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rgb (" << c.color.r << ", " << c.color.g << ", " << c.color.b << ")");
        EXPECT_NEAR(c.color.getHue(), c.h, 0.01f);
        EXPECT_NEAR(c.color.getSaturation(), c.s, 0.01f);
        EXPECT_NEAR(c.color.getBrightness(), c.v, 0.01f);
    }
}

TEST(ColorTest, HsbRoundTripsAroundTheWheel) {
    for (float h = 0; h < 255; h += 5.5f) {
        for (float s : {30.0f, 255.0f}) {
            const ofColor color = ofColor::fromHsb(h, s, 200);
            EXPECT_NEAR(color.getHue(), h, 0.01f) << "hue " << h << " saturation " << s;
            EXPECT_NEAR(color.getSaturation(), s, 0.01f) << "hue " << h << " saturation " << s;
            EXPECT_NEAR(color.getBrightness(), 200.0f, 0.01f) << "hue " << h << " saturation " << s;
        }
    }
}

}  // namespace
