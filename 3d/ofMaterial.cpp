// Materials: the surface colours and shininess sent to GL's fixed-function
// lighting at begin(), and GL's own material put back at end().
#include "3d/ofMaterial.h"

#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofConstants.h"
#include "utils/ofLog.h"

namespace {

// The four colours of a material record, in the order of a saved block.
constexpr GLenum kColorParameters[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};

void sendColor(GLenum parameter, const ofColor& c) {
    using ofGraphicsInternal::colorFraction;
    const GLfloat v[4] = {colorFraction(c.r), colorFraction(c.g), colorFraction(c.b), colorFraction(c.a)};
    glMaterialfv(GL_FRONT_AND_BACK, parameter, v);
}

// The material of one face as 4 floats per colour then the shininess.
void saveFace(GLenum face, float* block) {
    for (int i = 0; i < 4; ++i) glGetMaterialfv(face, kColorParameters[i], block + 4 * i);
    glGetMaterialfv(face, GL_SHININESS, block + 16);
}

void restoreFace(GLenum face, const float* block) {
    for (int i = 0; i < 4; ++i) glMaterialfv(face, kColorParameters[i], block + 4 * i);
    glMaterialf(face, GL_SHININESS, block[16]);
}

}  // namespace

void ofMaterial::setShininess(float value) {
    if (!(value >= 0.0f && value <= 128.0f)) {
        ofLog(OF_WARNING, "ofMaterial::setShininess: %g is not between 0 and 128; the shininess stays %g", value, shininess);
        return;
    }
    shininess = value;
}

void ofMaterial::begin() {
    if (active) {
        ofLog(OF_WARNING, "ofMaterial::begin: the material is already in use; call end() first");
        return;
    }
    if (!ofPlatformHasGLContext()) {
        ofLog(OF_WARNING, "ofMaterial::begin: there is no GL context yet: use materials once the window is open");
        return;
    }
    active = true;
    savedColorMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    // Colour tracking would overwrite the material with the drawing colour.
    if (savedColorMaterial) glDisable(GL_COLOR_MATERIAL);
    saveFace(GL_FRONT, savedFront);
    saveFace(GL_BACK, savedBack);
    sendColor(GL_AMBIENT, ambient);
    sendColor(GL_DIFFUSE, diffuse);
    sendColor(GL_SPECULAR, specular);
    sendColor(GL_EMISSION, emissive);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void ofMaterial::end() {
    if (!active) {
        ofLog(OF_WARNING, "ofMaterial::end: the material is not in use; call begin() first");
        return;
    }
    active = false;
    if (!ofPlatformHasGLContext()) return;
    restoreFace(GL_FRONT, savedFront);
    restoreFace(GL_BACK, savedBack);
    if (savedColorMaterial) glEnable(GL_COLOR_MATERIAL);
}
