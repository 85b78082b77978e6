// Drawing a particle: the square it asks its texture for, the additive
// blend around that call, and the colours added up in the window.
#include "Particle.h"
#include "glint.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

namespace {

// Records the rectangle and the GL state at the moment the particle draws it.
class RecordingDraws : public ofBaseDraws {
public:
    void draw(float x, float y) override { draw(x, y, 0.0f, 0.0f); }
    void draw(float x, float y, float w, float h) override {
        calls++;
        rect[0] = x;
        rect[1] = y;
        rect[2] = w;
        rect[3] = h;
        blendOn = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetFloatv(GL_CURRENT_COLOR, colour);
    }
    float getHeight() override { return 0.0f; }
    float getWidth() override { return 0.0f; }

    int calls = 0;
    float rect[4] = {0, 0, 0, 0};
    GLboolean blendOn = GL_FALSE;
    GLint source = 0;
    GLint destination = 0;
    float colour[4] = {0, 0, 0, 0};
};

TEST(ParticleDraw, DrawsTheSpriteCentredWithAdditiveBlendingThenSwitchesBlendingOff) {
    RecordingDraws sprite;
    Particle particle(ofxVec2f(100.0f, 200.0f), ofxVec2f(3.0f, 4.0f), 15.0f, &sprite);
    particle.setColor(ofColor(51.0f, 102.0f, 204.0f));
    ofEnableAlphaBlending();
    particle.draw();

    ASSERT_EQ(sprite.calls, 1);
    EXPECT_EQ(sprite.rect[0], 92.5f);
    EXPECT_EQ(sprite.rect[1], 192.5f);
    EXPECT_EQ(sprite.rect[2], 15.0f);
    EXPECT_EQ(sprite.rect[3], 15.0f);
    EXPECT_TRUE(sprite.blendOn);
    EXPECT_EQ(sprite.source, GL_ONE);
    EXPECT_EQ(sprite.destination, GL_ONE);
    EXPECT_FLOAT_EQ(sprite.colour[0], 0.2f);
    EXPECT_FLOAT_EQ(sprite.colour[1], 0.4f);
    EXPECT_FLOAT_EQ(sprite.colour[2], 0.8f);
    EXPECT_FLOAT_EQ(sprite.colour[3], 1.0f);

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Made on GL directly: the drawing state still says blending is on.
    EXPECT_TRUE(ofGetStyle().blending);
    ofDisableAlphaBlending();
}

TEST(ParticleDraw, OverlappingParticlesAddTheirColoursToTheWindow) {
    ofTexture empty;  // no picture: each particle is a plain square in its colour
    Particle first(ofxVec2f(108.0f, 208.0f), ofxVec2f(), 16.0f, &empty);
    first.setColor(ofColor(100.0f, 0.0f, 30.0f));
    Particle second(ofxVec2f(116.0f, 208.0f), ofxVec2f(), 16.0f, &empty);
    second.setColor(ofColor(50.0f, 60.0f, 0.0f));

    glintTest::clearWindow(10, 10, 10);
    first.draw();
    second.draw();
    EXPECT_PIXEL_NEAR(101, 201, 110, 10, 40, 1);   // first only
    EXPECT_PIXEL_NEAR(113, 214, 160, 70, 40, 1);   // both
    EXPECT_PIXEL_NEAR(122, 208, 60, 70, 10, 1);    // second only
    EXPECT_PIXEL_NEAR(98, 208, 10, 10, 10, 0);     // left of the first square
    EXPECT_PIXEL_NEAR(108, 198, 10, 10, 10, 0);    // above it
    EXPECT_PIXEL_NEAR(125, 217, 10, 10, 10, 0);    // below the second
}

}  // namespace
