// Textures in a real window: storage sizes and texture coordinates, uploads
// and screen grabs, the drawn quad read back pixel by pixel (anchors, centre
// mode, edge inset, colour modulation), GL object lifetime and the warnings.
#include "glint.h"
#include "platform/ofPlatform.h"
#include "support/capture.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glintTest::kBlue;
using glintTest::kGreen;
using glintTest::kRed;
using glintTest::kWhite;
using glintTest::Rgb;
using glintTest::solidRgb;
using glintTest::twoBandsRgb;

// A fixture for tests that draw into a cleared window and read pixels back. The tests share GL
// state and global drawing switches such as the rectangle mode, the edge inset and the
// rectangle-texture preference, so a test that changes one of these switches sets it back before
// it ends.
class TextureTest : public glintTest::BlankWindowTest {
protected:
    // A texture of one colour, w x h, with nearest filtering so pixels read back exactly.
    void makeSolid(ofTexture& texture, int w, int h, Rgb colour, bool useRectangle = false) {
        // Allocation comes first because the filters and the upload both act on the texture object
        // it makes. The upload has the same size as the allocation, so with power-of-two sides the
        // picture fills the storage and maxS is 1.
        texture.allocate(w, h, GL_RGB, useRectangle);
        texture.setFilters(GL_NEAREST, GL_NEAREST);
        const std::vector<unsigned char> bytes = solidRgb(w, h, colour);
        texture.loadData(bytes.data(), w, h, GL_RGB);
    }

    // Checks that the drawn white area spans window columns [x0, x1) and rows
    // [y0, y1) (clipped to the window) on black.
    void expectCovers(int x0, int x1, int y0, int y1) {
        // Clipping keeps the sample points inside the window when a quad starts off it. For
        // columns [-6, 26) left becomes 0 and midX 13, so the row checks still look at a visible
        // column.
        const int left = x0 < 0 ? 0 : x0;
        const int top = y0 < 0 ? 0 : y0;
        const int midX = (left + x1) / 2;
        const int midY = (top + y1) / 2;
        // The bounds are half-open: column x1 - 1 must still be white and column x1 already black.
        // The tolerance of 0 makes a quad that is one pixel off, or has a blended edge, fail.
        EXPECT_PIXEL_NEAR(left, midY, 255, 255, 255, 0);
        EXPECT_PIXEL_NEAR(x1 - 1, midY, 255, 255, 255, 0);
        EXPECT_PIXEL_NEAR(x1, midY, 0, 0, 0, 0);
        // A quad starting at or left of column 0 has no window column before it to check, so the
        // outer check is left out there.
        if (x0 > 0) {
            EXPECT_PIXEL_NEAR(x0 - 1, midY, 0, 0, 0, 0);
        }
        EXPECT_PIXEL_NEAR(midX, top, 255, 255, 255, 0);
        EXPECT_PIXEL_NEAR(midX, y1 - 1, 255, 255, 255, 0);
        EXPECT_PIXEL_NEAR(midX, y1, 0, 0, 0, 0);
        // As with the columns, row y0 - 1 exists only when the quad starts below the top row.
        if (y0 > 0) {
            EXPECT_PIXEL_NEAR(midX, y0 - 1, 0, 0, 0, 0);
        }
    }

    // Width of level 0 of the texture's storage as GL sees it.
    static GLint glStorageWidth(ofTexture& texture) {
        // Asks GL itself instead of trusting the recorded storageWidth, so a test can compare the
        // two. The query reads whichever texture is bound to the target, hence the bind around it.
        // The target comes from the texture because rectangle and power-of-two storage use
        // different ones.
        GLint w = 0;
        texture.bind();
        glGetTexLevelParameteriv(texture.textureData.target, 0, GL_TEXTURE_WIDTH, &w);
        texture.unbind();
        return w;
    }

    // Rectangle storage depends on this extension. Tests that need it skip or leave out that part
    // when the driver lacks it, so the remaining checks still run.
    static bool haveRectangleTextures() { return ofPlatformHasGLExtension("GL_ARB_texture_rectangle"); }
};

// A requested size and the storage expected for it. The storage sides are floats because they are
// compared directly with the float fields of ofTextureData.
struct PowerOfTwoCase {
    int w;
    int h;
    float storageW;
    float storageH;
};

TEST_F(TextureTest, PowerOfTwoStorageRoundsUpEachSide) {
    // Sides round up separately: 100 x 60 becomes 128 x 64, while 64 and 1024 are powers of two
    // already and stay. 33 shows that one past a power goes to the next, 64, and an empty 0 x 0
    // request still gets 1 x 1 storage.
    const PowerOfTwoCase cases[] = {{100, 60, 128, 64}, {1, 1, 1, 1}, {0, 0, 1, 1}, {64, 33, 64, 64}, {3, 1024, 4, 1024}};
    for (const PowerOfTwoCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ofTexture texture;
        texture.allocate(c.w, c.h, GL_RGB, false);
        const ofTextureData data = texture.getTextureData();
        EXPECT_TRUE(data.allocated);
        EXPECT_EQ(data.target, GL_TEXTURE_2D);
        EXPECT_EQ(data.storageWidth, c.storageW);
        EXPECT_EQ(data.storageHeight, c.storageH);
        // Before an upload the far-edge coordinates span the whole storage, even where the
        // requested size is smaller. Uploading 100 x 60 into the 128 x 64 storage later pulls them
        // in to 0.78125 and 0.9375.
        EXPECT_EQ(data.maxS, 1.0f);
        EXPECT_EQ(data.maxT, 1.0f);
        // The size reported to callers is the requested one, not the rounded one: 100, not 128.
        EXPECT_EQ(data.width, static_cast<float>(c.w));
        EXPECT_EQ(data.height, static_cast<float>(c.h));
        EXPECT_EQ(data.internalFormat, GL_RGB);
        // For GL_RGB storage, allocation alone records GL_LUMINANCE as the upload format. The
        // first loadData replaces it with the format of the data it is given.
        EXPECT_EQ(data.uploadFormat, GL_LUMINANCE);
        EXPECT_EQ(data.pixelType, GL_UNSIGNED_BYTE);
        EXPECT_NE(data.textureId, 0u);
        EXPECT_EQ(glStorageWidth(texture), static_cast<GLint>(c.storageW));
    }
}

TEST_F(TextureTest, UploadSetsPictureSizeAndFarEdgeCoordinates) {
    ofTexture texture;
    texture.allocate(100, 60, GL_RGB, false);
    const std::vector<unsigned char> bytes = solidRgb(100, 60, kRed);
    texture.loadData(bytes.data(), 100, 60, GL_RGB);
    const ofTextureData data = texture.getTextureData();
    // The picture ends part way into the storage: 100 / 128 = 0.78125 across and 60 / 64 = 0.9375
    // down. Drawing up to 1.0 would show texels that were not uploaded.
    EXPECT_FLOAT_EQ(data.maxS, 0.78125f);
    EXPECT_FLOAT_EQ(data.maxT, 0.9375f);
    EXPECT_EQ(data.uploadFormat, GL_RGB);
    EXPECT_FALSE(data.flipped);
    EXPECT_EQ(texture.getWidth(), 100.0f);
    EXPECT_EQ(texture.getHeight(), 60.0f);

    // A smaller picture later uses less of the same storage.
    texture.loadData(bytes.data(), 64, 16, GL_RGB);
    // The storage stays 128 x 64, so the edges become 64 / 128 and 16 / 64. The 100 x 60 buffer is
    // larger than this upload needs, so reading from it stays in bounds.
    EXPECT_FLOAT_EQ(texture.textureData.maxS, 0.5f);
    EXPECT_FLOAT_EQ(texture.textureData.maxT, 0.25f);
    EXPECT_EQ(texture.getWidth(), 64.0f);
}

TEST_F(TextureTest, RectangleStorageIsThePictureSize) {
    if (!haveRectangleTextures()) GTEST_SKIP() << "the driver offers no rectangle textures";
    ofTexture texture;
    texture.allocate(100, 60, GL_RGB, true);
    EXPECT_EQ(texture.textureData.target, GL_TEXTURE_RECTANGLE_ARB);
    EXPECT_EQ(texture.textureData.storageWidth, 100.0f);
    EXPECT_EQ(texture.textureData.storageHeight, 60.0f);
    // Rectangle textures are addressed in texels, not in fractions from 0 to 1, so the far edge is
    // the picture size itself.
    EXPECT_EQ(texture.textureData.maxS, 100.0f);
    EXPECT_EQ(texture.textureData.maxT, 60.0f);
    EXPECT_EQ(glStorageWidth(texture), 100);

    // A quarter-size upload moves only the far edge, to 50 x 30. There is no division by the
    // storage size as there is for power-of-two textures.
    const std::vector<unsigned char> bytes = solidRgb(50, 30, kRed);
    texture.loadData(bytes.data(), 50, 30, GL_RGB);
    EXPECT_EQ(texture.textureData.maxS, 50.0f);
    EXPECT_EQ(texture.textureData.maxT, 30.0f);
}

TEST_F(TextureTest, ThreeArgumentAllocateFollowsTheRectanglePreference) {
    if (!haveRectangleTextures()) GTEST_SKIP() << "the driver offers no rectangle textures";
    // The test counts on the preference being on when it starts. The three-argument allocate reads
    // it at the time of the call, so one texture can change target from one allocation to the
    // next.
    EXPECT_TRUE(ofGetUsingRectangleTextures());
    ofTexture texture;
    texture.allocate(100, 60, GL_RGBA);
    EXPECT_EQ(texture.textureData.target, GL_TEXTURE_RECTANGLE_ARB);

    ofDisableRectangleTextures();
    EXPECT_FALSE(ofGetUsingRectangleTextures());
    texture.allocate(100, 60, GL_RGBA);
    EXPECT_EQ(texture.textureData.target, GL_TEXTURE_2D);
    // The switch back to GL_TEXTURE_2D also brings the rounding back: 100 becomes 128.
    EXPECT_EQ(texture.textureData.storageWidth, 128.0f);

    // This checks the way back and also leaves the global preference as the test found it. The
    // EXPECT checks above do not stop the test, so this line is reached even if one of them fails.
    ofEnableRectangleTextures();
    EXPECT_TRUE(ofGetUsingRectangleTextures());
    texture.allocate(100, 60, GL_RGBA);
    EXPECT_EQ(texture.textureData.target, GL_TEXTURE_RECTANGLE_ARB);
}

// One combination of storage kind and inset switch, with the colours that tell whether the
// picture's outer columns were shown: red and blue if they were, green if they were cut off.
struct InsetCase {
    const char* name;
    bool useRectangle;
    bool inset;
    Rgb firstColumn;  // drawn colour of the quad's first and last columns
    Rgb lastColumn;
};

// A 100x60 picture with a red first column and a blue last column, drawn at
// its own size with nearest filtering: the edge inset moves power-of-two
// textures one texel in, so the outer columns are not shown.
TEST_F(TextureTest, EdgeInsetAppliesToPowerOfTwoTexturesOnly) {
    // The third case has the switch on and still expects the outer columns, which is what shows
    // that rectangle textures ignore it.
    const InsetCase cases[] = {
        {"power of two, inset", false, true, kGreen, kGreen},
        {"power of two, no inset", false, false, kRed, kBlue},
        {"rectangle, inset switch on", true, true, kRed, kBlue},
    };
    std::vector<unsigned char> bytes = solidRgb(100, 60, kGreen);
    for (int row = 0; row < 60; ++row) {
        // A row is 100 pixels of 3 bytes, 300 bytes, so the last pixel starts at byte 297 of its
        // row.
        unsigned char* first = &bytes[static_cast<size_t>(row) * 300];
        first[0] = 255, first[1] = 0, first[2] = 0;
        unsigned char* last = first + 99 * 3;
        last[0] = 0, last[1] = 0, last[2] = 255;
    }
    for (const InsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving on instead of skipping the test keeps the two power-of-two results on drivers
        // without rectangle textures.
        if (c.useRectangle && !haveRectangleTextures()) continue;
        // The inset is a global switch, so it is set for each case before anything is drawn.
        c.inset ? ofEnableTextureEdgeInset() : ofDisableTextureEdgeInset();
        glintTest::clearWindow(0, 0, 0);
        ofTexture texture;
        texture.allocate(100, 60, GL_RGB, c.useRectangle);
        texture.setFilters(GL_NEAREST, GL_NEAREST);
        texture.loadData(bytes.data(), 100, 60, GL_RGB);
        texture.draw(0, 0, 100, 60);
        // Columns 0 and 99 are the outermost of the 100 drawn, and column 100 lies just past the
        // quad. Drawing at the picture's own size makes a single hidden column visible in these
        // samples.
        EXPECT_PIXEL_NEAR(0, 30, c.firstColumn.r, c.firstColumn.g, c.firstColumn.b, 0);
        EXPECT_PIXEL_NEAR(99, 30, c.lastColumn.r, c.lastColumn.g, c.lastColumn.b, 0);
        EXPECT_PIXEL_NEAR(50, 30, 0, 255, 0, 0);
        EXPECT_PIXEL_NEAR(100, 30, 0, 0, 0, 0);
    }
    // If the rectangle case was left out, the case before it has left the inset off, so it is
    // turned on again here for later tests.
    ofEnableTextureEdgeInset();
}

TEST_F(TextureTest, TooBigUploadLogsAndChangesNothing) {
    ofTexture texture;
    makeSolid(texture, 100, 60, kRed);
    const ofTextureData before = texture.textureData;
    // The red texture's storage is 128 x 64, so 129 and 65 are each one texel too many. Each size
    // below breaks the limit on one side only, which shows that both sides are checked. This
    // buffer is big enough for either size.
    const std::vector<unsigned char> blue = solidRgb(129, 65, kBlue);
    for (const auto& size : {std::pair<int, int>{129, 10}, {10, 65}}) {
        const std::string out =
            glintTest::capturedStdout([&] { texture.loadData(blue.data(), size.first, size.second, GL_RGB); });
        EXPECT_EQ(out, "OF_ERROR: image data too big for allocated texture. not uploading...\n");
    }
    // The refusal must come before any bookkeeping changes. Otherwise the old texels would be
    // drawn with the size and coordinates of a picture that was not uploaded.
    EXPECT_EQ(texture.textureData.width, before.width);
    EXPECT_EQ(texture.textureData.height, before.height);
    EXPECT_EQ(texture.textureData.maxS, before.maxS);
    EXPECT_EQ(texture.textureData.maxT, before.maxT);
    texture.draw(0, 0);
    // Both the red texels and the 100-pixel width must have survived, so column 50 is red and
    // column 100 is background.
    EXPECT_PIXEL_NEAR(50, 30, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(100, 30, 0, 0, 0, 0);
}

TEST_F(TextureTest, NegativeUploadSizeIsRefused) {
    ofTexture texture;
    makeSolid(texture, 32, 32, kRed);
    const std::vector<unsigned char> blue = solidRgb(32, 32, kBlue);
    // A check against the upper limit alone would let -4 pass, since it is less than 32, so
    // negative sizes need a check of their own. The message quotes the size as it was given.
    const std::string out = glintTest::capturedStdout([&] { texture.loadData(blue.data(), -4, 8, GL_RGB); });
    EXPECT_EQ(out, "OF_ERROR: ofTexture - negative picture size -4 x 8. not uploading...\n");
    EXPECT_EQ(texture.getWidth(), 32.0f);
    EXPECT_EQ(texture.textureData.maxS, 1.0f);
}

// A rectangle mode, a way of setting the anchor and the window area the quad should then cover, as
// half-open ranges for expectCovers.
struct AnchorCase {
    const char* name;
    int rectMode;
    int anchorKind;  // 0 none, 1 fraction, 2 point, 3 set then reset
    float ax;
    float ay;
    int x0, x1, y0, y1;  // expected coverage
};

// A 32x32 white texture drawn at (10, 20) with size 32x32.
TEST_F(TextureTest, AnchorsAndCentreModeMoveTheQuad) {
    // Half of 32 is 16. The anchor alone moves the left edge from 10 to -6, centre mode alone does
    // the same, and the two add up to -22. An anchor point is taken off in pixels: 10 - 5 = 5 and
    // 20 - 7 = 13.
    const AnchorCase cases[] = {
        {"corner, no anchor", RECT_MODE_CORNER, 0, 0, 0, 10, 42, 20, 52},
        {"corner, anchor fraction 0.5", RECT_MODE_CORNER, 1, 0.5f, 0.5f, -6, 26, 4, 36},
        {"centre, anchor fraction 0.5", RECT_MODE_CENTER, 1, 0.5f, 0.5f, -22, 10, -12, 20},
        {"centre, no anchor", RECT_MODE_CENTER, 0, 0, 0, -6, 26, 4, 36},
        {"corner, anchor point (5, 7)", RECT_MODE_CORNER, 2, 5, 7, 5, 37, 13, 45},
        {"corner, anchor reset", RECT_MODE_CORNER, 3, 0.5f, 0.5f, 10, 42, 20, 52},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        glintTest::clearWindow(0, 0, 0);
        ofSetRectMode(c.rectMode);
        // A new texture for each case keeps an anchor from one case out of the next.
        ofTexture texture;
        makeSolid(texture, 32, 32, kWhite);
        if (c.anchorKind == 1) texture.setAnchorFraction(c.ax, c.ay);
        if (c.anchorKind == 2) texture.setAnchorPoint(c.ax, c.ay);
        // An anchor is set first so that the reset has something to undo. The quad must then land
        // where it does with no anchor.
        if (c.anchorKind == 3) {
            texture.setAnchorFraction(c.ax, c.ay);
            texture.resetAnchor();
        }
        texture.draw(10, 20, 32, 32);
        expectCovers(c.x0, c.x1, c.y0, c.y1);
    }
    // The rectangle mode is global and the last centre case is not the only one that sets it, so
    // corner mode is put back for later tests.
    ofSetRectMode(RECT_MODE_CORNER);
}

TEST_F(TextureTest, AnchorFractionScalesWithTheDrawnSize) {
    ofTexture texture;
    makeSolid(texture, 32, 32, kWhite);
    texture.setAnchorFraction(0.25f, 0.5f);
    // The offset is 64 * 0.25 and 16 * 0.5, giving 84 to 148 and 92 to 108. Had the fraction been
    // taken of the 32 x 32 picture, the offset would be (8, 16) and the checks would fail.
    texture.draw(100, 100, 64, 16);  // offset (16, 8)
    expectCovers(84, 148, 92, 108);
}

TEST_F(TextureTest, TwoArgumentDrawUsesThePictureSize) {
    ofTexture texture;
    texture.allocate(64, 64, GL_RGB, false);
    // The picture is smaller than its 64 x 64 storage on purpose. Drawing at the storage size
    // would reach column 69 instead of stopping at 25.
    const std::vector<unsigned char> bytes = solidRgb(20, 10, kWhite);
    texture.loadData(bytes.data(), 20, 10, GL_RGB);
    texture.draw(5, 5);
    expectCovers(5, 25, 5, 15);
}

TEST_F(TextureTest, FirstRowIsDrawnAtTheTop) {
    ofTexture texture;
    texture.allocate(16, 16, GL_RGB, false);
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    const std::vector<unsigned char> bytes = twoBandsRgb(16, 16, kRed, kBlue);
    texture.loadData(bytes.data(), 16, 16, GL_RGB);
    // Enlarged four times, window row 5 shows picture row 1 and row 58 shows picture row 14, both
    // well away from the boundary between the bands.
    texture.draw(0, 0, 64, 64);
    EXPECT_PIXEL_NEAR(32, 5, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(32, 58, 0, 0, 255, 0);
}

// Another texture unit left active (server side, client side or both) by
// the sketch: the picture is still drawn whole, with both units as they were.
TEST_F(TextureTest, DrawsWholeWithAnotherTextureUnitLeftActive) {
    ofTexture texture;
    texture.allocate(16, 16, GL_RGB, false);
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    const std::vector<unsigned char> bytes = twoBandsRgb(16, 16, kRed, kBlue);
    texture.loadData(bytes.data(), 16, 16, GL_RGB);
    // The server-side unit governs binding and enabling, the client-side unit governs the texture
    // coordinate array. The cases move the first, the second and then both, since handling one
    // correctly says nothing about the other.
    const struct {
        GLenum active, clientActive;
    } cases[] = {{GL_TEXTURE3, GL_TEXTURE0}, {GL_TEXTURE0, GL_TEXTURE2}, {GL_TEXTURE1, GL_TEXTURE1}};
    for (const auto& c : cases) {
        glintTest::clearWindow(0, 0, 0);
        glActiveTexture(c.active);
        glClientActiveTexture(c.clientActive);
        texture.draw(0, 0, 64, 64);
        // The second quad sits at column 80, clear of the first one's 64 columns, so draw and
        // drawQuads are checked separately in the same window.
        const ofDrawQuad quad{80, 0, 64, 64, 255, 255, 255, 255};
        texture.drawQuads(&quad, 1);
        // Both units are read before they are set back to 0, which would wipe out what is being
        // tested. The reset comes before the checks so that the next case's clearing starts from
        // unit 0.
        GLint active = 0, clientActive = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(active, static_cast<GLint>(c.active));
        EXPECT_EQ(clientActive, static_cast<GLint>(c.clientActive));
        // Column 32 is the middle of the quad from draw, and 112 = 80 + 32 the middle of the one
        // from drawQuads.
        for (int x : {32, 112}) {
            EXPECT_PIXEL_NEAR(x, 5, 255, 0, 0, 0) << "unit " << c.active - GL_TEXTURE0;
            EXPECT_PIXEL_NEAR(x, 58, 0, 0, 255, 0) << "unit " << c.active - GL_TEXTURE0;
        }
    }
}

TEST_F(TextureTest, DrawIsModulatedByTheCurrentColour) {
    ofTexture texture;
    makeSolid(texture, 8, 8, Rgb{200, 100, 50});
    ofSetColor(128, 255, 255);
    texture.draw(0, 0, 40, 40);
    // Red is 200 * 128 / 255, about 100.4, while a channel at 255 leaves the picture's value
    // alone. The tolerance of 1 allows for rounding in the driver.
    EXPECT_PIXEL_NEAR(20, 20, 100, 100, 50, 1);
}

TEST_F(TextureTest, DrawLeavesTheTargetAndTexCoordArrayOff) {
    ofTexture texture;
    makeSolid(texture, 8, 8, kWhite);
    // The vertex array is switched off first, so finding it on afterwards shows that draw itself
    // turns it on and leaves it on.
    glDisableClientState(GL_VERTEX_ARRAY);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    texture.draw(30, 40, 8, 8);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // The values are compared exactly: popping the saved matrix restores it bit for bit, while
    // translating back could leave rounding errors.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], before[i]);  // the translation was popped
}

TEST_F(TextureTest, UnallocatedTextureDrawsAnUntexturedQuadSilently) {
    ofTexture texture;
    ofSetColor(255, 0, 0);
    // Without storage there is nothing to sample, yet the quad is still drawn in the plain current
    // colour and nothing is logged. It covers columns 10 to 29, so column 30 stays black.
    const std::string out = glintTest::capturedStdout([&] { texture.draw(10, 10, 20, 20); });
    EXPECT_EQ(out, "");
    EXPECT_PIXEL_NEAR(20, 20, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(30, 20, 0, 0, 0, 0);
}

TEST_F(TextureTest, ReallocationDeletesThePreviousObject) {
    ofTexture texture;
    texture.allocate(16, 16, GL_RGB, false);
    const GLuint first = texture.textureData.textureId;
    // If the first object did not exist, the later check that it is gone would pass for the wrong
    // reason, so the test stops here.
    ASSERT_TRUE(glIsTexture(first));
    texture.allocate(32, 32, GL_RGB, false);
    const GLuint second = texture.textureData.textureId;
    // GL hands out only names that are not in use, so getting the same name back also proves the delete.
    EXPECT_TRUE(second == first || !glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
}

TEST_F(TextureTest, ClearDeletesTheObjectExactlyOnce) {
    // Declared outside the inner block so that it outlives the other texture and its destructor.
    ofTexture survivor;
    {
        ofTexture texture;
        texture.allocate(16, 16, GL_RGB, false);
        // The name is kept because clear sets textureId to 0, and without it there would be
        // nothing left to ask GL about.
        const GLuint name = texture.textureData.textureId;
        texture.clear();
        EXPECT_FALSE(texture.isAllocated());
        EXPECT_EQ(texture.textureData.textureId, 0u);
        EXPECT_FALSE(glIsTexture(name));

        // Another texture may now get the freed name; clearing again and
        // destroying the first must leave it alone.
        survivor.allocate(16, 16, GL_RGB, false);
        // By now textureId is 0, so this call and the destructor at the end of the block must
        // delete nothing. If the old name were still used, the survivor's object could be the one
        // deleted.
        texture.clear();
    }
    EXPECT_TRUE(glIsTexture(survivor.textureData.textureId));
}

TEST_F(TextureTest, GetTextureDataOfUnallocatedTextureLogsAnError) {
    ofTexture texture;
    ofTextureData data;
    const std::string out = glintTest::capturedStdout([&] { data = texture.getTextureData(); });
    EXPECT_EQ(out, "OF_ERROR: getTextureData() - texture has not been allocated\n");
    // The caller still gets a usable description: marked as not allocated, with GL_TEXTURE_2D as
    // its target.
    EXPECT_FALSE(data.allocated);
    EXPECT_EQ(data.target, GL_TEXTURE_2D);

    texture.allocate(4, 4, GL_RGB, false);
    EXPECT_EQ(glintTest::capturedStdout([&] { texture.getTextureData(); }), "");
}

TEST_F(TextureTest, CopyAndAssignmentWarnAndShareNothing) {
    ofTexture original;
    makeSolid(original, 16, 16, kRed);
    const GLuint name = original.textureData.textureId;

    // The copy lives and dies inside the lambda, so a message from its destructor would be
    // captured too, and the check on the original's object runs after that destructor.
    std::string out = glintTest::capturedStdout([&] {
        ofTexture copy(original);
        EXPECT_FALSE(copy.isAllocated());
        EXPECT_EQ(copy.textureData.textureId, 0u);
    });
    EXPECT_EQ(out,
              "OF_WARNING: overloaded ofTexture copy constructor to do nothing. please use FBO or other means to copy "
              "textures\n");
    EXPECT_TRUE(glIsTexture(name));  // the copy's destruction left the original's object alone

    ofTexture target;
    makeSolid(target, 8, 8, kBlue);
    const GLuint targetName = target.textureData.textureId;
    out = glintTest::capturedStdout([&] { target = original; });
    EXPECT_EQ(out,
              "OF_WARNING: overloaded ofTexture = operator to do nothing. please use FBO or other means to copy "
              "textures\n");
    // Assignment must keep the target's own object and size. Taking over the original's name would
    // leak the blue texture and leave two owners deleting the red one.
    EXPECT_EQ(target.textureData.textureId, targetName);
    EXPECT_EQ(target.getWidth(), 8.0f);
    EXPECT_EQ(original.textureData.textureId, name);
    // Drawing both shows that the pictures themselves are intact, not just the recorded names.
    target.draw(0, 0, 10, 10);
    original.draw(20, 0, 10, 10);
    EXPECT_PIXEL_NEAR(5, 5, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(25, 5, 255, 0, 0, 0);
}

TEST_F(TextureTest, TexCoordsFromPixelsAndFractions) {
    ofTexture unallocated;
    // With no storage there is no size to divide by, so both conversions give the zero point.
    const ofPoint none = unallocated.texCoordFromPixel(50, 30);
    EXPECT_EQ(none.x + none.y + none.z, 0.0f);
    const ofPoint noneFrac = unallocated.texCoordFromFraction(0.5f, 0.5f);
    EXPECT_EQ(noneFrac.x + noneFrac.y + noneFrac.z, 0.0f);

    ofTexture pow2;
    pow2.allocate(100, 60, GL_RGB, false);
    const std::vector<unsigned char> bytes = solidRgb(100, 60, kRed);
    pow2.loadData(bytes.data(), 100, 60, GL_RGB);
    ofPoint p = pow2.texCoordFromPixel(50, 30);
    // Pixels are divided by the storage size: 50 / 128 and 30 / 64.
    EXPECT_FLOAT_EQ(p.x, 0.390625f);
    EXPECT_FLOAT_EQ(p.y, 0.46875f);
    // A fraction is taken of the picture, not of the storage, so 1.0 gives the picture's far edge,
    // 100 / 128, and 0.5 gives half of 60 / 64.
    p = pow2.texCoordFromFraction(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 0.78125f);
    EXPECT_FLOAT_EQ(p.y, 0.46875f);

    // The power-of-two checks have already run, so the test ends here instead of being reported as
    // skipped.
    if (!haveRectangleTextures()) return;
    ofTexture rect;
    rect.allocate(100, 60, GL_RGB, true);
    p = rect.texCoordFromPixel(50, 30);
    // In rectangle storage a pixel position is already a texture coordinate. Fractions scale with
    // the size, here the allocated one as nothing was uploaded: 0.25 * 100 = 25 and 0.5 * 60 = 30.
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_EQ(p.y, 30.0f);
    p = rect.texCoordFromFraction(0.25f, 0.5f);
    EXPECT_EQ(p.x, 25.0f);
    EXPECT_EQ(p.y, 30.0f);
}

TEST_F(TextureTest, WrapModesAndFiltersReachGL) {
    ofTexture texture;
    texture.allocate(16, 16, GL_RGB, false);
    GLint value = 0;
    // GL answers these queries for the texture currently bound, so the texture must be bound while
    // they run.
    texture.bind();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    texture.unbind();

    // The setters are called with the texture unbound, so they have to bind it themselves, and
    // must leave the target disabled afterwards. Different values for S and T, and for the two
    // filters, would expose swapped arguments.
    texture.setWrapModes(GL_REPEAT, GL_MIRRORED_REPEAT);
    texture.setFilters(GL_NEAREST, GL_LINEAR);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    texture.bind();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_MIRRORED_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    texture.unbind();
}

TEST_F(TextureTest, BindEnablesAndBindsUnbindDisables) {
    ofTexture texture;
    texture.allocate(16, 16, GL_RGB, false);
    texture.bind();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.textureData.textureId);
    texture.unbind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureTest, UploadRestoresTheUnpackAlignment) {
    // An alignment of 8 would make GL read the 9-byte rows 16 bytes apart, so the upload has to
    // change it for a while. It is also not GL's default of 4, so a reset to the default would not
    // pass for a restore.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    ofTexture texture;
    texture.allocate(3, 3, GL_RGB, false);
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    // Rows of 9 bytes (red, green, blue) come out right only when read
    // tightly packed; the padding keeps a wrong pitch inside the buffer.
    std::vector<unsigned char> bytes = solidRgb(3, 1, kRed);
    for (Rgb colour : {kGreen, kBlue}) {
        const std::vector<unsigned char> row = solidRgb(3, 1, colour);
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    // At a pitch of 16 bytes the third row would end at byte 41, which is still within 64.
    bytes.resize(64, 0);
    texture.loadData(bytes.data(), 3, 3, GL_RGB);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    // Each texel becomes 10 x 10 pixels, so rows 5, 15 and 25 are the middles of the three picture
    // rows.
    glintTest::drawTexelExact(texture, 0, 0, 30, 30);
    EXPECT_PIXEL_NEAR(5, 5, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(5, 15, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(5, 25, 0, 0, 255, 0);
}

// A float storage format and the upload format that allocation should choose for it.
struct FloatCase {
    int internalFormat;
    int uploadFormat;
};

TEST_F(TextureTest, FloatInternalFormatsUploadFloats) {
    const FloatCase cases[] = {
        {GL_RGBA32F_ARB, GL_RGBA}, {GL_RGB32F_ARB, GL_RGB}, {GL_LUMINANCE32F_ARB, GL_LUMINANCE}};
    for (const FloatCase& c : cases) {
        ofTexture texture;
        texture.allocate(2, 2, c.internalFormat, false);
        // Here allocation picks an upload format with matching channels and GL_FLOAT, unlike plain
        // GL_RGB storage, which starts out as GL_LUMINANCE with bytes.
        EXPECT_EQ(texture.textureData.uploadFormat, c.uploadFormat);
        EXPECT_EQ(texture.textureData.pixelType, GL_FLOAT);
    }

    ofTexture texture;
    texture.allocate(2, 1, GL_RGBA32F_ARB, false);
    texture.setFilters(GL_NEAREST, GL_NEAREST);
    // Two RGBA texels, side by side. The green of 0.5 becomes 127.5 in an 8-bit window, hence 128
    // with a tolerance of 1 below.
    const float texels[] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f};
    texture.loadData(texels, 2, 1, GL_RGBA);
    glintTest::drawTexelExact(texture, 0, 0, 40, 20);
    EXPECT_PIXEL_NEAR(10, 10, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(30, 10, 0, 128, 255, 1);
}

// A grab (red above blue on screen) drawn centred on (300, 300), alone and
// through drawQuads, in both rectangle modes, shows red above blue.
TEST_F(TextureTest, ScreenGrabIsDrawnUpright) {
    glintTest::rawBlock(100, 100, 40, 20, kRed);
    glintTest::rawBlock(100, 120, 40, 20, kBlue);
    ofTexture texture;
    texture.allocate(40, 40, GL_RGB, false);
    texture.loadFromScreen(100, 100, 40, 40);
    // GL counts framebuffer rows from the bottom, so grabbed rows are stored the other way up from
    // uploaded ones. The flag tells drawing to turn the picture over.
    EXPECT_TRUE(texture.textureData.flipped);
    EXPECT_EQ(texture.textureData.uploadFormat, GL_RGB);
    EXPECT_FLOAT_EQ(texture.textureData.maxS, 40.0f / 64.0f);

    // The current colour multiplies the texels, so it has to be white for the grabbed colours to
    // come back unchanged.
    ofSetColor(255, 255, 255);
    for (int mode : {RECT_MODE_CORNER, RECT_MODE_CENTER}) {
        for (bool batched : {false, true}) {
            SCOPED_TRACE(std::string(mode == RECT_MODE_CENTER ? "centre" : "corner") + (batched ? ", drawQuads" : ", draw"));
            glintTest::clearWindow(0, 0, 0);
            ofSetRectMode(mode);
            // Half of 40 is 20, so corner mode starts at 280 to cover the same 280 to 320 that
            // centre mode covers around 300. Rows 285 and 315 then fall in the upper and lower
            // halves in both modes.
            const float at = mode == RECT_MODE_CENTER ? 300.0f : 280.0f;
            const ofDrawQuad quad{at, at, 40, 40, 255, 255, 255, 255};
            batched ? texture.drawQuads(&quad, 1) : texture.draw(at, at);
            EXPECT_PIXEL_NEAR(300, 285, 255, 0, 0, 0);
            EXPECT_PIXEL_NEAR(300, 315, 0, 0, 255, 0);
        }
    }
    ofSetRectMode(RECT_MODE_CORNER);
}

TEST_F(TextureTest, RefusedScreenGrabLeavesThePictureUpright) {
    ofTexture texture;
    texture.allocate(32, 32, GL_RGB, false);
    const std::vector<unsigned char> bytes = twoBandsRgb(32, 32, kRed, kBlue);
    texture.loadData(bytes.data(), 32, 32, GL_RGB);
    // 40 x 40 does not fit in 32 x 32. The size must be checked before the flipped flag is set, or
    // the old upright picture would be drawn upside down.
    const std::string out = glintTest::capturedStdout([&] { texture.loadFromScreen(0, 0, 40, 40); });
    EXPECT_EQ(out, "OF_ERROR: image data too big for allocated texture. not uploading...\n");
    EXPECT_FALSE(texture.textureData.flipped);
    EXPECT_EQ(texture.getWidth(), 32.0f);
    texture.draw(0, 0);
    EXPECT_PIXEL_NEAR(16, 4, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(16, 28, 0, 0, 255, 0);
}

TEST_F(TextureTest, UploadAfterAScreenGrabIsUprightAgain) {
    ofTexture texture;
    texture.allocate(32, 32, GL_RGB, false);
    texture.loadFromScreen(0, 0, 32, 32);
    const std::vector<unsigned char> bytes = twoBandsRgb(32, 32, kRed, kBlue);
    texture.loadData(bytes.data(), 32, 32, GL_RGB);
    // The flag belongs to the grab, so an upload has to clear it. If it stayed set, the blue band
    // would appear at the top.
    EXPECT_FALSE(texture.textureData.flipped);
    texture.draw(0, 0);
    EXPECT_PIXEL_NEAR(16, 4, 255, 0, 0, 0);
}

TEST_F(TextureTest, StorageBeyondTheDriverLimitIsRefused) {
    GLint limit = 0;
    // The limit differs between drivers, so both the failing size and the expected message are
    // built from the value read here.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ofTexture texture;
    makeSolid(texture, 16, 16, kRed);
    const ofTextureData before = texture.textureData;
    // Past 2^30 the power of two stops at 2^30 instead of overflowing.
    for (const auto& size : {std::pair<int, int>{(1 << 30) + 1, 1}, {1, limit + 1}, {-1, 16}}) {
        const std::string out = glintTest::capturedStdout([&] { texture.allocate(size.first, size.second, GL_RGB, false); });
        EXPECT_EQ(out, "OF_ERROR: ofTexture - " + std::to_string(size.first) + " x " + std::to_string(size.second) +
                           " is beyond the texture size limit of " + std::to_string(limit) + ". not allocating...\n");
    }
    // A refused allocation must leave the old object, its storage and its picture in place, so
    // deleting it before the size check would fail here.
    EXPECT_EQ(texture.textureData.textureId, before.textureId);
    EXPECT_EQ(texture.textureData.storageWidth, 16.0f);
    EXPECT_EQ(texture.getWidth(), 16.0f);
    texture.draw(0, 0);
    EXPECT_PIXEL_NEAR(8, 8, 255, 0, 0, 0);
}

}  // namespace

namespace {

// How many pixels of the w x h area at (x0, y0) of the window differ from the
// picture (mirrored across when mirror is set) by more than tolerance; the
// first is named in message.
int differingPixels(const std::vector<unsigned char>& picture, int w, int h, int x0, int y0, bool mirror,
                    std::string& message) {
    int width = 0, height = 0;
    // The window is read once for the whole area. Its rows are the window's width apart, while the
    // picture's are w apart, so the two offsets below use different pitches. The area must lie
    // inside the window, as the indexes are not checked.
    const std::vector<unsigned char> window = glintTest::readWindow(width, height);
    int count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // When mirrored, window column x shows picture column w - 1 - x: with w = 40, column 0
            // is compared with picture column 39.
            const unsigned char* want = &picture[(static_cast<size_t>(y) * w + (mirror ? w - 1 - x : x)) * 3];
            const unsigned char* got = &window[(static_cast<size_t>(y0 + y) * width + x0 + x) * 3];
            for (int k = 0; k < 3; ++k) {
                // One level of difference in a channel is accepted as rounding.
                if (std::abs(want[k] - got[k]) > 1) {
                    if (count == 0) {
                        message = "at " + std::to_string(x0 + x) + "," + std::to_string(y0 + y) + " expected " +
                                  std::to_string(want[0]) + "," + std::to_string(want[1]) + "," + std::to_string(want[2]) +
                                  " observed " + std::to_string(got[0]) + "," + std::to_string(got[1]) + "," +
                                  std::to_string(got[2]);
                    }
                    ++count;
                    // Leaving the channel loop counts a pixel once, however many of its channels
                    // are off.
                    break;
                }
            }
        }
    }
    return count;
}

}  // namespace

// With the default linear filters, a picture drawn 1:1 on whole pixels
// (moved by the position or the matrix, mirrored, in either storage) shows
// its own pixels exactly; half a pixel off it is filtered as
// before, and the filters GL holds afterwards are still linear.
TEST_F(TextureTest, OneToOneOnWholePixelsShowsThePicturesOwnPixels) {
    // Neither side is a power of two, so the power-of-two storage is 64 x 32 and the picture fills
    // only part of it. The coordinates then have to be exact for the pixels to match.
    const int w = 40, h = 30;
    const std::vector<unsigned char> picture = glintTest::patternPixels(w, h, 3);
    for (bool rectangle : {false, true}) {
        if (rectangle && !haveRectangleTextures()) continue;
        // With the inset on, a slightly smaller part of the picture would be stretched over the
        // quad and the drawing would no longer be 1:1.
        ofDisableTextureEdgeInset();
        ofTexture texture;
        texture.allocate(w, h, GL_RGB, rectangle);
        texture.loadData(picture.data(), w, h, GL_RGB);
        struct Case {
            const char* what;
            float x, y, dw, dh, tx, ty;
            bool exact;
            bool mirror;
        };
        // The mirrored quad starts at 50 and has a width of -40, so it covers columns 10 to 49
        // from right to left. The last two cases reach the half pixel by position and by matrix,
        // so a check on the position alone would miss one of them.
        const Case cases[] = {
            {"at a whole position", 10, 20, w, h, 0, 0, true, false},
            {"moved by the matrix", 10, 20, w, h, 7, 3, true, false},
            {"mirrored", 10 + w, 20, -w, h, 0, 0, true, true},
            {"half a pixel off", 10.5f, 20, w, h, 0, 0, false, false},
            {"moved half a pixel by the matrix", 10, 20, w, h, 0, 0.5f, false, false},
        };
        for (const Case& c : cases) {
            glintTest::clearWindow(0, 0, 0);
            ofPushMatrix();
            ofTranslate(c.tx, c.ty, 0);
            texture.draw(c.x, c.y, c.dw, c.dh);
            ofPopMatrix();
            glFinish();
            std::string message;
            // The cast drops the half pixel, so 10.5 gives column 10. A mirrored quad's x is its
            // right edge, so its left column is 50 - 40 = 10.
            const int x0 = static_cast<int>(c.x + c.tx) - (c.mirror ? w : 0);
            const int y0 = static_cast<int>(c.y + c.ty);
            const int wrong = differingPixels(picture, w, h, x0, y0, c.mirror, message);
            if (c.exact) {
                EXPECT_EQ(wrong, 0) << (rectangle ? "rectangle, " : "power of two, ") << c.what << ": " << message;
            } else {
                // Linear filtering half a pixel off mixes the green checkerboard
                // (240 and 10) evenly; the nearest texel would keep it.
                int mixed = 0;
                // A border of two pixels is left out, because filtering at the picture's edge also
                // reaches past the picture. That leaves 36 x 26 pixels to check.
                for (int y = 2; y < h - 2; ++y) {
                    for (int x = 2; x < w - 2; ++x) {
                        const int green = glintTest::readPixel(x0 + x, y0 + y).g;
                        // An even mix of 240 and 10 is 125. The range allows ten levels either way
                        // and is far from both unmixed values.
                        if (green > 115 && green < 135) ++mixed;
                    }
                }
                EXPECT_EQ(mixed, (w - 4) * (h - 4)) << (rectangle ? "rectangle, " : "power of two, ") << c.what;
            }
        }
        GLint filter = 0;
        texture.bind();
        // The target is taken from the texture because this loop runs for both kinds of storage.
        glGetTexParameteriv(texture.textureData.target, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        glGetTexParameteriv(texture.textureData.target, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        texture.unbind();
        // The inset was switched off for this storage kind only. A round left out for lack of
        // rectangle textures ends before switching it off, so it is on again after the loop either
        // way.
        ofEnableTextureEdgeInset();
    }
}
