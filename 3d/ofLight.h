// Lights for fixed-function lighting: point, directional and spot lights
// with their colours and attenuation, each holding one of GL's eight lights
// while it is enabled.
#pragma once

#include "utils/ofQuaternion.h"
#include "utils/ofTypes.h"

enum ofLightType { OF_LIGHT_POINT = 0, OF_LIGHT_DIRECTIONAL = 1, OF_LIGHT_SPOT = 2 };

// A light: a point light at (0, 0, 0) by default, white diffuse and
// specular, no ambient, no attenuation. Directional and spot lights shine
// along their -z axis, turned by their orientation (lookAt points it).
//
// enable() takes one of GL's eight lights (GL_LIGHT0..7) and switches it
// on; disable() switches it off and gives it back, so any number of ofLight
// objects can exist while eight at a time shine. Lighting itself is turned
// on with ofEnableLighting; what lit drawing also needs (normals, the depth
// test) is in the README under "3D".
//
// Positions are in the coordinates of the modelview in force when they are
// sent: at enable() and every setPosition, setOrientation, lookAt or change
// of type while enabled, and again at each ofCamera::begin() under the camera's view, so
// a light enabled once stays at its place in the camera's world.
class ofLight {
public:
    ofLight() = default;
    // A copy has the settings and is disabled; the original keeps its GL light.
    ofLight(const ofLight& other);
    ofLight& operator=(const ofLight& other);
    // Gives its GL light back.
    ~ofLight();

    // Takes a free GL light and switches it on with this light's settings.
    // With all eight in use (or before the window exists) the light stays
    // off, with a warning.
    void enable();
    // Switches the light off and frees its GL light.
    void disable();
    bool getIsEnabled() const { return lightIndex >= 0; }
    // GL_LIGHT0 + this number while enabled; -1 while disabled.
    int getLightIndex() const { return lightIndex; }

    void setPointLight();
    void setDirectional();
    // A spot light with a cone of cutoff degrees around its axis (0 to 90)
    // and light concentrated toward the axis by concentration (0 to 128).
    void setSpotlight(float cutoff = 45.0f, float concentration = 0.0f);
    ofLightType getType() const { return type; }
    bool getIsPointLight() const { return type == OF_LIGHT_POINT; }
    bool getIsDirectional() const { return type == OF_LIGHT_DIRECTIONAL; }
    bool getIsSpotlight() const { return type == OF_LIGHT_SPOT; }
    // Cone half-angle in degrees, 0 to 90; outside that refused with a warning.
    void setSpotlightCutOff(float degrees);
    float getSpotlightCutOff() const { return spotCutoff; }
    // Spot exponent, 0 (even) to 128 (a tight beam); outside that refused with a warning.
    void setSpotConcentration(float exponent);
    float getSpotConcentration() const { return spotExponent; }

    // Where a point or spot light is; a position that is not finite is
    // refused with a warning. Directional lights have no position.
    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& position);
    ofVec3f getPosition() const { return position; }
    // Turns the light's -z axis, the way a directional or spot light shines;
    // a zero or non-finite quaternion is refused with a warning.
    void setOrientation(const ofQuaternion& orientation);
    ofQuaternion getOrientation() const { return orientation; }
    // Turns the light to shine from its position toward target (a target on
    // the position is refused with a warning).
    void lookAt(const ofVec3f& target);
    // The unit direction the light shines in.
    ofVec3f getLookAtDir() const;

    // Colours on the 0-255 scale.
    void setDiffuseColor(const ofColor& color);
    void setAmbientColor(const ofColor& color);
    void setSpecularColor(const ofColor& color);
    ofColor getDiffuseColor() const { return diffuse; }
    ofColor getAmbientColor() const { return ambient; }
    ofColor getSpecularColor() const { return specular; }

    // How a point or spot light fades with distance d: its light is divided
    // by constant + linear d + quadratic d^2. Negative or non-finite factors,
    // or all three 0, are refused with a warning.
    void setAttenuation(float constant = 1.0f, float linear = 0.0f, float quadratic = 0.0f);
    float getAttenuationConstant() const { return attenuation[0]; }
    float getAttenuationLinear() const { return attenuation[1]; }
    float getAttenuationQuadratic() const { return attenuation[2]; }

private:
    friend struct ofLightRegistry;  // the GL lights in use, in ofLight.cpp
    void sendAll() const;
    void sendShape() const;
    void sendPlacement() const;

    ofLightType type = OF_LIGHT_POINT;
    ofVec3f position;
    ofQuaternion orientation;
    ofColor diffuse{255, 255, 255, 255};
    ofColor ambient{0, 0, 0, 255};
    ofColor specular{255, 255, 255, 255};
    float attenuation[3] = {1.0f, 0.0f, 0.0f};  // constant, linear, quadratic
    float spotCutoff = 45.0f;
    float spotExponent = 0.0f;
    int lightIndex = -1;  // the GL light held while enabled
};
