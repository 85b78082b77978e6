// A rectangle of drawing coordinates: its top-left corner and its size, as
// the boxes text measures and drawn things report.
#pragma once

#include "utils/ofTypes.h"

// A plain value: x and y of the top-left corner (y grows downward, as in
// drawing coordinates) and the width and height, all 0 by default.
class ofRectangle {
public:
    ofRectangle(float x = 0.0f, float y = 0.0f, float width = 0.0f, float height = 0.0f)
        : x(x), y(y), width(width), height(height) {}

    void set(float px, float py, float w, float h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }
    float getLeft() const { return x; }
    float getTop() const { return y; }
    float getRight() const { return x + width; }
    float getBottom() const { return y + height; }
    ofPoint getCenter() const { return ofPoint(x + width / 2.0f, y + height / 2.0f); }
    // Whether (px, py) lies within the rectangle, its edges included.
    bool inside(float px, float py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
    bool operator==(const ofRectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const ofRectangle& r) const { return !(*this == r); }

    float x;
    float y;
    float width;
    float height;
};
