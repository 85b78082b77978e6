// The fountain's particle arithmetic without any framework, for the
// reference and peer programs: the same random sequence use (size, then
// direction, one rand() each), the same rotation, culling order and
// rainbow colours, so every program draws the same particles.
#pragma once

#include <cmath>
#include <cstdlib>
#include <list>

namespace bench {

struct ModelParticle {
    float x, y;      // centre, window pixels, y down
    float vx, vy;    // pixels per frame
    float size;      // side of the drawn square
    int r, g, b;     // colour, 0..255
};

class FountainModel {
public:
    FountainModel(float spawnX, float spawnY, int particlesPerFrame)
        : spawnX(spawnX), spawnY(spawnY), particlesPerFrame(particlesPerFrame) {}

    // Culls particles whose centre has left a width x height window, moves
    // the others, then spawns this frame's new particles at the spawn point.
    void update(int width, int height) {
        for (auto it = particles.begin(); it != particles.end();) {
            if (it->x < 0.0f || it->y < 0.0f || it->x > static_cast<float>(width) ||
                it->y > static_cast<float>(height)) {
                it = particles.erase(it);
            } else {
                it->x += it->vx;
                it->y += it->vy;
                ++it;
            }
        }
        for (int i = 0; i < particlesPerFrame; ++i) {
            ModelParticle p{};
            p.size = random(10.0f, 20.0f);
            const float direction = random(-90.0f - 20.0f, -90.0f + 20.0f);
            const float speed = p.size * 0.25f;
            const float t = static_cast<float>(direction * 0.017453292519943295);
            p.vx = speed * std::cos(t) - 0.0f * std::sin(t);
            p.vy = speed * std::sin(t) + 0.0f * std::cos(t);
            p.x = spawnX;
            p.y = spawnY;
            nextColor(p);
            particles.push_back(p);
        }
    }

    std::list<ModelParticle> particles;  // oldest first

private:
    // Uniform in [low, high) from one value of the C runtime's sequence.
    static float random(float low, float high) {
        const float range = high - low;
        const float scaled = range * static_cast<float>(std::rand() & 0x7fff);
        return static_cast<float>(scaled / 32768.0 + low);
    }

    static float channel(float phase) {
        return static_cast<float>(std::sin(static_cast<double>(phase)) * 127.0 + 128.0);
    }

    // The rainbow: three sines a third of a cycle apart, 600 particles a turn.
    void nextColor(ModelParticle& p) {
        const float step = static_cast<float>(12.566370614359172 / 1200);
        const float phase = step * static_cast<float>(colorCounter++);
        p.r = static_cast<int>(channel(phase));
        p.g = static_cast<int>(channel(phase + 2.0943952f));
        p.b = static_cast<int>(channel(phase + 4.1887903f));
    }

    float spawnX, spawnY;
    int particlesPerFrame;
    int colorCounter = 0;
};

}  // namespace bench
