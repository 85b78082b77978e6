// The fountain's emitter: owns the live particles and, every frame, drops
// those that have left the window, moves the rest and sprays new ones in a
// cone, each in the next colour of a rainbow cycle.
#pragma once

#include "Particle.h"

#include <list>
#include <vector>

class ParticleEmitter {
public:
    // Stores the arguments; texture is not owned and must outlive the
    // emitter. Angles are in degrees, -90 pointing straight up.
    ParticleEmitter(ofBaseDraws* texture, const ofxVec2f& position, int particlesPerFrame, float minSize,
                    float maxSize, float angle, float spread);

    // Removes the particles whose centre is off screen, moves the others,
    // then appends particlesPerFrame new ones at position (none if it is 0 or less).
    void update();
    // Draws every particle, oldest first.
    void draw();
    int getNumParticles();
    // The next colour of the rainbow cycle (alpha 255); advances colorCounter.
    ofColor getNextColor();

    std::list<Particle> particles;  // live particles, oldest first
    int particlesPerFrame;          // spawned by each update
    float minSize;                  // bounds of the random size; speed is a quarter of it
    float maxSize;
    ofxVec2f position;              // spawn point in window pixels
    float angle;                    // central direction in degrees
    float spread;                   // half-width of the cone in degrees
    ofBaseDraws* texture;           // handed to every new particle; not owned
    int colorCounter = 0;           // colours handed out so far
    int colorPeriod = 1200;         // the phase grows by 4*pi / colorPeriod per colour

private:
    std::vector<ofDrawQuad> quads;  // draw's batch, kept to spare an allocation per frame
};
