// The emitter: culling, moving and spawning particles, and the rainbow
// colour cycle.
#include "ParticleEmitter.h"

#include "graphics/ofGraphics.h"
#include "utils/ofMath.h"

#include <cmath>

namespace {

// Offsets of green and blue from red on the colour wheel: 2*pi/3 and 4*pi/3.
constexpr float greenOffset = 2.0943952f;
constexpr float blueOffset = 4.1887903f;

// One channel of the cycle, 1..255, from a phase held as a float.
float channel(float phase) { return static_cast<float>(std::sin(static_cast<double>(phase)) * 127.0 + 128.0); }

}  // namespace

ParticleEmitter::ParticleEmitter(ofBaseDraws* texture, const ofxVec2f& position, int particlesPerFrame,
                                 float minSize, float maxSize, float angle, float spread)
    : particlesPerFrame(particlesPerFrame),
      minSize(minSize),
      maxSize(maxSize),
      position(position),
      angle(angle),
      spread(spread),
      texture(texture) {}

void ParticleEmitter::update() {
    // Tested before moving: a particle that leaves the window this frame is
    // still drawn once, its centre outside, and goes at the next update.
    for (auto it = particles.begin(); it != particles.end();) {
        if (it->isOffscreen()) {
            it = particles.erase(it);
        } else {
            it->update();
            ++it;
        }
    }
    for (int i = 0; i < particlesPerFrame; ++i) {
        // Size first, then direction: the order fixes which random value each gets.
        const float size = ofRandom(minSize, maxSize);
        ofxVec2f velocity(size * 0.25f, 0.0f);
        const float direction = ofRandom(angle - spread, angle + spread);
        velocity.rotate(direction);
        Particle particle(position, velocity, size, texture);
        particle.setColor(getNextColor());
        particles.push_back(particle);
    }
}

void ParticleEmitter::draw() {
    // Each particle switches additive blending on, sets its colour, draws
    // the sprite and switches blending off again (Particle::draw). Nothing
    // is drawn between two particles, so blending is switched once around
    // them all and each run of particles sharing a sprite goes to it in one
    // drawQuads call, one GL draw: the same colours, order and state
    // afterwards, without the per-particle state changes and draw calls
    // that cost the GL driver most of the frame. A particle's edge may land
    // a pixel apart from where its own draw would put it.
    if (particles.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    auto run = particles.begin();
    while (run != particles.end()) {
        ofBaseDraws* sprite = run->texture;
        quads.clear();
        for (; run != particles.end() && run->texture == sprite; ++run) {
            const Particle& p = *run;
            quads.push_back({p.pos.x - p.size * 0.5f, p.pos.y - p.size * 0.5f, p.size, p.size, p.r, p.g, p.b, p.a});
        }
        sprite->drawQuads(quads.data(), static_cast<int>(quads.size()));
    }
    glDisable(GL_BLEND);
}

int ParticleEmitter::getNumParticles() { return static_cast<int>(particles.size()); }

ofColor ParticleEmitter::getNextColor() {
    ofColor color;
    const float step = static_cast<float>(12.566370614359172 / colorPeriod);
    const float phase = step * static_cast<float>(colorCounter);
    color.r = channel(phase);
    color.g = channel(phase + greenOffset);
    color.b = channel(phase + blueOffset);
    colorCounter++;
    return color;
}
