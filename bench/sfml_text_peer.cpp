// sfml-text-peer: text_workload.h's 10,000 glyphs a frame written the usual
// way with SFML's graphics module: one sf::Text per string, drawn into an
// sf::RenderWindow (no depth buffer, alpha blending), unpaced unless --fps
// says otherwise; exits 0 after --frames frames with one BENCH line on stdout.
// Usage: sfml-text-peer [--frames N] [--fps F] [--changing]
#include "bench_common.h"
#include "text_workload.h"

#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    bench::RunClock runClock;
    bench::Options options;
    bool changing = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--changing") == 0) {
            changing = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    options.fps = 0;
    if (!bench::parseOptions(static_cast<int>(rest.size()), rest.data(), options)) return 2;

    sf::RenderWindow window(sf::VideoMode(1024, 768), "sfml-text-peer", sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(options.fps > 0);
    window.setFramerateLimit(static_cast<unsigned int>(options.fps));
    sf::Font font;
    if (!font.loadFromFile(bench::textFontFile)) {
        std::fprintf(stderr, "sfml-text-peer: cannot load %s\n", bench::textFontFile);
        return 1;
    }
    std::vector<sf::Text> texts;
    for (int i = 0; i < bench::textStrings; ++i) {
        sf::Text text(bench::textString(i, 0), font, bench::textSize);
        int r = 0, g = 0, b = 0;
        bench::textColour(i, r, g, b);
        text.setFillColor(sf::Color(static_cast<sf::Uint8>(r), static_cast<sf::Uint8>(g), static_cast<sf::Uint8>(b)));
        // sf::Text puts its first baseline the character size below its
        // position.
        text.setPosition(bench::textX(i), bench::textY(i) - static_cast<float>(bench::textSize));
        texts.push_back(text);
    }

    runClock.start();
    for (int frame = 0; frame < options.frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) return 0;
        }
        if (changing) {
            for (int i = 0; i < bench::textStrings; ++i) texts[i].setString(bench::textString(i, frame));
        }
        window.clear(sf::Color::Black);
        for (const sf::Text& text : texts) window.draw(text);
        window.display();
        if (frame == 0) runClock.firstFramePresented();
    }
    runClock.finish(options.frames, bench::textStrings * bench::textGlyphs);
    return 0;
}
