// What GL tests draw their scenes with: the plain colours, buffers of RGB
// pixels, blocks drawn with raw GL, a texel-exact draw, and the fixture that
// starts a test on a black window with white as the drawing colour.
#pragma once

#include "glint.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace glintTest {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// w x h RGB bytes of one colour.
std::vector<unsigned char> solidRgb(int w, int h, Rgb colour);

// w x h RGB bytes, the top half one colour and the bottom half another.
std::vector<unsigned char> twoBandsRgb(int w, int h, Rgb top, Rgb bottom);

// w x h pixels of channels bytes (3 for RGB, 4 for RGBA) where every pixel
// differs from its neighbours: green a checkerboard of 240 and 10 (linear
// filtering half a pixel off the grid mixes it evenly), red and blue
// ramps, and alpha, when there is one, between 64 and 255.
std::vector<unsigned char> patternPixels(int w, int h, int channels);

// Draws a w x h block of colour at window pixel (x, y) with raw GL, so
// nothing of the drawing module is involved.
void rawBlock(float x, float y, float w, float h, Rgb colour);

// Draws the texture with nearest filtering and without the edge inset, so
// every texel reads back exactly; the inset is switched on again afterwards.
void drawTexelExact(ofTexture& texture, float x, float y, float w, float h);

// Each test starts on a black window (2D pixel projection) with white as
// the drawing colour.
class BlankWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace glintTest
