// The text benchmark's workload, the same for the framework and the SFML
// peer: 100 strings of 100 glyphs (no spaces, so every character is drawn)
// in DejaVu Sans at 14 pixels, each in a colour of its own, 10,000 glyphs
// a frame over a 1024x768 window. --changing gives every string new text
// every frame, as a counter or a live readout has.
#pragma once

#include <string>

namespace bench {

constexpr const char* textFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int textSize = 14;
constexpr int textStrings = 100;
constexpr int textGlyphs = 100;  // per string

// String i of frame (frame stays 0 unless the text changes every frame).
inline std::string textString(int i, int frame) {
    static const char characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?()-+*/=<>[]{}#%&@";
    const int count = static_cast<int>(sizeof(characters)) - 1;
    std::string text;
    for (int k = 0; k < textGlyphs; ++k) text += characters[(i * 7 + k * 13 + frame) % count];
    return text;
}

// Where string i's baseline starts: four overlapping columns of lines.
inline float textX(int i) { return 4.0f + static_cast<float>(i % 4) * 16.0f; }
inline float textY(int i) { return 14.0f + static_cast<float>(i) * 7.5f; }

// The colour of string i, r, g, b 0-255.
inline void textColour(int i, int& r, int& g, int& b) {
    r = 128 + (i * 37) % 128;
    g = 128 + (i * 59) % 128;
    b = 128 + (i * 83) % 128;
}

}  // namespace bench
