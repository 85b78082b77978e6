// A particle: moving, testing against the window edges, colouring and
// drawing with additive blending.
#include "Particle.h"

#include "frame/ofAppRunner.h"
#include "graphics/ofGraphics.h"
#include "utils/ofConstants.h"

Particle::Particle(const ofxVec2f& position, const ofxVec2f& velocity, float size, ofBaseDraws* texture)
    : pos(position), vel(velocity), size(size), texture(texture) {}

void Particle::update() {
    pos.x += vel.x;
    pos.y += vel.y;
}

void Particle::draw() {
    // Made on GL directly: overlapping particles add up to white, and the
    // drawing state's blending flag is left as it was.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    ofSetColor(r, g, b, a);
    texture->draw(pos.x - size * 0.5f, pos.y - size * 0.5f, size, size);
    glDisable(GL_BLEND);
}

bool Particle::isOffscreen() {
    return pos.x < 0.0f || pos.y < 0.0f || pos.x > static_cast<float>(ofGetWidth()) ||
           pos.y > static_cast<float>(ofGetHeight());
}

void Particle::setColor(const ofColor& color) {
    r = static_cast<int>(color.r);
    g = static_cast<int>(color.g);
    b = static_cast<int>(color.b);
}
