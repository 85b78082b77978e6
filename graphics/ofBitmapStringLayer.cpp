// A block of bitmap text lines kept as a texture: the lines are drawn with
// glBitmap into a framebuffer object once, and the coverage read back
// becomes an alpha texture drawn as one pixel-aligned quad per frame.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofBitmapStringLayer.h"

#include "graphics/ofBitmapFont.h"
#include "graphics/ofGraphicsInternal.h"

#include <algorithm>

namespace {

// Texture targets any of which, enabled, would texture glBitmap's fragments too.
const GLenum textureTargets[] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP,
                                 GL_TEXTURE_RECTANGLE};

// Per-fragment and per-vertex state under which a textured quad and
// glBitmap would not colour the same pixels alike.
const GLenum bitmapOnlyState[] = {GL_LIGHTING,     GL_FOG,          GL_DEPTH_TEST,  GL_STENCIL_TEST,
                                  GL_ALPHA_TEST,   GL_CLIP_PLANE0,  GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                                  GL_CLIP_PLANE3,  GL_CLIP_PLANE4,  GL_CLIP_PLANE5};

}  // namespace

namespace ofGraphicsInternal {

bool quadsColourLikeBitmaps() {
    // The quads take their texture coordinates on the first unit.
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    if (activeUnit != GL_TEXTURE0) return false;
    for (const GLenum target : textureTargets) {
        if (glIsEnabled(target)) return false;
    }
    for (const GLenum state : bitmapOnlyState) {
        if (glIsEnabled(state)) return false;
    }
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    // A quad's fragments of alpha 0 are dropped by the alpha test that
    // stands for the bitmap's holes; a bitmap's are drawn.
    return program == 0 && renderMode == GL_RENDER && color[3] > 0.0f;
}

BitmapLikeQuads::BitmapLikeQuads(GLuint texture, int width, int height, GLint ownEnvMode) : ownEnv(ownEnvMode) {
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    cullFace = glIsEnabled(GL_CULL_FACE);
    polygonStipple = glIsEnabled(GL_POLYGON_STIPPLE);
    polygonSmooth = glIsEnabled(GL_POLYGON_SMOOTH);
    if (cullFace) glDisable(GL_CULL_FACE);
    if (polygonStipple) glDisable(GL_POLYGON_STIPPLE);
    if (polygonSmooth) glDisable(GL_POLYGON_SMOOTH);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    ownViewport = viewport[0] != 0 || viewport[1] != 0 || viewport[2] != width || viewport[3] != height;
    if (ownViewport) glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Bitmap text still waiting in the driver's cache is drawn at the next
    // draw. Were that the quads' own draw, this driver (Mesa 22) would lose
    // count of the references to their texture once the same texture was
    // drawn the frame before, and the texture would outlive its deletion.
    // A point far outside the window has the waiting text drawn first.
    glBegin(GL_POINTS);
    glVertex2f(-1.0e6f, -1.0e6f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (envMode != ownEnv) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ownEnv);
    alphaTested = !standardAlphaBlending();
    if (!alphaTested) return;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

BitmapLikeQuads::~BitmapLikeQuads() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    if (ownViewport) glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (alphaTested) {
        glAlphaFunc(static_cast<GLenum>(alphaFunc), alphaRef);
        glDisable(GL_ALPHA_TEST);
    }
    if (envMode != ownEnv) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glDisable(GL_TEXTURE_2D);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) {
        glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
        glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
    }
    if (polygonSmooth) glEnable(GL_POLYGON_SMOOTH);
    if (polygonStipple) glEnable(GL_POLYGON_STIPPLE);
    if (cullFace) glEnable(GL_CULL_FACE);
    glTexCoord4fv(texCoord);
}

}  // namespace ofGraphicsInternal

ofBitmapStringLayer::~ofBitmapStringLayer() { clear(); }

void ofBitmapStringLayer::clear() {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    valid = false;
    lineByLine = false;
    made = Key();
}

void ofBitmapStringLayer::draw(const std::string* lines, int count, float x, float y, float lineStep) {
    if (!ofGraphicsInternal::framebuffersAvailable() || count <= 0 || !ofGraphicsInternal::quadsColourLikeBitmaps()) {
        ofDrawBitmapStringLines(lines, count, x, y, lineStep);
        return;
    }

    Key key;
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection);
    glGetIntegerv(GL_VIEWPORT, key.viewport);
    key.depthClamp = glIsEnabled(GL_DEPTH_CLAMP);
    key.x = x;
    key.y = y;
    key.lineStep = lineStep;
    if (key.viewport[2] <= 0 || key.viewport[3] <= 0) {
        ofDrawBitmapStringLines(lines, count, x, y, lineStep);
        return;
    }
    ofBitmapStringLinesInView(x, y, lineStep, count, key.first, key.end);
    ofGraphicsInternal::windowCovering(key.viewport, key.windowWidth, key.windowHeight);

    bool same = valid && ofGraphicsInternal::sameFloats(key.modelview, made.modelview, 16) &&
                ofGraphicsInternal::sameFloats(key.projection, made.projection, 16) &&
                std::equal(key.viewport, key.viewport + 4, made.viewport) && key.windowWidth == made.windowWidth &&
                key.windowHeight == made.windowHeight && key.depthClamp == made.depthClamp &&
                key.x == made.x && key.y == made.y && key.lineStep == made.lineStep && key.first == made.first &&
                key.end == made.end;
    for (int i = key.first; same && i < key.end; ++i) same = lines[i] == made.shown[i - key.first];

    if (!same) {
        key.shown.assign(lines + key.first, lines + key.end);
        if (!remake(key)) {
            clear();
            ofDrawBitmapStringLines(lines, count, x, y, lineStep);
            return;
        }
        made = std::move(key);
        valid = true;
    }
    if (lineByLine) {
        ofDrawBitmapStringLines(lines, count, x, y, lineStep);
    } else if (texture != 0) {
        drawQuad(maskSize[0], maskSize[1]);
    }
}

bool ofBitmapStringLayer::remake(const Key& key) {
    ++remakes;
    lineByLine = false;
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    const int maskWidth = key.windowWidth;
    const int maskHeight = key.windowHeight;
    // The same ofDrawBitmapString calls as the window would get, under the
    // same matrices and viewport; only what colours a fragment differs:
    // each set bit adds one to its pixel, so that pixels set by two lines
    // show.
    struct Lines {
        const Key& key;
        static void draw(void* context) {
            const Key& key = static_cast<Lines*>(context)->key;
            glPushAttrib(GL_CURRENT_BIT);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glColor4f(1.0f / 255.0f, 1.0f / 255.0f, 1.0f / 255.0f, 1.0f);
            for (int i = key.first; i < key.end; ++i) {
                ofDrawBitmapString(key.shown[i - key.first], key.x, key.y + static_cast<float>(i) * key.lineStep);
            }
            glPopAttrib();
        }
    } drawn{key};
    std::vector<unsigned char> mask;
    if (!ofGraphicsInternal::drawOffscreen(GL_R8, GL_RED, maskWidth, maskHeight, &Lines::draw, &drawn, mask)) {
        return false;
    }

    // A pixel drawn twice is blended twice, which one quad cannot repeat:
    // such text is drawn line by line (lines that close only come from
    // scaling the text down or a line step under the glyph height).
    lineByLine = std::any_of(mask.begin(), mask.end(), [](unsigned char v) { return v > 1; });
    if (lineByLine) return true;

    // Only the rectangle holding set pixels becomes the texture, drawn as
    // one quad: the driver fills whole tiles of a large quad quickly, while
    // thin strips around the lines (tried: bands of six rows) cost it more
    // than the empty texels they would skip.
    if (!ofGraphicsInternal::setPixelsBounds(mask.data(), maskWidth, maskHeight, 1, 0, left, bottom, width, height)) {
        return true;  // nothing visible: nothing to draw
    }
    maskSize[0] = maskWidth;
    maskSize[1] = maskHeight;
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = &mask[static_cast<size_t>(bottom + row) * maskWidth + left];
        std::transform(from, from + width, &alpha[static_cast<size_t>(row) * width],
                       [](unsigned char v) { return v != 0 ? 255 : 0; });
    }
    texture = ofGraphicsInternal::makePixelTexture(GL_ALPHA8, GL_ALPHA, width, height, alpha.data());
    return texture != 0;
}

void ofBitmapStringLayer::drawQuad(int windowWidth, int windowHeight) const {
    // An alpha texture modulated by the current colour keeps the colour and
    // its alpha where a bit is set, and the alpha test drops the rest, as
    // glBitmap draws nothing there.
    ofGraphicsInternal::drawWindowTexture(texture, GL_MODULATE, windowWidth, windowHeight, left, bottom, width, height);
}
