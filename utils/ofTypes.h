// The small value types shared by every layer: points, 2D vectors and colours.
#pragma once

// A point of three floats, all 0 by default.
class ofPoint {
public:
    virtual ~ofPoint() = default;
    ofPoint(float x = 0.0f, float y = 0.0f, float z = 0.0f) : x(x), y(y), z(z) {}
    ofPoint(const ofPoint&) = default;
    ofPoint& operator=(const ofPoint&) = default;

    float x;
    float y;
    float z;
};

// A 2D vector (z stays 0) used for positions and velocities.
class ofxVec2f : public ofPoint {
public:
    ofxVec2f(float x = 0.0f, float y = 0.0f) : ofPoint(x, y, 0.0f) {}

    // Turns the vector by angle degrees; with y growing downward a positive
    // angle turns clockwise on screen.
    ofxVec2f& rotate(float angle);
};

// A colour of four floats on the 0-255 scale, opaque white by default.
class ofColor {
public:
    virtual ~ofColor() = default;
    ofColor(float r = 255.0f, float g = 255.0f, float b = 255.0f, float a = 255.0f) : r(r), g(g), b(b), a(a) {}
    ofColor(const ofColor&) = default;
    ofColor& operator=(const ofColor&) = default;

    // The colour of hue, saturation and brightness, each on the 0-255 scale:
    // hue 0 is red, 85 green, 170 blue, and it wraps around (255 is red
    // again); saturation and brightness are clamped to 0-255.
    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);
    // Hue 0-255 (0 for greys), saturation 0-255 (0 for black and greys) and
    // brightness (the largest of r, g and b) of the colour.
    float getHue() const;
    float getSaturation() const;
    float getBrightness() const;

    float r;
    float g;
    float b;
    float a;
};
