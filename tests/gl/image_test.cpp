// Images in a real window: files of many formats and depths made here with
// FreeImage and read back, saving, conversion, resizing, window captures,
// the texture kept in step and drawn, and the error lines.
#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"
#include "support/scene.h"
#include "support/temp_folder.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using glintTest::kBlue;
using glintTest::kGreen;
using glintTest::kRed;
using glintTest::kWhite;
using glintTest::Rgb;

// An image that lets the tests look at its pixel record.
class InspectableImage : public ofImage {
public:
    // The pixel record and the texture switch are not reachable from outside ofImage, so a
    // subclass exposes them. It hands out a const reference, which lets the tests look without
    // changing the image.
    const ofImagePixels& pix() const { return pixels; }
    bool usesTexture() const { return useTexture; }
};

// Bytes of the pixel buffer.
std::vector<unsigned char> bytesOf(InspectableImage& image) {
    const ofImagePixels& p = image.pix();
    const unsigned char* data = image.getPixels();
    // Rows are taken as tightly packed, with no padding: a 2 by 2 colour picture is 12 bytes. The
    // cast comes first so that the whole product is computed as size_t.
    return std::vector<unsigned char>(data, data + static_cast<size_t>(p.width) * p.height * p.bytesPerPixel);
}

// The bytes of pixel (x, y), top row 0.
std::vector<int> pixelOf(InspectableImage& image, int x, int y) {
    const ofImagePixels& p = image.pix();
    // Row times width plus column, times the bytes per pixel: in a colour picture 2 wide, pixel
    // (1, 1) starts at byte (1 * 2 + 1) * 3 = 9. The bytes are returned as ints, so a failed
    // comparison prints numbers.
    const unsigned char* at = image.getPixels() + (static_cast<size_t>(y) * p.width + x) * p.bytesPerPixel;
    return std::vector<int>(at, at + p.bytesPerPixel);
}

// Scan line of a FreeImage bitmap by picture row (top row 0).
BYTE* rowOf(FIBITMAP* bitmap, int row) {
    return FreeImage_GetScanLine(bitmap, static_cast<int>(FreeImage_GetHeight(bitmap)) - 1 - row);
}

// Sets a 24- or 32-bit FreeImage pixel from red, green, blue (, alpha).
void putColour(BYTE* at, Rgb c, int alpha = -1) {
    // The FI_RGBA constants are FreeImage's byte positions on this platform, which need not be in
    // red, green, blue order.
    at[FI_RGBA_RED] = static_cast<BYTE>(c.r);
    at[FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
    at[FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
    // The default of -1 leaves the fourth byte alone. In a 24-bit bitmap that byte belongs to the
    // next pixel or to the row's padding.
    if (alpha >= 0) at[FI_RGBA_ALPHA] = static_cast<BYTE>(alpha);
}

// Gives each test its own temporary folder as the data folder and a blank window. Names passed to
// loadImage and saveImage are therefore relative to that folder, while calls straight to FreeImage
// or the file system go through path().
class ImageTest : public glintTest::BlankWindowTest {
protected:
    void SetUp() override {
        ofSetDataPathRoot(dir + "/");
        BlankWindowTest::SetUp();
    }

    // The data path root is global and would outlive the test, so it is put back before the folder
    // object goes away.
    void TearDown() override { ofSetDataPathRoot("data/"); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Saves a bitmap under the data folder and releases it.
    void write(FIBITMAP* bitmap, FREE_IMAGE_FORMAT fif, const std::string& name, int flags = 0) {
        // A failed ASSERT leaves this helper but not the test that called it; the test then goes
        // on and fails where it needs the file. ASSERT works here because the function returns
        // void.
        ASSERT_NE(bitmap, nullptr);
        ASSERT_TRUE(FreeImage_Save(fif, bitmap, path(name).c_str(), flags)) << name;
        FreeImage_Unload(bitmap);
    }

    void writeBytes(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and can be read at once. Binary mode keeps line ends and control bytes as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A 2x2 24-bit PNG: red, green on top; blue, white below.
    void writeFourColourPng(const std::string& name) {
        FIBITMAP* b = FreeImage_Allocate(2, 2, 24);
        putColour(rowOf(b, 0), kRed);
        // Three bytes further is the second pixel of a 24-bit row.
        putColour(rowOf(b, 0) + 3, kGreen);
        putColour(rowOf(b, 1), kBlue);
        putColour(rowOf(b, 1) + 3, kWhite);
        write(b, FIF_PNG, name);
    }

    // Must stay above dir, which is initialised from it: members are constructed in the order in
    // which they are declared.
    glintTest::TempFolder folder;
    const std::string dir = folder.path();
};

TEST_F(ImageTest, ThirtyTwoBitPngKeepsAlphaInRgbaOrder) {
    FIBITMAP* b = FreeImage_Allocate(2, 1, 32);
    putColour(rowOf(b, 0), Rgb{10, 20, 30}, 40);
    // Four bytes per pixel here, so the second pixel starts at offset 4.
    putColour(rowOf(b, 0) + 4, Rgb{250, 128, 0}, 255);
    write(b, FIF_PNG, "alpha.png");

    InspectableImage image;
    ASSERT_TRUE(image.loadImage("alpha.png"));
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR_ALPHA);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.pix().glFormat, GL_RGBA);
    EXPECT_EQ(image.pix().bytesPerPixel, 4);
    // The first pixel has four different values, which pins down the byte order and shows that its
    // low alpha neither scales the colour nor gets lost.
    EXPECT_EQ(pixelOf(image, 0, 0), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(pixelOf(image, 1, 0), (std::vector<int>{250, 128, 0, 255}));
    const ofTextureData data = image.getTextureReference().getTextureData();
    EXPECT_EQ(data.internalFormat, GL_RGBA);
    EXPECT_EQ(data.uploadFormat, GL_RGBA);
    EXPECT_EQ(data.width, 2.0f);

    // Two texels stretched over 40 pixels take 20 each, so x = 30 is inside the second, the opaque
    // one whose colour should arrive unchanged.
    glintTest::drawTexelExact(image.getTextureReference(), 0, 0, 40, 20);
    EXPECT_PIXEL_NEAR(30, 10, 250, 128, 0, 0);
}

struct DepthCase {
    const char* file;
    int imageType;
    std::vector<int> first;  // bytes of the top-left pixel
    std::vector<int> last;   // bytes of the bottom-right pixel
    int tolerance;
};

// Files of every depth FreeImage hands out, written here; each loads as
// 8-bit grey, 24-bit colour or 32-bit colour with alpha.
TEST_F(ImageTest, EveryDepthLoadsAsGreyColourOrColourWithAlpha) {
    {  // 8-bit greyscale: grey palette
        FIBITMAP* b = FreeImage_Allocate(2, 2, 8);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        // Each index stands for its own grey level, so the loaded bytes must equal the indexes
        // written below.
        for (int i = 0; i < 256; ++i) pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = static_cast<BYTE>(i);
        rowOf(b, 0)[0] = 10, rowOf(b, 0)[1] = 20, rowOf(b, 1)[0] = 30, rowOf(b, 1)[1] = 240;
        write(b, FIF_PNG, "grey8.png");
    }
    {  // 8-bit palette of colours
        FIBITMAP* b = FreeImage_Allocate(2, 2, 8);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        // Entries that are not grey force the picture to load as colour. The two corners that get
        // compared use indexes 1 and 2.
        pal[1].rgbRed = 200, pal[1].rgbGreen = 10, pal[1].rgbBlue = 20;
        pal[2].rgbRed = 5, pal[2].rgbGreen = 6, pal[2].rgbBlue = 250;
        rowOf(b, 0)[0] = 1, rowOf(b, 0)[1] = 0, rowOf(b, 1)[0] = 0, rowOf(b, 1)[1] = 2;
        write(b, FIF_PNG, "palette8.png");
    }
    {  // 1-bit: black and white, the top-left pixel set
        FIBITMAP* b = FreeImage_Allocate(2, 2, 1);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        pal[1].rgbRed = pal[1].rgbGreen = pal[1].rgbBlue = 255;
        // One bit per pixel with the leftmost in the highest bit, so 0x80 selects index 1, white,
        // for the top left pixel and index 0 for its neighbour.
        rowOf(b, 0)[0] = 0x80;
        write(b, FIF_BMP, "mono1.bmp");
    }
    {  // 4-bit palette
        FIBITMAP* b = FreeImage_Allocate(2, 2, 4);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        pal[3].rgbRed = 0, pal[3].rgbGreen = 128, pal[3].rgbBlue = 64;
        pal[9].rgbRed = 255, pal[9].rgbGreen = 255, pal[9].rgbBlue = 0;
        rowOf(b, 0)[0] = 0x30;  // (0,0) index 3, (1,0) index 0
        rowOf(b, 1)[0] = 0x09;  // (0,1) index 0, (1,1) index 9
        write(b, FIF_BMP, "four4.bmp");
    }
    {  // 16-bit 5-6-5
        FIBITMAP* b = FreeImage_Allocate(2, 2, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
        // All five red bits set, and in the other corner all six green bits. Full intensity has to
        // widen to 255, not to the 248 or 252 that a plain shift would give.
        reinterpret_cast<WORD*>(rowOf(b, 0))[0] = 0xF800;
        reinterpret_cast<WORD*>(rowOf(b, 1))[1] = 0x07E0;
        write(b, FIF_BMP, "rgb565.bmp");
    }
    {  // 16-bit greyscale PNG: kept as its high byte, no stretching
        FIBITMAP* b = FreeImage_AllocateT(FIT_UINT16, 2, 2);
        // The values lie in a narrow band on purpose. Taking the high byte gives 0x10 and 0x20 at
        // the ends; stretching the band over the whole range would turn them into 0 and 255.
        reinterpret_cast<WORD*>(rowOf(b, 0))[0] = 0x1000;
        reinterpret_cast<WORD*>(rowOf(b, 0))[1] = 0x1800;
        reinterpret_cast<WORD*>(rowOf(b, 1))[0] = 0x1800;
        reinterpret_cast<WORD*>(rowOf(b, 1))[1] = 0x2000;
        write(b, FIF_PNG, "grey16.png");
    }
    {  // 48-bit PNG
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, 2, 2);
        // Here too each 16-bit channel comes down to its high byte: 65535 to 255, 0x8000 to 128
        // and 0x4000 to 64.
        reinterpret_cast<FIRGB16*>(rowOf(b, 0))[0] = FIRGB16{65535, 0, 0x8000};
        reinterpret_cast<FIRGB16*>(rowOf(b, 1))[1] = FIRGB16{0, 0x4000, 65535};
        write(b, FIF_PNG, "rgb48.png");
    }
    {  // 64-bit PNG with alpha
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGBA16, 2, 2);
        // Alpha is the fourth value and is reduced in the same way, 0x4000 to 64.
        reinterpret_cast<FIRGBA16*>(rowOf(b, 0))[0] = FIRGBA16{65535, 0x8000, 0, 0x4000};
        reinterpret_cast<FIRGBA16*>(rowOf(b, 1))[1] = FIRGBA16{0, 0, 65535, 65535};
        write(b, FIF_PNG, "rgba64.png");
    }
    {  // float greyscale TIFF: the range 0..1 spread over 0..255
        FIBITMAP* b = FreeImage_AllocateT(FIT_FLOAT, 2, 2);
        // Both ends of the range, 0 and 1, are present, so spreading the picture's range over 0 to
        // 255 keeps the middle values in proportion.
        reinterpret_cast<float*>(rowOf(b, 0))[0] = 0.0f;
        reinterpret_cast<float*>(rowOf(b, 0))[1] = 0.5f;
        reinterpret_cast<float*>(rowOf(b, 1))[0] = 0.25f;
        reinterpret_cast<float*>(rowOf(b, 1))[1] = 1.0f;
        write(b, FIF_TIFF, "float.tif");
    }

    const DepthCase cases[] = {
        {"grey8.png", IMAGE_TYPE_GRAYSCALE, {10}, {240}, 0},
        {"palette8.png", IMAGE_TYPE_COLOR, {200, 10, 20}, {5, 6, 250}, 0},
        {"mono1.bmp", IMAGE_TYPE_COLOR, {255, 255, 255}, {0, 0, 0}, 0},
        {"four4.bmp", IMAGE_TYPE_COLOR, {0, 128, 64}, {255, 255, 0}, 0},
        {"rgb565.bmp", IMAGE_TYPE_COLOR, {255, 0, 0}, {0, 255, 0}, 0},
        {"grey16.png", IMAGE_TYPE_GRAYSCALE, {0x10}, {0x20}, 0},
        {"rgb48.png", IMAGE_TYPE_COLOR, {255, 0, 128}, {0, 64, 255}, 0},
        {"rgba64.png", IMAGE_TYPE_COLOR_ALPHA, {255, 128, 0, 64}, {0, 0, 255, 255}, 0},
        {"float.tif", IMAGE_TYPE_GRAYSCALE, {0}, {255}, 0},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.file);
        InspectableImage image;
        ASSERT_TRUE(image.loadImage(c.file));
        EXPECT_EQ(image.imageType, c.imageType);
        // Depth follows from the type: 0 is grey with 8 bits, 1 is colour with 24 and 2 is colour
        // with alpha with 32. The same choice picks the GL format two lines down.
        EXPECT_EQ(image.bitsPerPixel, c.imageType == 0 ? 8 : c.imageType == 1 ? 24 : 32);
        EXPECT_EQ(image.pix().bytesPerPixel, static_cast<int>(c.first.size()));
        EXPECT_EQ(image.pix().glFormat, c.imageType == 0 ? GL_LUMINANCE : c.imageType == 1 ? GL_RGB : GL_RGBA);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        const std::vector<int> first = pixelOf(image, 0, 0);
        const std::vector<int> last = pixelOf(image, 1, 1);
        // The number of bytes expected was checked against bytesPerPixel above, so the loop runs
        // over one whole pixel.
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_NEAR(first[i], c.first[i], c.tolerance) << "byte " << i;
            EXPECT_NEAR(last[i], c.last[i], c.tolerance) << "byte " << i;
        }
        EXPECT_TRUE(image.getTextureReference().isAllocated());
        // The texture must have been uploaded in the layout the pixels have now, not in that of
        // the file.
        EXPECT_EQ(image.getTextureReference().textureData.uploadFormat, image.pix().glFormat);
    }

    // The float greyscale middle values are in proportion.
    InspectableImage image;
    ASSERT_TRUE(image.loadImage("float.tif"));
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75; one step either way allows for rounding or
    // cutting off.
    EXPECT_NEAR(pixelOf(image, 1, 0)[0], 128, 1);
    EXPECT_NEAR(pixelOf(image, 0, 1)[0], 64, 1);
}

// Floating-point colour (TIFF, Radiance HDR) is tone-mapped to 24 bits.
TEST_F(ImageTest, FloatColourFilesAreToneMapped) {
    for (const auto& [fif, name] : {std::pair<FREE_IMAGE_FORMAT, const char*>{FIF_TIFF, "rgbf.tif"}, {FIF_HDR, "rgbf.hdr"}}) {
        SCOPED_TRACE(name);
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, 3, 1);
        // A pure red, a dim grey and a white, so that hue, neutrality and brightness order can
        // each be checked.
        FIRGBF* px = reinterpret_cast<FIRGBF*>(rowOf(b, 0));
        px[0] = FIRGBF{1.0f, 0.0f, 0.0f};
        px[1] = FIRGBF{0.2f, 0.2f, 0.2f};
        px[2] = FIRGBF{1.0f, 1.0f, 1.0f};
        write(b, fif, name);

        InspectableImage image;
        ASSERT_TRUE(image.loadImage(name));
        EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
        const std::vector<int> red = pixelOf(image, 0, 0);
        const std::vector<int> grey = pixelOf(image, 1, 0);
        const std::vector<int> white = pixelOf(image, 2, 0);
        // Loose limits, because a tone mapping curve decides the exact levels. What must hold is
        // that red stays red, grey stays neutral and white ends up clearly brighter than grey.
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[1], 20);
        EXPECT_LT(red[2], 20);
        EXPECT_EQ(grey[0], grey[1]);
        EXPECT_EQ(grey[1], grey[2]);
        EXPECT_GT(white[0], grey[0] + 20);
        EXPECT_GT(grey[0], 20);
    }
}

TEST_F(ImageTest, TopRowComesFirstAndIsDrawnAtTheTop) {
    writeFourColourPng("four.png");
    InspectableImage image;
    ASSERT_TRUE(image.loadImage("four.png"));
    // Red and green come first although FreeImage keeps the bottom row first, so loading has to
    // turn the rows round as well as put red before blue.
    EXPECT_EQ(bytesOf(image), (std::vector<unsigned char>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    // Each texel becomes a block of 20 by 20 pixels, and the four probes are the middles of those
    // blocks. They show that the texture is the same way up as the pixel buffer.
    glintTest::drawTexelExact(image.getTextureReference(), 0, 0, 40, 40);
    EXPECT_PIXEL_NEAR(10, 10, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(30, 10, 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(10, 30, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(30, 30, 255, 255, 255, 0);
}

TEST_F(ImageTest, TwoArgumentDrawUsesThePictureSize) {
    InspectableImage image;
    std::vector<unsigned char> white(20 * 10 * 3, 255);
    image.setFromPixels(white.data(), 20, 10, IMAGE_TYPE_COLOR);
    // 20 by 10 pixels from (5, 5) cover columns 5 to 24 and rows 5 to 14. The last probes are the
    // first column and the first row outside.
    image.draw(5, 5);
    EXPECT_PIXEL_NEAR(5, 5, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(24, 14, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(25, 10, 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(10, 15, 0, 0, 0, 0);
}

TEST_F(ImageTest, MissingFileFailsSilentlyAndTextureReferenceWarns) {
    InspectableImage image;
    // A file that is not there is reported through the return value alone; nothing is printed at
    // the normal log level.
    std::string out = glintTest::capturedStdout([&] { EXPECT_FALSE(image.loadImage("nothing-here.png")); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(image.imageType, IMAGE_TYPE_UNDEFINED);
    ofTexture* texture = nullptr;
    // The caller gets a usable reference in any case, with a warning when there is nothing behind
    // it.
    out = glintTest::capturedStdout([&] { texture = &image.getTextureReference(); });
    EXPECT_EQ(out, "OF_WARNING: ofImage - getTextureReference - texture is not allocated\n");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isAllocated());
    // The unallocated texture still draws, as an untextured square.
    ofSetColor(0, 255, 0);
    texture->draw(10, 10, 10, 10);
    EXPECT_PIXEL_NEAR(15, 15, 0, 255, 0, 0);
}

// A failed load keeps the picture and texture that were there.
TEST_F(ImageTest, UnreadableFilesFailAndKeepThePreviousPicture) {
    writeFourColourPng("four.png");
    // A valid PNG signature followed by rubbish: the format is recognised and the decoder then has
    // to fail. The next file has no signature and just its name says PNG, and the JPEG stops after
    // its first four bytes.
    writeBytes("corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\x55'));
    writeBytes("junk.png", std::string(300, 'j'));
    writeBytes("truncated.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    writeBytes("notes.txt", "plain text");

    InspectableImage image;
    ASSERT_TRUE(image.loadImage("four.png"));
    const std::vector<unsigned char> before = bytesOf(image);
    // The texture id is noted as well as the bytes, since a failed load that built a new texture
    // would show in the id even if the pixels were the same.
    const unsigned int textureId = image.getTextureReference().textureData.textureId;
    for (const char* name : {"corrupt.png", "junk.png", "truncated.jpg", "notes.txt", "missing.png"}) {
        SCOPED_TRACE(name);
        const std::string out = glintTest::capturedStdout([&] { EXPECT_FALSE(image.loadImage(name)); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(bytesOf(image), before);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
        EXPECT_EQ(image.getTextureReference().textureData.textureId, textureId);
    }
    // The id alone does not prove that the contents survived, so the old picture is drawn once
    // more after all five failures.
    glintTest::drawTexelExact(image.getTextureReference(), 0, 0, 40, 40);
    EXPECT_PIXEL_NEAR(10, 10, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(30, 30, 255, 255, 255, 0);
}

TEST_F(ImageTest, AllocateMakesAnEmptyPictureOfTheType) {
    // Indexed by image type, so the order has to be grey, colour, colour with alpha.
    const int formats[] = {GL_LUMINANCE, GL_RGB, GL_RGBA};
    for (int type = 0; type < 3; ++type) {
        InspectableImage image;
        image.allocate(30, 20, type);
        EXPECT_EQ(image.imageType, type);
        EXPECT_EQ(image.bitsPerPixel, type == 0 ? 8 : type == 1 ? 24 : 32);
        EXPECT_EQ(image.pix().glFormat, formats[type]);
        EXPECT_EQ(image.getWidth(), 30.0f);
        EXPECT_EQ(image.getHeight(), 20.0f);
        EXPECT_TRUE(image.getTextureReference().isAllocated());
        EXPECT_EQ(image.getTextureReference().textureData.internalFormat, formats[type]);
    }
}

TEST_F(ImageTest, AllocateWithABadTypeLogsAndChangesNothing) {
    InspectableImage image;
    image.allocate(4, 4, IMAGE_TYPE_COLOR);
    // The address is kept to show that the refused call did not even reallocate the buffer.
    const unsigned char* data = image.getPixels();
    // The size is valid and different, and the type alone is bad. The type must therefore be
    // checked before any of the new size is taken over.
    const std::string out = glintTest::capturedStdout([&] { image.allocate(8, 8, 5); });
    EXPECT_EQ(out, "OF_ERROR: error = bad imageType in ofImage::allocate\n");
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.getPixels(), data);
    EXPECT_EQ(image.getTextureReference().getWidth(), 4.0f);
}

struct SwapCase {
    int imageType;
    bool orderIsRGB;
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
};

TEST_F(ImageTest, SetFromPixelsSwapsRedAndBlueOnlyForBlueFirstColour) {
    // The swap exchanges bytes 0 and 2 of each pixel, so 1, 2, 3 becomes 3, 2, 1. Alpha, the
    // fourth byte, keeps its place, and grey has nothing to swap even when the flag says blue
    // first.
    const SwapCase cases[] = {
        {IMAGE_TYPE_COLOR, false, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {IMAGE_TYPE_COLOR, true, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {IMAGE_TYPE_COLOR_ALPHA, false, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        {IMAGE_TYPE_GRAYSCALE, false, {1, 2}, {1, 2}},
    };
    for (const SwapCase& c : cases) {
        InspectableImage image;
        image.setFromPixels(c.in.data(), 2, 1, c.imageType, c.orderIsRGB);
        EXPECT_EQ(image.imageType, c.imageType);
        EXPECT_EQ(bytesOf(image), c.out);
    }
}

TEST_F(ImageTest, SetFromPixelsReusesOrReplacesTheBufferAndUploads) {
    InspectableImage image;
    std::vector<unsigned char> red(4 * 4 * 3), blue(4 * 4 * 3), wide(8 * 2);
    // Fills both pictures in one pass: the first byte of every pixel in one and the third in the
    // other. They have the same size, so one index serves both.
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255, blue[i + 2] = 255;
    image.setFromPixels(red.data(), 4, 4, IMAGE_TYPE_COLOR);
    const unsigned char* buffer = image.getPixels();
    const unsigned int textureId = image.getTextureReference().textureData.textureId;
    // Same size and type, different contents: the buffer and the texture object must both be
    // reused.
    image.setFromPixels(blue.data(), 4, 4, IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.getPixels(), buffer);
    EXPECT_EQ(image.getTextureReference().textureData.textureId, textureId);
    // With the texture id unchanged, drawing is the way to see that the new pixels were really
    // uploaded into it.
    image.draw(0, 0, 20, 20);
    EXPECT_PIXEL_NEAR(10, 10, 0, 0, 255, 0);

    // A different size and type at once. Both the pixels and the texture have to be replaced,
    // including the texture's internal format.
    image.setFromPixels(wide.data(), 8, 2, IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(image.getTextureReference().getWidth(), 8.0f);
    EXPECT_EQ(image.getTextureReference().textureData.internalFormat, GL_LUMINANCE);
}

TEST_F(ImageTest, SetFromPixelsWithABadTypeLogsAndChangesNothing) {
    InspectableImage image;
    const std::vector<unsigned char> bytes(16 * 3, 7);
    image.setFromPixels(bytes.data(), 4, 4, IMAGE_TYPE_COLOR);
    // 3 is the first value past the three valid types. The picture must keep its old size, type
    // and bytes.
    const std::string out = glintTest::capturedStdout([&] { image.setFromPixels(bytes.data(), 2, 2, 3); });
    EXPECT_EQ(out, "OF_ERROR: error = bad imageType in ofImage::setFromPixels\n");
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
    EXPECT_EQ(bytesOf(image), bytes);
}

TEST_F(ImageTest, SetFromPixelsOfANewSizeKeepsTheTextureSwitchOff) {
    InspectableImage image;
    image.setUseTexture(false);
    const std::vector<unsigned char> bytes(16 * 3, 7);
    image.setFromPixels(bytes.data(), 2, 2, IMAGE_TYPE_COLOR);
    // The second size forces the picture to be built anew. That path must not switch the texture
    // back on, as clear() does.
    image.setFromPixels(bytes.data(), 4, 4, IMAGE_TYPE_COLOR);
    EXPECT_FALSE(image.usesTexture());
    EXPECT_FALSE(image.getTextureReference().isAllocated());
    EXPECT_EQ(image.width, 4);
}

TEST_F(ImageTest, SavedFilesReadBackAndTheCallersPixelsStayAsTheyWere) {
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 10, 20, 30, 200, 100, 50};
    // One pixel has alpha 0 and still has a colour; it must come back as 10, 20, 30, so colours
    // may not be multiplied by alpha on the way.
    const std::vector<unsigned char> rgba = {255, 0, 0, 128, 0, 255, 0, 255, 10, 20, 30, 0, 200, 100, 50, 64};
    const std::vector<unsigned char> grey = {0, 85, 170, 255};
    struct Case {
        const char* file;
        int type;
        const std::vector<unsigned char>* bytes;
    } cases[] = {
        {"rgb.png", IMAGE_TYPE_COLOR, &rgb},
        {"rgba.png", IMAGE_TYPE_COLOR_ALPHA, &rgba},
        {"grey.png", IMAGE_TYPE_GRAYSCALE, &grey},
        {"rgb.bmp", IMAGE_TYPE_COLOR, &rgb},
        {"grey.tif", IMAGE_TYPE_GRAYSCALE, &grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        InspectableImage image;
        image.setFromPixels(c.bytes->data(), 2, 2, c.type);
        const std::string out = glintTest::capturedStdout([&] { image.saveImage(c.file); });
        EXPECT_EQ(out, "");
        // FreeImage may want another byte order than the red, green, blue of the image, so this
        // checks that saving leaves the image's own pixels in theirs.
        EXPECT_EQ(bytesOf(image), *c.bytes);

        InspectableImage reread;
        ASSERT_TRUE(reread.loadImage(c.file));
        EXPECT_EQ(reread.imageType, c.type);
        EXPECT_EQ(bytesOf(reread), *c.bytes);
    }
}

TEST_F(ImageTest, SavingUnallocatedPixelsLogsAnError) {
    InspectableImage image;
    const std::string out = glintTest::capturedStdout([&] { image.saveImage("empty.png"); });
    EXPECT_EQ(out, "OF_ERROR: error saving image - pixels aren't allocated\n");
    // The error has to come before a file is created; an empty file left behind would fail here.
    EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
}

// The file name decides the format, even over a file of another format.
TEST_F(ImageTest, SaveChoosesTheFormatByNameNotByAnExistingFile) {
    FIBITMAP* jpeg = FreeImage_Allocate(4, 4, 24);
    write(jpeg, FIF_JPEG, "picture.png");
    // Makes sure of the trap itself: FreeImage goes by the contents here and must see a JPEG under
    // the PNG name, or the rest of the test would show nothing.
    ASSERT_EQ(FreeImage_GetFileType(path("picture.png").c_str(), 0), FIF_JPEG);

    InspectableImage image;
    const std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    image.setFromPixels(bytes.data(), 2, 2, IMAGE_TYPE_COLOR);
    image.saveImage("picture.png");
    EXPECT_EQ(FreeImage_GetFileType(path("picture.png").c_str(), 0), FIF_PNG);
    InspectableImage reread;
    ASSERT_TRUE(reread.loadImage("picture.png"));
    EXPECT_EQ(bytesOf(reread), bytes);  // lossless: really a PNG
}

TEST_F(ImageTest, SaveAdaptsDepthsTheFormatCannotStore) {
    InspectableImage image;
    // One flat value, because JPEG hardly changes a uniform area; a tolerance of 2 is then enough.
    const std::vector<unsigned char> rgba(8 * 8 * 4, 200);
    image.setFromPixels(rgba.data(), 8, 8, IMAGE_TYPE_COLOR_ALPHA);

    // JPEG keeps no alpha: the colour is written as 24 bits.
    std::string out = glintTest::capturedStdout([&] { image.saveImage("alpha.jpg"); });
    EXPECT_EQ(out, "");
    InspectableImage reread;
    ASSERT_TRUE(reread.loadImage("alpha.jpg"));
    EXPECT_EQ(reread.imageType, IMAGE_TYPE_COLOR);
    EXPECT_NEAR(pixelOf(reread, 4, 4)[0], 200, 2);
    // The reduction to 24 bits has to happen on a copy: the image still has its alpha afterwards.
    EXPECT_EQ(bytesOf(image), rgba);

    // GIF stores palettes only: refused, nothing written.
    out = glintTest::capturedStdout([&] { image.saveImage("alpha.gif"); });
    EXPECT_EQ(out, "OF_ERROR: ofImage::saveImage - the format of " + path("alpha.gif") +
                       " can't store 32-bit pixels\n");
    EXPECT_FALSE(std::filesystem::exists(path("alpha.gif")));

    // Greyscale goes to GIF as it is.
    InspectableImage grey;
    const std::vector<unsigned char> levels = {0, 85, 170, 255};
    grey.setFromPixels(levels.data(), 2, 2, IMAGE_TYPE_GRAYSCALE);
    grey.saveImage("grey.gif");
    // The image that held the JPEG is loaded again, so this also replaces a colour picture with a
    // grey one. Four levels fit a GIF palette, which makes the result exact.
    ASSERT_TRUE(reread.loadImage("grey.gif"));
    EXPECT_EQ(reread.imageType, IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(bytesOf(reread), levels);
}

// Whatever keeps a file from being written, nothing is written and the
// error line says why.
TEST_F(ImageTest, SaveThatWritesNothingSaysWhy) {
    InspectableImage image;
    const std::vector<unsigned char> bytes(12, 9);
    image.setFromPixels(bytes.data(), 2, 2, IMAGE_TYPE_COLOR);
    // A folder already has the name the picture is to be saved under, and the plain file written
    // next stands where a later case needs a folder. Each case fails for a different reason.
    std::filesystem::create_directory(path("taken.png"));
    writeBytes("plain", "not a folder");
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"picture.unknown", "no image format is known by the extension .unknown"},
        {"picture.pcx", "FreeImage can't write the PCX format"},
        {"noextension", "the name has no extension to choose an image format by"},
        {"no/such/folder.png", "the folder " + path("no/such") + " does not exist"},
        {"plain/inside.png", path("plain") + " is not a folder"},
        {"taken.png", "a folder of that name is in the way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = glintTest::capturedStdout([&] { image.saveImage(c.name); });
        // The whole line is compared, full path and reason included, so an extra line or a vaguer
        // message fails.
        EXPECT_EQ(out, "OF_ERROR: ofImage::saveImage - could not write " + path(c.name) + ": " + c.reason + "\n");
        // Asks for a regular file rather than for existence, because taken.png does exist, as a
        // folder.
        EXPECT_FALSE(std::filesystem::is_regular_file(path(c.name)));
    }
}

TEST_F(ImageTest, ResizeRescalesPixelsAndTexture) {
    InspectableImage image;
    std::vector<unsigned char> solid(4 * 4 * 3);
    // A single colour throughout, so any resampling filter must return exactly that colour and the
    // test does not depend on which one is used.
    for (size_t i = 0; i < solid.size(); i += 3) solid[i] = 40, solid[i + 1] = 80, solid[i + 2] = 160;
    image.setFromPixels(solid.data(), 4, 4, IMAGE_TYPE_COLOR);
    image.resize(10, 6);
    EXPECT_EQ(image.width, 10);
    EXPECT_EQ(image.height, 6);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
    // The last pixel of the new 10 by 6 picture, which shows that the buffer was filled to its
    // end.
    EXPECT_EQ(pixelOf(image, 9, 5), (std::vector<int>{40, 80, 160}));
    EXPECT_EQ(image.getTextureReference().getWidth(), 10.0f);
    EXPECT_EQ(image.getTextureReference().getHeight(), 6.0f);
    image.draw(0, 0);
    EXPECT_PIXEL_NEAR(5, 3, 40, 80, 160, 0);
    EXPECT_PIXEL_NEAR(10, 3, 0, 0, 0, 0);

    // Greyscale stays one byte per pixel.
    InspectableImage grey;
    const std::vector<unsigned char> levels(9, 77);
    grey.setFromPixels(levels.data(), 3, 3, IMAGE_TYPE_GRAYSCALE);
    grey.resize(6, 6);
    EXPECT_EQ(grey.imageType, IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(pixelOf(grey, 5, 5), (std::vector<int>{77}));
}

TEST_F(ImageTest, ResizeToNothingOrWithoutPixelsIsRefused) {
    InspectableImage empty;
    // There is nothing to scale, so the call reports it and the image stays undefined instead of
    // being given the requested size.
    EXPECT_EQ(glintTest::capturedStdout([&] { empty.resize(4, 4); }), "OF_ERROR: ofImage::resize - pixels aren't allocated\n");
    EXPECT_EQ(empty.imageType, IMAGE_TYPE_UNDEFINED);

    InspectableImage image;
    const std::vector<unsigned char> bytes(12, 9);
    image.setFromPixels(bytes.data(), 2, 2, IMAGE_TYPE_COLOR);
    // One zero side is enough for a refusal. The message names both the old and the new size, and
    // the pixels remain.
    EXPECT_EQ(glintTest::capturedStdout([&] { image.resize(0, 4); }),
              "OF_ERROR: ofImage::resize - can't resize 2 x 2 pixels to 0 x 4\n");
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(bytesOf(image), bytes);
}

TEST_F(ImageTest, SetImageTypeConvertsBetweenGreyColourAndAlpha) {
    InspectableImage image;
    const std::vector<unsigned char> colours = {255, 0, 0, 0, 0, 255};
    image.setFromPixels(colours.data(), 2, 1, IMAGE_TYPE_COLOR);

    // Grey, colour and alpha are visited in turn on one image, so each step starts from the result
    // of the last. Alpha that did not exist before is filled with 255, opaque.
    image.setImageType(IMAGE_TYPE_COLOR_ALPHA);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR_ALPHA);
    EXPECT_EQ(bytesOf(image), (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(image.getTextureReference().textureData.internalFormat, GL_RGBA);
    EXPECT_EQ(image.getTextureReference().textureData.uploadFormat, GL_RGBA);

    image.setImageType(IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(bytesOf(image), colours);

    // Grey levels weigh red far more than blue.
    image.setImageType(IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_GRAYSCALE);
    ASSERT_EQ(bytesOf(image).size(), 2u);
    // Pure red becomes about 0.2126 * 255 = 54 and pure blue about 0.0722 * 255 = 18. An even
    // average would have given 85 for both.
    EXPECT_NEAR(pixelOf(image, 0, 0)[0], 54, 2);
    EXPECT_NEAR(pixelOf(image, 1, 0)[0], 18, 2);
    EXPECT_EQ(image.getTextureReference().textureData.uploadFormat, GL_LUMINANCE);

    image.setImageType(IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.getTextureReference().textureData.internalFormat, GL_RGB);
    // Going back to colour cannot recover the hue: the grey level is repeated in all three
    // channels.
    const std::vector<int> first = pixelOf(image, 0, 0);
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(first[1], first[2]);
    // Nearest filtering keeps the two texels from mixing when the picture is stretched to 20
    // pixels. It is set here, after the last conversion, so it applies to the texture that is
    // about to be drawn.
    image.getTextureReference().setFilters(GL_NEAREST, GL_NEAREST);
    image.draw(0, 0, 20, 10);
    EXPECT_PIXEL_NEAR(5, 5, first[0], first[0], first[0], 0);
}

TEST_F(ImageTest, SetImageTypeRejectsOtherValuesAndIgnoresTheSameType) {
    InspectableImage image;
    const std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6};
    image.setFromPixels(bytes.data(), 2, 1, IMAGE_TYPE_COLOR);
    // A request for the type the image already has must do no work, which the unchanged buffer
    // address shows.
    const unsigned char* buffer = image.getPixels();
    for (int bad : {3, -1, 7}) {
        EXPECT_EQ(glintTest::capturedStdout([&] { image.setImageType(bad); }),
                  "OF_ERROR: ofImage::setImageType - bad imageType " + std::to_string(bad) + "\n");
    }
    EXPECT_EQ(glintTest::capturedStdout([&] { image.setImageType(IMAGE_TYPE_COLOR); }), "");
    EXPECT_EQ(image.getPixels(), buffer);
    EXPECT_EQ(bytesOf(image), bytes);
}

TEST_F(ImageTest, CaptureScreenReadsTheWindowTopRowFirst) {
    glColor3ub(255, 0, 0);
    glRectf(100, 100, 140, 120);
    glColor3ub(0, 0, 255);
    // The blue block begins where the red one ends. Of the 40 rows captured from y = 100, rows 0
    // to 19 are red and 20 to 39 are blue.
    glRectf(100, 120, 140, 140);

    InspectableImage image;
    image.captureScreen(100, 100, 40, 40);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 40);
    // Opposite corners of each half, with rows 19 and 20 on either side of the border. A capture
    // upside down or off by one row would mix up the colours.
    EXPECT_EQ(pixelOf(image, 0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixelOf(image, 39, 19), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixelOf(image, 0, 20), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixelOf(image, 39, 39), (std::vector<int>{0, 0, 255}));

    glintTest::clearWindow(0, 0, 0);
    // The current colour tints a drawn texture, and the blocks above set others; white leaves the
    // captured colours as they are.
    ofSetColor(255, 255, 255);
    image.draw(300, 300);
    EXPECT_PIXEL_NEAR(320, 305, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(320, 335, 0, 0, 255, 0);
}

TEST_F(ImageTest, CaptureScreenFitsAnExistingPicture) {
    glColor3ub(10, 200, 30);
    glRectf(0, 0, 16, 16);
    InspectableImage image;
    // The picture exists already, so the capture takes over its type but not its size: 4 by 4
    // becomes 16 by 8, still with alpha, which is filled in as 255.
    image.allocate(4, 4, IMAGE_TYPE_COLOR_ALPHA);
    image.captureScreen(0, 0, 16, 8);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_COLOR_ALPHA);
    EXPECT_EQ(pixelOf(image, 15, 7), (std::vector<int>{10, 200, 30, 255}));
    EXPECT_EQ(image.getTextureReference().getWidth(), 16.0f);

    // A size that can't be had leaves the picture alone.
    const std::vector<unsigned char> before = bytesOf(image);
    // The output is collected and thrown away: what matters is that a zero and a negative width
    // leave the picture unchanged.
    testing::internal::CaptureStdout();
    image.captureScreen(0, 0, 0, 8);
    image.captureScreen(0, 0, -3, 8);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(bytesOf(image), before);
}

TEST_F(ImageTest, ClearEmptiesTheImageAndTurnsTheTextureBackOn) {
    InspectableImage image;
    image.allocate(4, 4, IMAGE_TYPE_COLOR);
    // Switched off beforehand, so that the first check below proves clear() turned it on again.
    image.setUseTexture(false);
    image.clear();
    EXPECT_TRUE(image.usesTexture());
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.bitsPerPixel, 0);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_UNDEFINED);
    EXPECT_FALSE(image.pix().allocated);
    // The format of a cleared image is grey, although the picture it held was colour.
    EXPECT_EQ(image.pix().glFormat, GL_LUMINANCE);

    InspectableImage textured;
    textured.allocate(4, 4, IMAGE_TYPE_COLOR);
    const unsigned int name = textured.getTextureReference().textureData.textureId;
    textured.clear();
    // GL itself must no longer know the name, which means that clear() deleted the texture and did
    // not just drop its reference.
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(ImageTest, WithoutTextureNothingIsDrawnOrUploaded) {
    InspectableImage image;
    image.setUseTexture(false);
    const std::vector<unsigned char> white(16 * 16 * 3, 255);
    image.setFromPixels(white.data(), 16, 16, IMAGE_TYPE_COLOR);
    EXPECT_EQ(image.width, 16);
    EXPECT_FALSE(image.getTextureReference().isAllocated());
    // Both forms of draw are tried with a white picture on a black window, so anything they drew
    // would show.
    image.draw(0, 0);
    image.draw(0, 0, 32, 32);
    EXPECT_PIXEL_NEAR(8, 8, 0, 0, 0, 0);
}

TEST_F(ImageTest, AnchorsAreForwardedToTheTexture) {
    InspectableImage image;
    const std::vector<unsigned char> white(32 * 32 * 3, 255);
    image.setFromPixels(white.data(), 32, 32, IMAGE_TYPE_COLOR);
    // Half of 32 pixels is 16, so a picture drawn at 100 covers 84 to 115 in both directions.
    image.setAnchorFraction(0.5f, 0.5f);
    image.draw(100, 100);
    EXPECT_PIXEL_NEAR(84, 84, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(115, 115, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(116, 100, 0, 0, 0, 0);

    glintTest::clearWindow(0, 0, 0);
    // An anchor in pixels replaces the fraction: the left edge moves to 100 - 10 = 90 and nothing
    // of the earlier half remains.
    image.setAnchorPoint(10, 0);
    image.draw(100, 100);
    EXPECT_PIXEL_NEAR(90, 100, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(89, 100, 0, 0, 0, 0);

    glintTest::clearWindow(0, 0, 0);
    image.resetAnchor();
    image.draw(100, 100);
    EXPECT_PIXEL_NEAR(100, 100, 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(99, 100, 0, 0, 0, 0);
}

TEST_F(ImageTest, CopiesHaveTheirOwnPixelsAndTexture) {
    InspectableImage original;
    const std::vector<unsigned char> red = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    original.setFromPixels(red.data(), 2, 2, IMAGE_TYPE_COLOR);

    // Copies are made in both ways, by assigning to an existing image and by the copy constructor,
    // and both have to meet the same conditions.
    InspectableImage copy;
    copy = original;
    InspectableImage constructed(original);
    for (InspectableImage* image : {&copy, &constructed}) {
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->imageType, IMAGE_TYPE_COLOR);
        EXPECT_EQ(bytesOf(*image), red);
        // Equal bytes at different addresses, and below a different texture id: nothing is shared
        // with the original.
        EXPECT_NE(image->getPixels(), original.getPixels());
        EXPECT_TRUE(image->getTextureReference().isAllocated());
        EXPECT_NE(image->getTextureReference().textureData.textureId,
                  original.getTextureReference().textureData.textureId);
    }
    // Empties the original before the copies are drawn. A copy that relied on the original's
    // texture could not show its red any more.
    original.clear();
    copy.draw(0, 0, 10, 10);
    constructed.draw(20, 0, 10, 10);
    EXPECT_PIXEL_NEAR(5, 5, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(25, 5, 255, 0, 0, 0);

    // Copying an empty image empties the target.
    copy = original;
    EXPECT_EQ(copy.imageType, IMAGE_TYPE_UNDEFINED);
    EXPECT_EQ(copy.getPixels(), nullptr);
}

// A failed load is quiet at the usual threshold and says where and why at
// OF_VERBOSE.
TEST_F(ImageTest, FailedLoadSaysWhyAtVerbose) {
    writeBytes("junk.png", std::string(300, 'j'));
    // A folder with a picture's name, to tell a path that exists but is no file from one that is
    // missing.
    std::filesystem::create_directory(path("folder.png"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.png", "No such file or directory"},
        {"folder.png", "it is a folder"},
        {"junk.png", "FreeImage could not decode it as PNG"},
        {"notes.txt", "neither its contents nor its name tell an image format"},
    };
    writeBytes("notes.txt", "plain text");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InspectableImage image;
        // First at the usual level, where the same failure has to be silent.
        EXPECT_EQ(glintTest::capturedStdout([&] { EXPECT_FALSE(image.loadImage(c.name)); }), "");
        ofSetLogLevel(OF_VERBOSE);
        const std::string out = glintTest::capturedStdout([&] { EXPECT_FALSE(image.loadImage(c.name)); });
        // Put back before anything is checked, since the log level is global and the next case
        // starts by expecting silence.
        ofSetLogLevel(OF_WARNING);
        EXPECT_EQ(out, "OF_VERBOSE: ofImage::loadImage - could not load " + path(c.name) + ": " + c.reason + "\n");
    }
}

// Only 8-bit greys whose levels rise with brightness are kept byte for
// byte; min-is-white greys are turned round, and palettes with a
// transparent entry keep it as alpha.
TEST_F(ImageTest, MinIsWhiteGreysAndTransparentPalettesLoadAsTheyLook) {
    {  // WhiteIsZero TIFF: index 0 is white, index 200 is grey 55
        FIBITMAP* b = FreeImage_Allocate(2, 1, 8);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        // A falling ramp: index i stands for grey 255 - i, so index 200 is grey 55.
        for (int i = 0; i < 256; ++i) pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = static_cast<BYTE>(255 - i);
        rowOf(b, 0)[0] = 0, rowOf(b, 0)[1] = 200;
        write(b, FIF_TIFF, "white-is-zero.tif");
        // Reads the file back with FreeImage to make sure that it really was stored as
        // min-is-white. Had saving normalised it, the test would pass without trying the
        // conversion.
        FIBITMAP* check = FreeImage_Load(FIF_TIFF, path("white-is-zero.tif").c_str(), 0);
        ASSERT_EQ(FreeImage_GetColorType(check), FIC_MINISWHITE);
        FreeImage_Unload(check);
    }
    for (const auto& [fif, name] : {std::pair<FREE_IMAGE_FORMAT, const char*>{FIF_PNG, "trns.png"}, {FIF_GIF, "transparent.gif"}}) {
        FIBITMAP* b = FreeImage_Allocate(2, 1, 8);
        RGBQUAD* pal = FreeImage_GetPalette(b);
        pal[0].rgbRed = 10, pal[0].rgbGreen = 20, pal[0].rgbBlue = 30;
        pal[1].rgbRed = 200, pal[1].rgbGreen = 100, pal[1].rgbBlue = 50;
        // Index 0 is fully transparent and index 1 opaque. The transparent one also has a colour,
        // and loading must keep it beside its alpha of 0.
        BYTE alpha[2] = {0, 255};
        FreeImage_SetTransparencyTable(b, alpha, 2);
        rowOf(b, 0)[0] = 0, rowOf(b, 0)[1] = 1;
        write(b, fif, name);
    }
    const struct {
        const char* file;
        int imageType;
        std::vector<int> left;
        std::vector<int> right;
    } cases[] = {
        {"white-is-zero.tif", IMAGE_TYPE_GRAYSCALE, {255}, {55}},
        {"trns.png", IMAGE_TYPE_COLOR_ALPHA, {10, 20, 30, 0}, {200, 100, 50, 255}},
        {"transparent.gif", IMAGE_TYPE_COLOR_ALPHA, {10, 20, 30, 0}, {200, 100, 50, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        InspectableImage image;
        ASSERT_TRUE(image.loadImage(c.file));
        EXPECT_EQ(image.imageType, c.imageType);
        EXPECT_EQ(pixelOf(image, 0, 0), c.left);
        EXPECT_EQ(pixelOf(image, 1, 0), c.right);
        EXPECT_EQ(image.getTextureReference().textureData.uploadFormat, image.pix().glFormat);
    }
}

// A new picture is black: over freed memory full of old bytes, and over a
// picture of the same size that is reused.
TEST_F(ImageTest, AllocatedPicturesStartBlack) {
    for (int type = 0; type < 3; ++type) {
        for (bool reuse : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (reuse ? " reused" : " fresh"));
            // Matches the buffer the image will need, which for colour is 16 * 16 * 3 = 768 bytes.
            // The block freed below has that size, too.
            const size_t bytes = 16 * 16 * static_cast<size_t>(type == 0 ? 1 : type == 1 ? 3 : 4);
            InspectableImage image;
            if (reuse) {
                const std::vector<unsigned char> old(bytes, 0xAB);
                image.setFromPixels(old.data(), 16, 16, type);
            } else {
                // Fills a block of the right size with a pattern and frees it, in the hope that
                // the allocator hands it out again. That is likely rather than certain, but
                // without clearing the old bytes would then be seen.
                unsigned char* planted = new unsigned char[bytes];
                std::memset(planted, 0xAB, bytes);
                delete[] planted;
            }
            image.allocate(16, 16, type);
            EXPECT_EQ(bytesOf(image), std::vector<unsigned char>(bytes, 0));
            // The other way round from the other tests: on white, a black picture can be seen to
            // have been drawn.
            glintTest::clearWindow(255, 255, 255);
            image.draw(0, 0);
            EXPECT_PIXEL_NEAR(8, 8, 0, 0, 0, 0);
        }
    }
}

// After clear the old picture is gone, also when the texture was switched
// off before: it must not come back with the switch.
TEST_F(ImageTest, ClearWithTheTextureOffForgetsThePicture) {
    InspectableImage image;
    const std::vector<unsigned char> red = glintTest::solidRgb(8, 8, kRed);
    image.setFromPixels(red.data(), 8, 8, IMAGE_TYPE_COLOR);
    // The name is taken while the texture still exists, because clear() has to delete it even
    // though the switch is off by then.
    const unsigned int name = image.getTextureReference().textureData.textureId;
    image.setUseTexture(false);
    image.clear();
    EXPECT_TRUE(image.usesTexture());
    EXPECT_FALSE(image.getTextureReference().isAllocated());
    EXPECT_FALSE(glIsTexture(name));
    // An empty texture draws an untextured quad in the current colour.
    image.draw(0, 0, 40, 40);
    EXPECT_PIXEL_NEAR(20, 20, 255, 255, 255, 0);
}

// A region reaching past the window's edges: the part inside is read into
// its place the right way up, the rest is black, whatever the picture held.
TEST_F(ImageTest, CaptureBeyondTheWindowReadsBlackOutside) {
    glintTest::clearWindow(0, 0, 0);
    glintTest::rawBlock(0, 0, 1024, 768, Rgb{10, 200, 30});
    // With the first four rows red and the rest green, a capture that is flipped or shifted
    // vertically puts red in the wrong rows.
    glintTest::rawBlock(0, 0, 1024, 4, kRed);  // the top rows of the window
    const struct {
        int x, y, w, h, type;
    } cases[] = {
        {-8, -6, 20, 20, IMAGE_TYPE_COLOR},           // over the top-left corner
        {1020, 760, 12, 12, IMAGE_TYPE_COLOR_ALPHA},  // over the bottom-right corner
        {-4, -2, 1040, 780, IMAGE_TYPE_GRAYSCALE},    // larger than the window
        {2000, 100, 8, 8, IMAGE_TYPE_COLOR},          // wholly outside
    };
    for (const auto& c : cases) {
        // What a pixel inside reads, from captures that lie inside.
        InspectableImage red, green;
        // These references have the type of the case, so the expected grey level and alpha come
        // from the library's own conversion and need not be written down here.
        red.allocate(1, 1, c.type);
        red.captureScreen(0, 0, 1, 1);
        green.allocate(1, 1, c.type);
        green.captureScreen(0, 10, 1, 1);
        InspectableImage image;
        image.allocate(c.w, c.h, c.type);
        std::vector<unsigned char> stale(static_cast<size_t>(c.w) * c.h * image.pix().bytesPerPixel, 77);
        // Every byte is 77 before the capture, so a part of the region that is skipped instead of
        // blackened is noticed.
        image.setFromPixels(stale.data(), c.w, c.h, c.type);
        image.captureScreen(c.x, c.y, c.w, c.h);
        int wrong = 0;
        for (int row = 0; row < c.h; ++row) {
            for (int col = 0; col < c.w; ++col) {
                const int wx = c.x + col, wy = c.y + row;
                // The window is 1024 by 768. In the first case, starting at (-8, -6), columns 8 to
                // 19 and rows 6 to 19 are inside and the rest must be 0 in every byte, alpha
                // included where there is one.
                const bool inside = wx >= 0 && wx < 1024 && wy >= 0 && wy < 768;
                const std::vector<int> expected = !inside ? std::vector<int>(image.pix().bytesPerPixel, 0)
                                                  : wy < 4 ? pixelOf(red, 0, 0)
                                                           : pixelOf(green, 0, 0);
                const std::vector<int> observed = pixelOf(image, col, row);
                // The counter moves on at each mismatch but the first alone is reported, which
                // keeps a capture that is wrong all over from printing a line for each of up to
                // 811,200 pixels.
                if (observed != expected && wrong++ == 0) {
                    ADD_FAILURE() << "region " << c.x << "," << c.y << " " << c.w << "x" << c.h << ": pixel " << col
                                  << "," << row << " expected " << testing::PrintToString(expected) << ", observed "
                                  << testing::PrintToString(observed);
                }
            }
        }
    }
}

// Grey captures hold the luminance of the window's colours, weighed as
// setImageType weighs them, not GL's clamped sum of red, green and blue.
TEST_F(ImageTest, GreyCaptureWeighsTheColours) {
    const Rgb colours[] = {{100, 100, 100}, kRed, kBlue, {30, 200, 90}};
    for (int i = 0; i < 4; ++i) glintTest::rawBlock(10.0f * i, 0, 10, 10, colours[i]);
    InspectableImage colour;
    // One route captures in colour and converts, the other captures straight into a grey picture.
    // Both see the same window, so they must agree byte for byte.
    colour.captureScreen(0, 0, 40, 10);
    colour.setImageType(IMAGE_TYPE_GRAYSCALE);
    InspectableImage grey;
    grey.allocate(40, 10, IMAGE_TYPE_GRAYSCALE);
    grey.captureScreen(0, 0, 40, 10);
    EXPECT_EQ(grey.imageType, IMAGE_TYPE_GRAYSCALE);
    EXPECT_EQ(bytesOf(grey), bytesOf(colour));
    // A neutral grey of 100 has to remain 100. The plain sum of its channels would be 300 and end
    // up clamped at 255.
    EXPECT_EQ(pixelOf(grey, 5, 5), std::vector<int>{100});
    EXPECT_EQ(grey.getTextureReference().textureData.uploadFormat, GL_LUMINANCE);
}

// Captures come from the buffer being drawn into: without auto-clear that
// is the front buffer. The read buffer is put back afterwards.
TEST_F(ImageTest, CaptureReadsTheBufferBeingDrawnInto) {
    for (GLenum drawBuffer : {GL_FRONT, GL_BACK}) {
        SCOPED_TRACE(drawBuffer == GL_FRONT ? "front" : "back");
        glDrawBuffer(drawBuffer);
        // The read buffer is set to the opposite one on purpose: a capture that simply used GL's
        // setting would read the buffer without the green block.
        glReadBuffer(drawBuffer == GL_FRONT ? GL_BACK : GL_FRONT);
        glintTest::clearWindow(0, 0, 0);
        glintTest::rawBlock(0, 0, 8, 8, Rgb{10, 200, 30});
        InspectableImage image;
        image.captureScreen(0, 0, 8, 8);
        ofTexture texture;
        texture.allocate(8, 8, GL_RGB, false);
        // A texture filled directly from the screen has to follow the same rule as an image
        // capture.
        texture.loadFromScreen(0, 0, 8, 8);
        GLint readBuffer = 0;
        // Queried before the settings are reset, since this is the check that both captures put
        // the caller's read buffer back.
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        EXPECT_EQ(readBuffer, drawBuffer == GL_FRONT ? GL_BACK : GL_FRONT);
        // Drawing and reading return to the back buffer, which the rest of this pass uses to show
        // the texture.
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        EXPECT_EQ(pixelOf(image, 4, 4), (std::vector<int>{10, 200, 30}));
        glintTest::clearWindow(0, 0, 0);
        ofSetColor(255, 255, 255);
        texture.draw(20, 0);
        EXPECT_PIXEL_NEAR(24, 4, 10, 200, 30, 0);
    }
}

// Whatever pack and unpack layout a sketch leaves set, captures and uploads
// read and write tight rows, and the sketch's settings are put back.
TEST_F(ImageTest, CaptureAndUploadIgnoreTheCallersPixelStore) {
    const GLenum pack[] = {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS, GL_PACK_ALIGNMENT};
    const GLenum unpack[] = {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS, GL_UNPACK_ALIGNMENT};
    // Rows of 8 pixels with skips, all inside the 16 x 16 buffers, so a
    // transfer that follows them is wrong without running past the end.
    const GLint layout[] = {8, 1, 2, 8};
    for (int i = 0; i < 4; ++i) {
        glPixelStorei(pack[i], layout[i]);
        glPixelStorei(unpack[i], layout[i]);
    }
    glintTest::rawBlock(0, 0, 16, 8, kRed);
    glintTest::rawBlock(0, 8, 16, 8, kBlue);
    InspectableImage image;
    image.captureScreen(0, 0, 16, 16);
    std::vector<int> seen;
    // The first and last row of each colour at both ends of the row: eight pixels, four red and
    // then four blue. A wrong row length, skip or alignment moves at least some of them.
    for (int y : {0, 7, 8, 15}) {
        for (int x : {0, 15}) {
            const std::vector<int> p = pixelOf(image, x, y);
            seen.insert(seen.end(), p.begin(), p.end());
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
                                      0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255}));
    for (int i = 0; i < 4; ++i) {
        GLint value = 0;
        // Each setting is read before it is reset, so this still sees what the capture and the
        // upload left behind.
        glGetIntegerv(pack[i], &value);
        EXPECT_EQ(value, layout[i]) << "pack parameter " << i;
        glGetIntegerv(unpack[i], &value);
        EXPECT_EQ(value, layout[i]) << "unpack parameter " << i;
        // GL's defaults again, for the read-back below.
        glPixelStorei(pack[i], i == 3 ? 4 : 0);
        glPixelStorei(unpack[i], i == 3 ? 4 : 0);
    }
    // The texture got the same picture, uploaded under the same settings.
    glintTest::clearWindow(0, 0, 0);
    ofSetColor(255, 255, 255);
    // Drawn at its own size, one texel to a pixel, so each probe is a single texel of the uploaded
    // picture.
    glintTest::drawTexelExact(image.getTextureReference(), 0, 0, 16, 16);
    EXPECT_PIXEL_NEAR(15, 0, 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(0, 8, 0, 0, 255, 0);
    EXPECT_PIXEL_NEAR(15, 15, 0, 0, 255, 0);
}

// A texture the driver can't have is said once; the image's upload that
// can't follow adds no second line.
TEST_F(ImageTest, RefusedTextureStorageIsOneErrorLine) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // With rectangle textures off the image uses an ordinary 2D texture, whose limit is the
    // GL_MAX_TEXTURE_SIZE queried above.
    ofDisableRectangleTextures();
    InspectableImage image;
    // One pixel past the limit in width and a single row, so that the pixel buffer itself stays
    // small.
    const std::string out = glintTest::capturedStdout([&] { image.allocate(limit + 1, 1, IMAGE_TYPE_GRAYSCALE); });
    ofEnableRectangleTextures();
    EXPECT_EQ(out, "OF_ERROR: ofTexture - " + std::to_string(limit + 1) + " x 1 is beyond the texture size limit of " +
                       std::to_string(limit) + ". not allocating...\n");
    // The pixels are kept although the texture was refused; the picture can still be used in
    // memory.
    EXPECT_EQ(image.width, limit + 1);
    EXPECT_FALSE(image.getTextureReference().isAllocated());
}

}  // namespace
