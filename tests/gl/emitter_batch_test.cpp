// The emitter hands its particles to the sprite in runs; each frame must
// come out exactly as drawing every particle on its own (Particle::draw:
// additive blending on, its colour, the sprite, blending off), and leave
// the same GL and drawing state behind.
#include "ParticleEmitter.h"
#include "glint.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A soft glow tinted differently per texture, alpha following red.
void loadGlow(ofTexture& texture, int tint) {
    const int size = 64;
    std::vector<unsigned char> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - 32.0) / 32.0;
            const double dy = (y + 0.5 - 32.0) / 32.0;
            const double t = std::max(0.0, 1.0 - (dx * dx + dy * dy));
            unsigned char* p = &rgba[(y * size + x) * 4];
            p[0] = static_cast<unsigned char>(255 * t * t);
            p[1] = static_cast<unsigned char>(tint * t);
            p[2] = static_cast<unsigned char>(255 * t);
            p[3] = p[0];
        }
    }
    texture.allocate(size, size, GL_RGBA);
    texture.loadData(rgba.data(), size, size, GL_RGBA);
}

struct Observed {
    std::vector<unsigned char> pixels;
    GLfloat color[4];
    GLboolean blend, texture, colorArray, texCoordArray, vertexArray;
    GLint blendSrc, blendDst;
    ofColor style;
};

Observed observe(GLenum target) {
    Observed o;
    int w = 0;
    int h = 0;
    o.pixels = glintTest::readWindow(w, h);
    glGetFloatv(GL_CURRENT_COLOR, o.color);
    o.blend = glIsEnabled(GL_BLEND);
    o.texture = glIsEnabled(target);
    o.colorArray = glIsEnabled(GL_COLOR_ARRAY);
    o.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    o.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    glGetIntegerv(GL_BLEND_SRC, &o.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &o.blendDst);
    o.style = ofGetStyle().color;
    return o;
}

void expectSame(const Observed& a, const Observed& b, int frame) {
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(0u, differing) << "frame " << frame;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.color[i], b.color[i]) << "frame " << frame;
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_FALSE(b.blend);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.colorArray, b.colorArray);
    EXPECT_EQ(a.texCoordArray, b.texCoordArray);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    EXPECT_TRUE(b.vertexArray);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    EXPECT_EQ(a.style.r, b.style.r);
    EXPECT_EQ(a.style.g, b.style.g);
    EXPECT_EQ(a.style.b, b.style.b);
    EXPECT_EQ(a.style.a, b.style.a);
}

struct EmitterCase {
    const char* name;
    int particlesPerFrame;
    int frames;
    bool twoSprites;  // the emitter's sprite changes every 40 frames
};

class EmitterBatch : public ::testing::TestWithParam<EmitterCase> {};

TEST_P(EmitterBatch, EveryFrameMatchesDrawingEachParticle) {
    const EmitterCase& c = GetParam();
    ofTexture first;
    ofTexture second;
    loadGlow(first, 200);
    loadGlow(second, 40);
    const GLenum target = first.getTextureData().target;
    ofSeedRandom(99);
    ParticleEmitter emitter(&first, ofxVec2f(512.0f, 758.0f), c.particlesPerFrame, 10.0f, 20.0f, -90.0f, 20.0f);
    int compared = 0;
    for (int frame = 1; frame <= c.frames; ++frame) {
        if (c.twoSprites) emitter.texture = (frame / 40) % 2 ? &second : &first;
        emitter.update();
        if (frame % 60 != 0 && frame != c.frames) continue;

        glintTest::clearWindow(0, 0, 0);
        for (Particle& particle : emitter.particles) particle.draw();
        const Observed oneByOne = observe(target);

        ofSetColor(7, 7, 7, 7);
        glintTest::clearWindow(0, 0, 0);
        emitter.draw();
        const Observed batched = observe(target);

        expectSame(oneByOne, batched, frame);
        ++compared;
    }
    EXPECT_GT(compared, 2);
    EXPECT_GT(emitter.getNumParticles(), c.particlesPerFrame * 60);
}

const EmitterCase cases[] = {
    {"fountain", 3, 300, false},
    {"stress", 30, 180, false},
    {"spriteChangesMidway", 3, 250, true},
};

INSTANTIATE_TEST_SUITE_P(Loads, EmitterBatch, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EmitterCase>& info) { return std::string(info.param.name); });

TEST(EmitterBatchEdges, AnEmptyEmitterDrawsNothingAndTouchesNoState) {
    ofTexture sprite;
    loadGlow(sprite, 100);
    ParticleEmitter emitter(&sprite, ofxVec2f(512.0f, 758.0f), 0, 10.0f, 20.0f, -90.0f, 20.0f);
    glintTest::clearWindow(0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    emitter.update();
    emitter.draw();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(GL_SRC_ALPHA, src);
    glDisable(GL_BLEND);
    EXPECT_PIXEL_NEAR(512, 700, 0, 0, 0, 0);
}

}  // namespace
