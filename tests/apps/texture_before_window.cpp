// A small program for the texture process test: it allocates a texture and
// an image before the window exists, then textures once it does, and
// writes what each allocation gave.
#include "glint.h"
#include "platform/ofPlatform.h"

#include <cstdio>
#include <cstdlib>

namespace {

void report(const char* name, ofTexture& texture) {
    std::printf("%s allocated=%d rectangle=%d storage=%gx%g\n", name, texture.isAllocated() ? 1 : 0,
                texture.textureData.target == GL_TEXTURE_RECTANGLE_ARB ? 1 : 0, texture.textureData.storageWidth,
                texture.textureData.storageHeight);
    std::fflush(stdout);
}

}  // namespace

int main() {
    ofTexture early;
    early.allocate(100, 60, GL_RGB);
    report("early", early);
    ofImage earlyImage;
    earlyImage.allocate(4, 4, IMAGE_TYPE_COLOR);
    std::printf("early image width=%d\n", earlyImage.width);

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 200, 200, OF_WINDOW);
    std::printf("driver rectangle=%d\n", ofPlatformHasGLExtension("GL_ARB_texture_rectangle") ? 1 : 0);
    ofTexture later;
    later.allocate(100, 60, GL_RGB);
    report("later", later);
    early.allocate(100, 60, GL_RGB);
    report("early again", early);
    std::fflush(stdout);
    std::_Exit(0);
}
