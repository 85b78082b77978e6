// A picture kept as a texture: content is drawn into a framebuffer object
// with blending off, the rectangle it coloured becomes an RGBA texture, and
// each frame puts that back on the window as one blended quad.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofPictureLayer.h"

#include "graphics/ofGraphicsInternal.h"

#include <algorithm>
#include <vector>

namespace {

// Runs the content for the framebuffer object, with blending off (the
// framebuffer object's drawing brings it back): each pixel keeps the colour
// and alpha last written to it.
void drawUnblended(void* context) {
    glDisable(GL_BLEND);
    (*static_cast<const std::function<void()>*>(context))();
}

}  // namespace

ofPictureLayer::~ofPictureLayer() { clear(); }

void ofPictureLayer::clear() {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    valid = false;
    made = Key();
}

void ofPictureLayer::draw(int version, const std::function<void()>& content) {
    Key key;
    glGetIntegerv(GL_VIEWPORT, key.viewport);
    if (!ofGraphicsInternal::framebuffersAvailable() || key.viewport[2] <= 0 || key.viewport[3] <= 0 ||
        !ofGraphicsInternal::quadsColourLikeBitmaps()) {
        content();
        return;
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection);
    key.depthClamp = glIsEnabled(GL_DEPTH_CLAMP);
    ofGraphicsInternal::windowCovering(key.viewport, key.windowWidth, key.windowHeight);
    key.version = version;

    const bool same = valid && ofGraphicsInternal::sameFloats(key.modelview, made.modelview, 16) &&
                      ofGraphicsInternal::sameFloats(key.projection, made.projection, 16) &&
                      std::equal(key.viewport, key.viewport + 4, made.viewport) &&
                      key.windowWidth == made.windowWidth && key.windowHeight == made.windowHeight &&
                      key.depthClamp == made.depthClamp && key.version == made.version;
    if (!same) {
        if (!remake(key, content)) {
            clear();
            content();
            return;
        }
        made = key;
        valid = true;
    }
    if (texture != 0) {
        // The texels replace the fragment's colour and alpha; those of alpha
        // 0 are pixels content left alone, and the alpha test drops them.
        ofGraphicsInternal::drawWindowTexture(texture, GL_REPLACE, made.windowWidth, made.windowHeight, left, bottom,
                                              width, height);
    }
}

bool ofPictureLayer::remake(const Key& key, const std::function<void()>& content) {
    ++remakes;
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    std::vector<unsigned char> picture;
    if (!ofGraphicsInternal::drawOffscreen(GL_RGBA8, GL_RGBA, key.windowWidth, key.windowHeight, &drawUnblended,
                                           const_cast<std::function<void()>*>(&content), picture)) {
        return false;
    }
    if (!ofGraphicsInternal::setPixelsBounds(picture.data(), key.windowWidth, key.windowHeight, 4, 3, left, bottom,
                                             width, height)) {
        return true;  // content coloured nothing
    }
    std::vector<unsigned char> kept(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = &picture[(static_cast<size_t>(bottom + row) * key.windowWidth + left) * 4];
        std::copy(from, from + static_cast<size_t>(width) * 4, &kept[static_cast<size_t>(row) * width * 4]);
    }
    texture = ofGraphicsInternal::makePixelTexture(GL_RGBA8, GL_RGBA, width, height, kept.data());
    return texture != 0;
}
