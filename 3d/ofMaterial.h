// Surface materials for lit drawing: the colours a surface reflects of the
// lights and how sharp its highlights are, in force between begin() and end().
#pragma once

#include "utils/ofTypes.h"

// A material, by default GL's own: diffuse 204 grey, ambient 51 grey, no
// specular highlight, no emission, shininess 0. Between begin() and end()
// lit faces (front and back) take its colours instead of the current
// drawing colour; end() puts back the material and colour tracking that
// begin() found. Colours are on the 0-255 scale; the diffuse alpha is the
// alpha of lit drawing.
class ofMaterial {
public:
    void setDiffuseColor(const ofColor& color) { diffuse = color; }
    void setAmbientColor(const ofColor& color) { ambient = color; }
    void setSpecularColor(const ofColor& color) { specular = color; }
    void setEmissiveColor(const ofColor& color) { emissive = color; }
    // How tight the highlights are, 0 (broad) to 128 (a pin point); outside
    // that refused with a warning.
    void setShininess(float shininess);
    ofColor getDiffuseColor() const { return diffuse; }
    ofColor getAmbientColor() const { return ambient; }
    ofColor getSpecularColor() const { return specular; }
    ofColor getEmissiveColor() const { return emissive; }
    float getShininess() const { return shininess; }

    // Lit drawing takes this material until end(). A second begin() before
    // end() is refused with a warning, as is a begin() before the window exists.
    void begin();
    // Puts back the material and colour tracking begin() found.
    void end();

private:
    ofColor diffuse{204, 204, 204, 255};
    ofColor ambient{51, 51, 51, 255};
    ofColor specular{0, 0, 0, 255};
    ofColor emissive{0, 0, 0, 255};
    float shininess = 0.0f;

    bool active = false;                 // between begin() and end()
    bool savedColorMaterial = false;     // GL_COLOR_MATERIAL as begin() found it
    float savedFront[17] = {};           // ambient, diffuse, specular, emission, shininess of the front
    float savedBack[17] = {};            // and of the back
};
