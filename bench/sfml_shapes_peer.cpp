// sfml-shapes-peer: the shapes workload written the way a user of SFML
// draws shapes one by one: an sf::CircleShape (22 points) for each of the
// 10,000 circles and an sf::RectangleShape for each of the 10,000
// rectangles, made once; every frame each is moved, given its fill colour
// and drawn with its own window.draw; exits 0 after --frames frames with
// one BENCH line on stdout.
#include "bench_common.h"
#include "shapes_model.h"

#include <SFML/Graphics.hpp>

#include <vector>

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::parseOptions(argc, argv, options)) return 2;
    bench::RunClock runClock;
    const bench::ShapesModel model(options.seed);
    sf::ContextSettings settings;
    settings.depthBits = options.depth ? 24 : 0;
    sf::RenderWindow window(sf::VideoMode(bench::ShapesModel::width, bench::ShapesModel::height),
                            "sfml-shapes-peer", sf::Style::Titlebar | sf::Style::Close, settings);
    window.setVerticalSyncEnabled(options.fps > 0);
    if (options.fps > 0) window.setFramerateLimit(static_cast<unsigned>(options.fps));
    std::vector<sf::CircleShape> circles;
    for (const bench::ModelShape& c : model.circles) {
        circles.emplace_back(c.w, bench::ShapesModel::rimPoints);
        circles.back().setOrigin(c.w, c.w);
    }
    std::vector<sf::RectangleShape> rectangles;
    for (const bench::ModelShape& r : model.rectangles) {
        rectangles.emplace_back(sf::Vector2f(r.w, r.h));
        rectangles.back().setOrigin(r.w * 0.5f, r.h * 0.5f);
    }
    runClock.start();
    for (int frame = 0; frame < options.frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) return 0;
        }
        window.clear(sf::Color::Black);
        for (size_t i = 0; i < circles.size(); ++i) {
            const bench::ModelShape& c = model.circles[i];
            circles[i].setPosition(bench::ShapesModel::xAt(c, frame), c.y);
            circles[i].setFillColor(sf::Color(c.r, c.g, c.b, bench::ShapesModel::alpha));
            window.draw(circles[i], sf::BlendAlpha);
        }
        for (size_t i = 0; i < rectangles.size(); ++i) {
            const bench::ModelShape& r = model.rectangles[i];
            rectangles[i].setPosition(bench::ShapesModel::xAt(r, frame), r.y);
            rectangles[i].setFillColor(sf::Color(r.r, r.g, r.b, bench::ShapesModel::alpha));
            window.draw(rectangles[i], sf::BlendAlpha);
        }
        window.display();
        if (frame == 0) runClock.firstFramePresented();
    }
    runClock.finish(options.frames, 2 * bench::ShapesModel::count);
    return 0;
}
