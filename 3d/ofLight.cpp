// Lights: which of GL's eight lights each enabled ofLight holds, the
// settings sent to GL, and placing the enabled lights under a camera's view.
#include "3d/ofLight.h"

#include "3d/ofLightInternal.h"
#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofConstants.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties each enabled ofLight to one GL light and passes its settings to fixed-function GL. enable()
// claims the lowest free entry of lightHolders and sends everything; later setters store the value
// and, while the light holds an entry and a context exists, send the affected part. The table and
// each light's lightIndex mirror each other, so both have to change together. GL transforms a
// light's position by the modelview at the moment it is sent, which is why placeEnabledLights()
// walks the table to send placements again under a new view.
constexpr int kLightSlots = 8;                        // GL_LIGHT0..7, what every GL has
// The pointers are not owned. disable(), which the destructor also runs, clears the entry, so none
// is left pointing at a destroyed light.
const ofLight* lightHolders[kLightSlots] = {};        // the enabled light holding each, or null

bool finite(const ofVec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How many GL lights this driver has, up to the slots kept.
int availableLights() {
    // The clamp keeps the result within lightHolders: a driver that reports 16 lights still yields
    // 8 here.
    GLint count = kLightSlots;
    glGetIntegerv(GL_MAX_LIGHTS, &count);
    return std::clamp(static_cast<int>(count), 0, kLightSlots);
}

void sendColor(GLenum light, GLenum parameter, const ofColor& c) {
    using ofGraphicsInternal::colorFraction;
    const GLfloat v[4] = {colorFraction(c.r), colorFraction(c.g), colorFraction(c.b), colorFraction(c.a)};
    glLightfv(light, parameter, v);
}

}  // namespace

// The friend that reaches each enabled light's placement.
struct ofLightRegistry {
    // sendPlacement() uses lightIndex unchecked; a non-null entry guarantees it is 0 or more. The
    // GL context is left for the caller to check.
    static void placeAll() {
        for (const ofLight* light : lightHolders) {
            if (light) light->sendPlacement();
        }
    }
};

void ofLightInternal::placeEnabledLights() {
    if (ofPlatformHasGLContext()) ofLightRegistry::placeAll();
}

// lightIndex is not copied and keeps its default of -1. Two lights sharing an index would both
// write to one GL light, and disabling either would switch it off for both.
ofLight::ofLight(const ofLight& other)
    : type(other.type), position(other.position), orientation(other.orientation), diffuse(other.diffuse),
      ambient(other.ambient), specular(other.specular), spotCutoff(other.spotCutoff), spotExponent(other.spotExponent) {
    std::copy(other.attenuation, other.attenuation + 3, attenuation);
}

// lightIndex stays as it is: a light that holds GL light 2 goes on holding it and sends the new
// settings there at once, while the other keeps its own.
ofLight& ofLight::operator=(const ofLight& other) {
    if (this == &other) return *this;
    type = other.type;
    position = other.position;
    orientation = other.orientation;
    diffuse = other.diffuse;
    ambient = other.ambient;
    specular = other.specular;
    std::copy(other.attenuation, other.attenuation + 3, attenuation);
    spotCutoff = other.spotCutoff;
    spotExponent = other.spotExponent;
    if (getIsEnabled() && ofPlatformHasGLContext()) sendAll();
    return *this;
}

ofLight::~ofLight() { disable(); }

void ofLight::enable() {
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_WARNING, "ofLight::enable: there is no GL context yet: enable lights once the window is open");
        return;
    }
    // A light that already has an index skips the search, so calling enable() again only sends its
    // settings once more, its position now under the current modelview.
    if (lightIndex < 0) {
        const int count = availableLights();
        // The loop stops at the first free entry: with 0 and 2 taken, the light gets 1.
        for (int i = 0; i < count && lightIndex < 0; ++i) {
            if (!lightHolders[i]) lightIndex = i;
        }
        if (lightIndex < 0) {
            ofLog(OF_WARNING, "ofLight::enable: all %d GL lights are in use; this light stays off", count);
            return;
        }
        lightHolders[lightIndex] = this;
        glEnable(GL_LIGHT0 + lightIndex);
    }
    // This has to follow the claim above, because sendAll() returns at once while lightIndex is
    // below 0.
    sendAll();
}

void ofLight::disable() {
    if (lightIndex < 0) return;
    // The index is needed to switch off the GL light and clear the entry, so it is reset last.
    // Without a context the GL call is skipped but the entry is still freed.
    if (ofPlatformHasGLContext()) glDisable(GL_LIGHT0 + lightIndex);
    lightHolders[lightIndex] = nullptr;
    lightIndex = -1;
}

void ofLight::setPointLight() {
    type = OF_LIGHT_POINT;
    sendShape();
    if (getIsEnabled() && ofPlatformHasGLContext()) sendPlacement();
}

// The placement is sent again because the type decides what GL_POSITION carries: a point, or a
// direction with w = 0.
void ofLight::setDirectional() {
    type = OF_LIGHT_DIRECTIONAL;
    sendShape();
    if (getIsEnabled() && ofPlatformHasGLContext()) sendPlacement();
}

// The type is set first so that the two setters already send spot values. Each checks its own
// argument: a cutoff of 120 is refused and the old one stays, yet the light still becomes a spot
// and takes a valid concentration.
void ofLight::setSpotlight(float cutoff, float concentration) {
    type = OF_LIGHT_SPOT;
    setSpotlightCutOff(cutoff);
    setSpotConcentration(concentration);
    sendShape();
    if (getIsEnabled() && ofPlatformHasGLContext()) sendPlacement();
}

void ofLight::setSpotlightCutOff(float degrees) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(degrees >= 0.0f && degrees <= 90.0f)) {
        ofLog(OF_WARNING, "ofLight::setSpotlightCutOff: %g degrees is not between 0 and 90; the cutoff stays %g", degrees,
              spotCutoff);
        return;
    }
    spotCutoff = degrees;
    sendShape();
}

void ofLight::setSpotConcentration(float exponent) {
    if (!(exponent >= 0.0f && exponent <= 128.0f)) {
        ofLog(OF_WARNING, "ofLight::setSpotConcentration: %g is not between 0 and 128; the concentration stays %g",
              exponent, spotExponent);
        return;
    }
    spotExponent = exponent;
    sendShape();
}

void ofLight::setPosition(float x, float y, float z) { setPosition(ofVec3f(x, y, z)); }

void ofLight::setPosition(const ofVec3f& p) {
    if (!finite(p)) {
        ofLog(OF_WARNING, "ofLight::setPosition: the position is not a finite point; the light stays where it is");
        return;
    }
    position = p;
    if (getIsEnabled() && ofPlatformHasGLContext()) sendPlacement();
}

void ofLight::setOrientation(const ofQuaternion& q) {
    // A zero quaternion has no direction to normalize, and components large enough to overflow the
    // squared length are refused along with infinities and NaN.
    const float length2 = q.length2();
    if (!std::isfinite(length2) || length2 == 0.0f) {
        ofLog(OF_WARNING, "ofLight::setOrientation: not a rotation (zero or not finite); the light keeps its orientation");
        return;
    }
    orientation = q.normalized();
    if (getIsEnabled() && ofPlatformHasGLContext()) sendPlacement();
}

void ofLight::lookAt(const ofVec3f& target) {
    const ofVec3f dir = target - position;
    if (!finite(target) || dir.lengthSquared() == 0.0f) {
        ofLog(OF_WARNING, "ofLight::lookAt: the target is the light's position or not a finite point; the light keeps its orientation");
        return;
    }
    // The turn from the present direction to the wanted one is applied on top of the current
    // orientation, not in place of it, since it is measured from where the light already points.
    // setOrientation() then normalizes, stores and sends the result.
    ofQuaternion turn;
    turn.makeRotate(getLookAtDir(), dir);
    setOrientation(turn * orientation);
}

ofVec3f ofLight::getLookAtDir() const { return orientation * ofVec3f(0, 0, -1); }

void ofLight::setDiffuseColor(const ofColor& color) {
    diffuse = color;
    // Colours do not depend on the modelview, so one can be sent alone at any time without moving
    // the light.
    if (getIsEnabled() && ofPlatformHasGLContext()) sendColor(GL_LIGHT0 + lightIndex, GL_DIFFUSE, diffuse);
}

void ofLight::setAmbientColor(const ofColor& color) {
    ambient = color;
    if (getIsEnabled() && ofPlatformHasGLContext()) sendColor(GL_LIGHT0 + lightIndex, GL_AMBIENT, ambient);
}

void ofLight::setSpecularColor(const ofColor& color) {
    specular = color;
    if (getIsEnabled() && ofPlatformHasGLContext()) sendColor(GL_LIGHT0 + lightIndex, GL_SPECULAR, specular);
}

void ofLight::setAttenuation(float constant, float linear, float quadratic) {
    // All three at 0 would make the divisor 0 at every distance. With 1, 0, 0 the divisor is 1 and
    // the light does not fade.
    const bool valid = constant >= 0.0f && linear >= 0.0f && quadratic >= 0.0f && std::isfinite(constant) &&
                       std::isfinite(linear) && std::isfinite(quadratic) && constant + linear + quadratic > 0.0f;
    if (!valid) {
        ofLog(OF_WARNING, "ofLight::setAttenuation: %g, %g, %g are not finite factors of 0 or more, not all 0; the attenuation stays",
              constant, linear, quadratic);
        return;
    }
    attenuation[0] = constant;
    attenuation[1] = linear;
    attenuation[2] = quadratic;
    sendShape();
}

// Everything about the light, its placement under the current modelview too.
// Only while enabled and with a GL context; otherwise it waits for enable().
void ofLight::sendAll() const {
    if (!getIsEnabled() || !ofPlatformHasGLContext()) return;
    const GLenum id = GL_LIGHT0 + lightIndex;
    sendColor(id, GL_AMBIENT, ambient);
    sendColor(id, GL_DIFFUSE, diffuse);
    sendColor(id, GL_SPECULAR, specular);
    sendShape();
    sendPlacement();
}

// Attenuation and the spot cone, while enabled and with a GL context.
void ofLight::sendShape() const {
    // Callers need no check of their own: on a disabled light this does nothing, and the stored
    // values go out with the next enable().
    if (!getIsEnabled() || !ofPlatformHasGLContext()) return;
    const GLenum id = GL_LIGHT0 + lightIndex;
    glLightf(id, GL_CONSTANT_ATTENUATION, attenuation[0]);
    glLightf(id, GL_LINEAR_ATTENUATION, attenuation[1]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, attenuation[2]);
    // A cutoff of 180 is GL's "not a spot light".
    glLightf(id, GL_SPOT_CUTOFF, type == OF_LIGHT_SPOT ? spotCutoff : 180.0f);
    // The exponent is sent as 0 for other types, so one left from an earlier spot setting has no
    // effect; the stored value is kept for a return to spot.
    glLightf(id, GL_SPOT_EXPONENT, type == OF_LIGHT_SPOT ? spotExponent : 0.0f);
}

// Position (w = 1) or, for a directional light, the direction it comes from
// (w = 0), and the spot axis; GL turns them by the current modelview.
void ofLight::sendPlacement() const {
    // Unlike sendShape(), this checks nothing: the caller must know that the light is enabled and
    // a context exists, or the id would be GL_LIGHT0 - 1.
    const GLenum id = GL_LIGHT0 + lightIndex;
    const ofVec3f dir = getLookAtDir();
    if (type == OF_LIGHT_DIRECTIONAL) {
        // GL wants the direction toward the light, the opposite of the way it shines: an unturned
        // light shines along (0, 0, -1) and sends (0, 0, 1, 0).
        const GLfloat towardLight[4] = {-dir.x, -dir.y, -dir.z, 0.0f};
        glLightfv(id, GL_POSITION, towardLight);
    } else {
        const GLfloat at[4] = {position.x, position.y, position.z, 1.0f};
        glLightfv(id, GL_POSITION, at);
        const GLfloat axis[3] = {dir.x, dir.y, dir.z};
        glLightfv(id, GL_SPOT_DIRECTION, axis);
    }
}
