// A large picture drawn 1:1 is copied to the window where GL would draw its
// quad as a plain copy of the texels: the window, depth buffer included,
// must end up exactly as the quad leaves it, under every state, and the
// copy must happen where it can.
#include "glint.h"
#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int pictureW = 160;
constexpr int pictureH = 120;

// RGBA where every pixel differs from its neighbours and alpha varies.
std::vector<unsigned char> patternRgba() { return glintTest::patternPixels(pictureW, pictureH, 4); }

// The window's colour and depth after a draw.
struct Window {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> colour;
    std::vector<float> depth;
};

Window readBack() {
    glFinish();
    Window w;
    w.colour = glintTest::readWindow(w.width, w.height);
    w.depth.resize(static_cast<size_t>(w.width) * w.height);
    glReadPixels(0, 0, w.width, w.height, GL_DEPTH_COMPONENT, GL_FLOAT, w.depth.data());
    return w;
}

// Empty when a and b are the same; else the first difference.
std::string difference(const Window& a, const Window& b) {
    for (size_t i = 0; i < a.colour.size(); ++i) {
        if (a.colour[i] != b.colour[i]) {
            const size_t pixel = i / 3;
            const size_t at = pixel * 3;
            return "colour at " + std::to_string(pixel % a.width) + "," + std::to_string(pixel / a.width) + ": quad " +
                   std::to_string(b.colour[at]) + "," + std::to_string(b.colour[at + 1]) + "," +
                   std::to_string(b.colour[at + 2]) + ", observed " + std::to_string(a.colour[at]) + "," +
                   std::to_string(a.colour[at + 1]) + "," + std::to_string(a.colour[at + 2]);
        }
    }
    for (size_t i = 0; i < a.depth.size(); ++i) {
        if (a.depth[i] != b.depth[i]) {
            return "depth at row " + std::to_string(i / a.width) + " (bottom first), column " +
                   std::to_string(i % a.width) + ": quad " + std::to_string(b.depth[i]) + ", observed " +
                   std::to_string(a.depth[i]);
        }
    }
    return "";
}

// A state a sketch may draw under: set before the draw, undone after.
struct DrawState {
    const char* what;
    bool copies;  // a copy may stand in for the quad
    std::function<void(ofTexture&)> set;
    std::function<void(ofTexture&)> unset;
    float x = 40, y = 30, w = pictureW, h = pictureH;  // where the picture is drawn
    bool rectangleToo = true;  // the state exists for rectangle textures as well
};

class TextureCopyTest : public glintTest::BlankWindowTest {};

}  // namespace

TEST_F(TextureCopyTest, TheWindowEndsAsTheQuadWouldLeaveIt) {
    GLuint grey = 0;  // a texture for another unit
    glGenTextures(1, &grey);
    glBindTexture(GL_TEXTURE_2D, grey);
    const unsigned char greyTexel[4] = {128, 128, 128, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, greyTexel);
    glBindTexture(GL_TEXTURE_2D, 0);
    const int half = ofGetWidth() / 2;

    std::vector<DrawState> states = {
        {"plain", true, [](ofTexture&) {}, [](ofTexture&) {}},
        {"mirrored", true, [](ofTexture&) {}, [](ofTexture&) {}, 40 + pictureW, 30, -pictureW, pictureH},
        {"flipped", true, [](ofTexture&) {}, [](ofTexture&) {}, 40, 30 + pictureH, pictureW, -pictureH},
        {"moved by the matrix", true, [](ofTexture&) { ofPushMatrix(); ofTranslate(13, 7, 0); }, [](ofTexture&) { ofPopMatrix(); }},
        {"scissored", true, [](ofTexture&) { glEnable(GL_SCISSOR_TEST); glScissor(70, 10, 60, 500); },
         [](ofTexture&) { glDisable(GL_SCISSOR_TEST); }},
        {"tinted", false, [](ofTexture&) { ofSetColor(200, 100, 50); }, [](ofTexture&) { ofSetColor(255, 255, 255); }},
        {"alpha blended", false, [](ofTexture&) { ofEnableAlphaBlending(); }, [](ofTexture&) { ofDisableAlphaBlending(); }},
        {"depth tested", false, [](ofTexture&) { glEnable(GL_DEPTH_TEST); }, [](ofTexture&) { glDisable(GL_DEPTH_TEST); }},
        {"red masked", false, [](ofTexture&) { glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); },
         [](ofTexture&) { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
        {"wireframe", false, [](ofTexture&) { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
         [](ofTexture&) { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }},
        {"texture matrix", false,
         [](ofTexture&) {
             glMatrixMode(GL_TEXTURE);
             glPushMatrix();
             glTranslatef(0.25f, 0.0f, 0.0f);
             glMatrixMode(GL_MODELVIEW);
         },
         [](ofTexture&) {
             glMatrixMode(GL_TEXTURE);
             glPopMatrix();
             glMatrixMode(GL_MODELVIEW);
         }},
        {"another unit enabled", false,
         [grey](ofTexture&) {
             glActiveTexture(GL_TEXTURE1);
             glEnable(GL_TEXTURE_2D);
             glBindTexture(GL_TEXTURE_2D, grey);
             glActiveTexture(GL_TEXTURE0);
         },
         [](ofTexture&) {
             glActiveTexture(GL_TEXTURE1);
             glDisable(GL_TEXTURE_2D);
             glActiveTexture(GL_TEXTURE0);
         }},
        {"mipmapping filter without mipmaps", false,
         [](ofTexture& texture) { texture.setFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR); },
         [](ofTexture& texture) { texture.setFilters(GL_LINEAR, GL_LINEAR); }, 40, 30, pictureW, pictureH, false},
        // A viewport over the left half with a projection to match: still
        // 1:1, but the picture straddles the viewport's edge, where GL clips.
        {"across the viewport's edge", false,
         [half](ofTexture&) {
             glViewport(0, 0, half, ofGetHeight());
             glMatrixMode(GL_PROJECTION);
             glPushMatrix();
             glLoadIdentity();
             glOrtho(0, half, ofGetHeight(), 0, -1, 1);
             glMatrixMode(GL_MODELVIEW);
             glPushMatrix();
             glLoadIdentity();
         },
         [](ofTexture&) {
             glPopMatrix();
             glMatrixMode(GL_PROJECTION);
             glPopMatrix();
             glMatrixMode(GL_MODELVIEW);
             glViewport(0, 0, ofGetWidth(), ofGetHeight());
         },
         static_cast<float>(half - pictureW / 2), 30, pictureW, pictureH},
    };
    // The same viewport with the picture wholly inside it is copied.
    DrawState inside = states.back();
    inside.what = "inside a smaller viewport";
    inside.copies = true;
    inside.x = 40;
    states.push_back(inside);

    const std::vector<unsigned char> picture = patternRgba();
    for (bool rectangle : {false, true}) {
        if (rectangle && !ofPlatformHasGLExtension("GL_ARB_texture_rectangle")) continue;
        ofDisableTextureEdgeInset();
        ofTexture texture;
        texture.allocate(pictureW, pictureH, GL_RGBA, rectangle);
        texture.loadData(picture.data(), pictureW, pictureH, GL_RGBA);
        const std::string storage = rectangle ? "rectangle, " : "power of two, ";
        for (const DrawState& state : states) {
            if (rectangle && !state.rectangleToo) continue;
            // The draw as a sketch makes it.
            glintTest::clearWindow(30, 60, 90);
            ofSetColor(255, 255, 255);
            state.set(texture);
            const long copiesBefore = ofGraphicsInternal::textureCopies();
            texture.draw(state.x, state.y, state.w, state.h);
            const long copies = ofGraphicsInternal::textureCopies() - copiesBefore;
            state.unset(texture);
            const Window drawn = readBack();

            // The same with an alpha test that passes everything: the quad
            // is drawn, and its pixels are the same as without the test.
            glintTest::clearWindow(30, 60, 90);
            state.set(texture);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_ALWAYS, 0.0f);
            texture.draw(state.x, state.y, state.w, state.h);
            glDisable(GL_ALPHA_TEST);
            const long quadCopies = ofGraphicsInternal::textureCopies() - copiesBefore - copies;
            state.unset(texture);
            const Window quad = readBack();

            EXPECT_EQ(copies, state.copies ? 1 : 0) << storage << state.what;
            EXPECT_EQ(quadCopies, 0) << storage << state.what;
            EXPECT_EQ(difference(drawn, quad), "") << storage << state.what;
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << storage << state.what;
            GLint reading = -1;
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
            EXPECT_EQ(reading, 0) << storage << state.what;
        }
        ofEnableTextureEdgeInset();
    }
    glDeleteTextures(1, &grey);
}

// Pixels in another layout than the storage was made from go up right,
// whichever came first.
TEST_F(TextureCopyTest, UploadsInEitherByteOrderShowTheirOwnColours) {
    const std::vector<unsigned char> rgba = patternRgba();
    std::vector<unsigned char> bgra = rgba;
    for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    ofTexture texture;
    texture.allocate(pictureW, pictureH, GL_RGBA, true);
    struct Upload {
        const char* what;
        const std::vector<unsigned char>* pixels;
        int format;
    };
    const Upload uploads[] = {
        {"BGRA first", &bgra, GL_BGRA},
        {"then RGBA", &rgba, GL_RGBA},
        {"then BGRA again", &bgra, GL_BGRA},
    };
    for (const Upload& upload : uploads) {
        texture.loadData(upload.pixels->data(), pictureW, pictureH, upload.format);
        glintTest::clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        texture.draw(0, 0);
        glFinish();
        for (int y = 0; y < pictureH; y += 7) {
            for (int x = 0; x < pictureW; x += 5) {
                const unsigned char* want = &rgba[(static_cast<size_t>(y) * pictureW + x) * 4];
                ASSERT_TRUE(glintTest::pixelNear(x, y, {want[0], want[1], want[2]}, 0)) << upload.what;
            }
        }
    }
}

// Drawn while a display list is compiled, the picture goes into the list
// and shows when the list is called.
TEST_F(TextureCopyTest, ADrawCompiledIntoADisplayListShowsWhenTheListIsCalled) {
    const std::vector<unsigned char> picture = patternRgba();
    ofTexture texture;
    texture.allocate(pictureW, pictureH, GL_RGBA, true);
    texture.loadData(picture.data(), pictureW, pictureH, GL_RGBA);
    glintTest::clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    texture.draw(20, 10);
    glEndList();
    glFinish();
    EXPECT_PIXEL_NEAR(20, 10, 0, 0, 0, 0);  // compiled, not drawn
    glCallList(list);
    glFinish();
    for (int y = 0; y < pictureH; y += 9) {
        for (int x = 0; x < pictureW; x += 11) {
            const unsigned char* want = &picture[(static_cast<size_t>(y) * pictureW + x) * 4];
            ASSERT_TRUE(glintTest::pixelNear(20 + x, 10 + y, {want[0], want[1], want[2]}, 0));
        }
    }
    glDeleteLists(list, 1);
}

// Drawn into a canvas, the picture is copied there too, and the canvas ends
// as the quad would leave it; a multisampled canvas takes the quad.
TEST_F(TextureCopyTest, IntoACanvasTheCopyLeavesWhatTheQuadLeaves) {
    const std::vector<unsigned char> picture = patternRgba();
    ofTexture texture;
    texture.allocate(pictureW, pictureH, GL_RGBA, true);
    texture.loadData(picture.data(), pictureW, pictureH, GL_RGBA);
    for (int samples : {0, 4}) {
        ofFbo canvas;
        ASSERT_TRUE(canvas.allocate(300, 200, GL_RGBA, samples));
        ofImage drawn, quad;
        long copies[2] = {};
        for (int pass = 0; pass < 2; ++pass) {
            canvas.begin();
            glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            ofSetColor(255, 255, 255);
            if (pass == 1) {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_ALWAYS, 0.0f);
            }
            const long before = ofGraphicsInternal::textureCopies();
            texture.draw(17, 23);
            copies[pass] = ofGraphicsInternal::textureCopies() - before;
            glDisable(GL_ALPHA_TEST);
            canvas.end();
            canvas.readToPixels(pass == 0 ? drawn : quad);
        }
        const bool multisampled = canvas.getNumSamples() > 0;
        EXPECT_EQ(copies[0], multisampled ? 0 : 1) << samples << " samples";
        EXPECT_EQ(copies[1], 0) << samples << " samples";
        ASSERT_EQ(drawn.width, quad.width);
        ASSERT_EQ(drawn.height, quad.height);
        const size_t bytes = static_cast<size_t>(drawn.width) * drawn.height * 4;
        size_t first = bytes;
        for (size_t i = 0; i < bytes && first == bytes; ++i) {
            if (drawn.getPixels()[i] != quad.getPixels()[i]) first = i;
        }
        EXPECT_EQ(first, bytes) << samples << " samples: first difference at pixel " << first / 4 % drawn.width << ","
                                << first / 4 / drawn.width;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << samples << " samples";
    }
}
