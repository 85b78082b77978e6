// The emitter hands its particles to the sprite in runs, one GL draw each,
// with each particle's position folded into its vertices; each frame must
// come out as drawing every particle on its own (Particle::draw: additive
// blending on, its colour, the sprite, blending off) within a stated bound,
// and leave the same GL and drawing state behind.
#include "ParticleEmitter.h"
#include "glint.h"
#include "support/glow.h"
#include "support/pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

struct Observed {
    std::vector<unsigned char> pixels;
    int width = 0;
    GLfloat color[4];
    GLboolean blend, texture, colorArray, texCoordArray, vertexArray;
    GLint blendSrc, blendDst;
    ofColor style;
};

Observed observe(GLenum target) {
    Observed o;
    int h = 0;
    o.pixels = glintTest::readWindow(o.width, h);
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

// The bound on the pixels: folding a particle's position into its vertices
// rounds differently from the per-particle translation, so an edge may land
// on the neighbouring pixel row or column, and inside a particle a texture
// coordinate may round to the neighbouring filter weight along either axis
// of the sprite. No more than this share of the window may differ in any
// frame (the fountain's frames differ in at most about 0.03 %), and off the
// particles' outermost rows and columns by no more than two levels of a
// channel per particle covering the pixel.
constexpr double maxDifferingShare = 0.0005;

// The particles' rectangles as Particle::draw places them.
std::vector<glintTest::QuadRect> particleRects(const ParticleEmitter& emitter) {
    std::vector<glintTest::QuadRect> rects;
    for (const Particle& p : emitter.particles) {
        rects.push_back({p.pos.x - p.size * 0.5f, p.pos.y - p.size * 0.5f, p.size, p.size});
    }
    return rects;
}

void expectSame(const Observed& a, const Observed& b, const std::vector<glintTest::QuadRect>& rects, int frame,
                glintTest::EdgeDifferences& worst) {
    const glintTest::EdgeDifferences d = glintTest::compareOnEdges(a.pixels, b.pixels, b.width, rects);
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    EXPECT_TRUE(d.within(maxDifferingShare)) << "frame " << frame << ": " << d.describe();
    if (d.pixels > worst.pixels) worst = d;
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
    bool twoSprites;   // the emitter's sprite changes every 40 frames
    int compareEvery;  // frames between two comparisons
};

class EmitterBatch : public ::testing::TestWithParam<EmitterCase> {};

TEST_P(EmitterBatch, EveryFrameMatchesDrawingEachParticle) {
    const EmitterCase& c = GetParam();
    ofTexture first;
    ofTexture second;
    glintTest::loadGlow(first, 200);
    glintTest::loadGlow(second, 40);
    const GLenum target = first.getTextureData().target;
    ofSeedRandom(99);
    ParticleEmitter emitter(&first, ofxVec2f(512.0f, 758.0f), c.particlesPerFrame, 10.0f, 20.0f, -90.0f, 20.0f);
    int compared = 0;
    glintTest::EdgeDifferences worst;
    for (int frame = 1; frame <= c.frames; ++frame) {
        if (c.twoSprites) emitter.texture = (frame / 40) % 2 ? &second : &first;
        emitter.update();
        if (frame % c.compareEvery != 0 && frame != c.frames) continue;

        glintTest::clearWindow(0, 0, 0);
        for (Particle& particle : emitter.particles) particle.draw();
        const Observed oneByOne = observe(target);

        ofSetColor(7, 7, 7, 7);
        glintTest::clearWindow(0, 0, 0);
        emitter.draw();
        const Observed batched = observe(target);

        expectSame(oneByOne, batched, particleRects(emitter), frame, worst);
        ++compared;
    }
    std::printf("%s: %d frames compared; the most differing: %s\n", c.name, compared, worst.describe().c_str());
    EXPECT_GT(compared, 2);
    EXPECT_GT(emitter.getNumParticles(), c.particlesPerFrame * 60);
}

const EmitterCase cases[] = {
    {"fountain", 3, 300, false, 1},
    {"stress", 30, 180, false, 20},
    {"spriteChangesMidway", 3, 250, true, 25},
};

INSTANTIATE_TEST_SUITE_P(Loads, EmitterBatch, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EmitterCase>& info) { return std::string(info.param.name); });

TEST(EmitterBatchEdges, AnEmptyEmitterDrawsNothingAndTouchesNoState) {
    ofTexture sprite;
    glintTest::loadGlow(sprite, 100);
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
