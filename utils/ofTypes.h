// The small value types shared by every layer: points and vectors in two,
// three and four dimensions with their arithmetic, and colours.
#pragma once

// A point of three floats, all 0 by default; it is also the 3D vector
// (ofVec3f) with the usual vector arithmetic.
class ofPoint {
public:
    virtual ~ofPoint() = default;
    ofPoint(float x = 0.0f, float y = 0.0f, float z = 0.0f) : x(x), y(y), z(z) {}
    ofPoint(const ofPoint&) = default;
    ofPoint& operator=(const ofPoint&) = default;

    // Component by component with another vector, or every component with a scalar.
    ofPoint& operator+=(const ofPoint& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofPoint& operator-=(const ofPoint& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofPoint& operator*=(const ofPoint& v) { x *= v.x; y *= v.y; z *= v.z; return *this; }
    ofPoint& operator/=(const ofPoint& v) { x /= v.x; y /= v.y; z /= v.z; return *this; }
    ofPoint& operator+=(float s) { x += s; y += s; z += s; return *this; }
    ofPoint& operator-=(float s) { x -= s; y -= s; z -= s; return *this; }
    ofPoint& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    ofPoint& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    ofPoint operator-() const { return ofPoint(-x, -y, -z); }
    bool operator==(const ofPoint& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofPoint& v) const { return !(*this == v); }

    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const ofPoint& p) const;
    float distanceSquared(const ofPoint& p) const {
        return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + (z - p.z) * (z - p.z);
    }
    float dot(const ofPoint& v) const { return x * v.x + y * v.y + z * v.z; }
    ofPoint cross(const ofPoint& v) const { return ofPoint(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    // Scales the vector to length 1; the zero vector stays zero.
    ofPoint& normalize();
    // A copy scaled to length 1; the zero vector gives the zero vector.
    ofPoint normalized() const;
    // Turns the vector by angle degrees about axis, counter-clockwise when the
    // axis points at the viewer (as glRotatef turns). A zero axis or an angle
    // that is not a finite number leaves the vector as it is, with a warning.
    ofPoint& rotate(float angle, const ofPoint& axis);
    ofPoint& rotate(float angle, float ax, float ay, float az) { return rotate(angle, ofPoint(ax, ay, az)); }

    float x;
    float y;
    float z;
};

// The 3D vector is the point itself.
using ofVec3f = ofPoint;

inline ofPoint operator+(const ofPoint& a, const ofPoint& b) { return ofPoint(a.x + b.x, a.y + b.y, a.z + b.z); }
inline ofPoint operator-(const ofPoint& a, const ofPoint& b) { return ofPoint(a.x - b.x, a.y - b.y, a.z - b.z); }
inline ofPoint operator*(const ofPoint& a, const ofPoint& b) { return ofPoint(a.x * b.x, a.y * b.y, a.z * b.z); }
inline ofPoint operator/(const ofPoint& a, const ofPoint& b) { return ofPoint(a.x / b.x, a.y / b.y, a.z / b.z); }
inline ofPoint operator+(const ofPoint& a, float s) { return ofPoint(a.x + s, a.y + s, a.z + s); }
inline ofPoint operator-(const ofPoint& a, float s) { return ofPoint(a.x - s, a.y - s, a.z - s); }
inline ofPoint operator*(const ofPoint& a, float s) { return ofPoint(a.x * s, a.y * s, a.z * s); }
inline ofPoint operator/(const ofPoint& a, float s) { return ofPoint(a.x / s, a.y / s, a.z / s); }
inline ofPoint operator*(float s, const ofPoint& a) { return a * s; }

// A 2D vector (z stays 0) used for positions and velocities. Arithmetic
// between two of them gives a 2D vector; with an ofPoint it gives an ofPoint.
class ofxVec2f : public ofPoint {
public:
    ofxVec2f(float x = 0.0f, float y = 0.0f) : ofPoint(x, y, 0.0f) {}

    // Turns the vector by angle degrees; with y growing downward a positive
    // angle turns clockwise on screen.
    ofxVec2f& rotate(float angle);

    ofxVec2f& operator+=(const ofxVec2f& v) { x += v.x; y += v.y; return *this; }
    ofxVec2f& operator-=(const ofxVec2f& v) { x -= v.x; y -= v.y; return *this; }
    ofxVec2f& operator*=(const ofxVec2f& v) { x *= v.x; y *= v.y; return *this; }
    ofxVec2f& operator/=(const ofxVec2f& v) { x /= v.x; y /= v.y; return *this; }
    ofxVec2f& operator+=(float s) { x += s; y += s; return *this; }
    ofxVec2f& operator-=(float s) { x -= s; y -= s; return *this; }
    ofxVec2f& operator*=(float s) { x *= s; y *= s; return *this; }
    ofxVec2f& operator/=(float s) { x /= s; y /= s; return *this; }
    ofxVec2f operator-() const { return ofxVec2f(-x, -y); }

    // Scales the vector to length 1; the zero vector stays zero.
    ofxVec2f& normalize();
    // A copy scaled to length 1; the zero vector gives the zero vector.
    ofxVec2f normalized() const;
};

inline ofxVec2f operator+(const ofxVec2f& a, const ofxVec2f& b) { return ofxVec2f(a.x + b.x, a.y + b.y); }
inline ofxVec2f operator-(const ofxVec2f& a, const ofxVec2f& b) { return ofxVec2f(a.x - b.x, a.y - b.y); }
inline ofxVec2f operator*(const ofxVec2f& a, const ofxVec2f& b) { return ofxVec2f(a.x * b.x, a.y * b.y); }
inline ofxVec2f operator/(const ofxVec2f& a, const ofxVec2f& b) { return ofxVec2f(a.x / b.x, a.y / b.y); }
inline ofxVec2f operator+(const ofxVec2f& a, float s) { return ofxVec2f(a.x + s, a.y + s); }
inline ofxVec2f operator-(const ofxVec2f& a, float s) { return ofxVec2f(a.x - s, a.y - s); }
inline ofxVec2f operator*(const ofxVec2f& a, float s) { return ofxVec2f(a.x * s, a.y * s); }
inline ofxVec2f operator/(const ofxVec2f& a, float s) { return ofxVec2f(a.x / s, a.y / s); }
inline ofxVec2f operator*(float s, const ofxVec2f& a) { return a * s; }

// A four-component vector (homogeneous points, RGBA-like quadruples), all 0
// by default; a plain value whose four floats lie in order from &x.
class ofVec4f {
public:
    ofVec4f(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    ofVec4f(const ofVec3f& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    ofVec4f& operator+=(const ofVec4f& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    ofVec4f& operator-=(const ofVec4f& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    ofVec4f& operator*=(const ofVec4f& v) { x *= v.x; y *= v.y; z *= v.z; w *= v.w; return *this; }
    ofVec4f& operator/=(const ofVec4f& v) { x /= v.x; y /= v.y; z /= v.z; w /= v.w; return *this; }
    ofVec4f& operator+=(float s) { x += s; y += s; z += s; w += s; return *this; }
    ofVec4f& operator-=(float s) { x -= s; y -= s; z -= s; w -= s; return *this; }
    ofVec4f& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    ofVec4f& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    ofVec4f operator-() const { return ofVec4f(-x, -y, -z, -w); }
    bool operator==(const ofVec4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const ofVec4f& v) const { return !(*this == v); }

    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float distance(const ofVec4f& p) const;
    float dot(const ofVec4f& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    // Scales the vector to length 1; the zero vector stays zero.
    ofVec4f& normalize();
    // A copy scaled to length 1; the zero vector gives the zero vector.
    ofVec4f normalized() const;
    // The first three components.
    ofVec3f xyz() const { return ofVec3f(x, y, z); }

    float x;
    float y;
    float z;
    float w;
};

inline ofVec4f operator+(ofVec4f a, const ofVec4f& b) { return a += b; }
inline ofVec4f operator-(ofVec4f a, const ofVec4f& b) { return a -= b; }
inline ofVec4f operator*(ofVec4f a, const ofVec4f& b) { return a *= b; }
inline ofVec4f operator/(ofVec4f a, const ofVec4f& b) { return a /= b; }
inline ofVec4f operator+(ofVec4f a, float s) { return a += s; }
inline ofVec4f operator-(ofVec4f a, float s) { return a -= s; }
inline ofVec4f operator*(ofVec4f a, float s) { return a *= s; }
inline ofVec4f operator/(ofVec4f a, float s) { return a /= s; }
inline ofVec4f operator*(float s, ofVec4f a) { return a *= s; }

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
