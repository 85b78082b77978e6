// sfml-peer: the shapes workload written the way a user of SFML writes it:
// every frame all 10,000 circles (22 triangles around the centre) and
// 10,000 rectangles (two triangles) appended to one sf::VertexArray of
// triangles and drawn with alpha blending in one draw; exits 0 after
// --frames frames with one BENCH line on stdout.
#include "bench_common.h"
#include "shapes_model.h"

#include <SFML/Graphics.hpp>

namespace {

// One triangle in one colour.
void triangle(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Color colour) {
    vertices.append(sf::Vertex(a, colour));
    vertices.append(sf::Vertex(b, colour));
    vertices.append(sf::Vertex(c, colour));
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::parseOptions(argc, argv, options)) return 2;
    bench::RunClock runClock;
    const bench::ShapesModel model(options.seed);
    sf::ContextSettings settings;
    settings.depthBits = options.depth ? 24 : 0;
    sf::RenderWindow window(sf::VideoMode(bench::ShapesModel::width, bench::ShapesModel::height), "sfml-peer",
                            sf::Style::Titlebar | sf::Style::Close, settings);
    window.setVerticalSyncEnabled(options.fps > 0);
    if (options.fps > 0) window.setFramerateLimit(static_cast<unsigned>(options.fps));
    sf::VertexArray vertices(sf::Triangles);
    runClock.start();
    for (int frame = 0; frame < options.frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) return 0;
        }
        window.clear(sf::Color::Black);
        vertices.clear();
        for (const bench::ModelShape& c : model.circles) {
            const sf::Color colour(c.r, c.g, c.b, bench::ShapesModel::alpha);
            const float x = bench::ShapesModel::xAt(c, frame);
            const sf::Vector2f centre(x, c.y);
            for (int k = 0; k < bench::ShapesModel::rimPoints; ++k) {
                const int next = (k + 1) % bench::ShapesModel::rimPoints;
                triangle(vertices, centre, sf::Vector2f(x + c.w * model.rimCos[k], c.y + c.w * model.rimSin[k]),
                         sf::Vector2f(x + c.w * model.rimCos[next], c.y + c.w * model.rimSin[next]), colour);
            }
        }
        for (const bench::ModelShape& r : model.rectangles) {
            const sf::Color colour(r.r, r.g, r.b, bench::ShapesModel::alpha);
            const float x = bench::ShapesModel::xAt(r, frame) - r.w * 0.5f;
            const float y = r.y - r.h * 0.5f;
            const sf::Vector2f a(x, y), b(x + r.w, y), c(x + r.w, y + r.h), d(x, y + r.h);
            triangle(vertices, a, b, c, colour);
            triangle(vertices, a, c, d, colour);
        }
        window.draw(vertices, sf::BlendAlpha);
        window.display();
        if (frame == 0) runClock.firstFramePresented();
    }
    runClock.finish(options.frames, 2 * bench::ShapesModel::count);
    return 0;
}
