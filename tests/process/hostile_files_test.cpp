// The fountain with hostile and careless data files, made by the tests
// themselves: broken, odd, huge and special files where the sprite and the
// readme should be. Whatever it finds, the program opens its window, keeps
// repainting, writes nothing but the one texture warning when the sprite
// can't be read, and ends with status 0 on Esc.
#include "fountain_child.h"
#include "support/image_files.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>

namespace {

using hardeningTest::FountainChild;
using hardeningTest::WorkDir;

// ---- Files made with FreeImage -------------------------------------------

using glintTest::pngClaiming;

// The caller owns the bitmap this returns; in this file save takes it over and releases it.
FIBITMAP* gradient(int w, int h, int bpp) { return glintTest::gradientBitmap(w, h, bpp); }

// Saves bitmap (then releases it, and the source when it differs) in format
// fif under path, whatever the path's extension says.
void save(FIBITMAP* bitmap, FREE_IMAGE_FORMAT fif, const std::string& path, int flags = 0, FIBITMAP* source = nullptr) {
    // An ASSERT_ macro only works in a function returning void, and it leaves save alone, not the
    // maker that called it. The failure is recorded all the same, and runCase looks for it before
    // starting the program.
    ASSERT_NE(bitmap, nullptr) << path;
    ASSERT_TRUE(FreeImage_Save(fif, bitmap, path.c_str(), flags)) << path;
    FreeImage_Unload(bitmap);
    // The FreeImage conversions return a new bitmap and leave their input alive, so a converted
    // sprite has two to release. The comparison keeps a bitmap passed in both roles from being
    // released twice.
    if (source && source != bitmap) FreeImage_Unload(source);
}

void savePng(FIBITMAP* bitmap, const std::string& path) { save(bitmap, FREE_IMAGE_FORMAT(FIF_PNG), path); }

// A valid 64 x 64 RGB PNG.
std::string smallPng(const WorkDir& dir) {
    // This goes in the root, not in data, so the program doesn't meet it as a data file. Callers
    // want the bytes, to cut or alter them before writing the sprite.
    const std::string path = dir.root + "/small.png";
    savePng(gradient(64, 64, 24), path);
    return glintTest::readFile(path);
}

// ---- The cases ------------------------------------------------------------

enum class Panel { Shown, Hidden };

// What the program writes on standard output.
const char* const nothing = "";
// runCase compares the whole output for equality, so this line printed once a frame instead of
// once would fail.
const char* const spriteWarning = "OF_WARNING: ofImage - getTextureReference - texture is not allocated\n";
// The texture refuses storage beyond the GL limit, once: no upload is
// tried, and the sprite's texture is not allocated.
const char* const beyondTextureLimit =
    "OF_ERROR: ofTexture - 65536 x 1 is beyond the texture size limit of 16384. not allocating...\n"
    "OF_WARNING: ofImage - getTextureReference - texture is not allocated\n";

// One broken or odd file and what the program must do about it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must be unique within its
// array.
struct HostileCase {
    const char* name;
    std::function<void(const WorkDir&)> make;  // puts the files into dir.data
    const char* output;
    Panel panel;
};

// Without this GoogleTest would print a failing parameter as raw bytes.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

std::string sprite(const WorkDir& dir) { return dir.data + "/circle.png"; }
std::string readme(const WorkDir& dir) { return dir.data + "/readme.txt"; }

// None of these makers writes a readme, so every case here expects the panel hidden. They differ
// in the output: the warning where no picture can be read, nothing where an unusual format still
// decodes.
const HostileCase spriteCases[] = {
    {"ZeroBytes", [](const WorkDir& d) { d.write("circle.png", ""); }, spriteWarning, Panel::Hidden},
    {"RandomBytes",
     [](const WorkDir& d) {
         // The standard fixes the sequence of mt19937 for a given seed, so each run writes the
         // same 8192 bytes and a failure can be repeated.
         std::mt19937 random(20240611);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random() & 0xff);
         d.write("circle.png", bytes);
     },
     spriteWarning, Panel::Hidden},
    {"TruncatedPng",
     [](const WorkDir& d) {
         // The first half keeps the PNG signature but loses at least the closing chunk, so the
         // file looks like a PNG and fails only on reading further.
         const std::string png = smallPng(d);
         d.write("circle.png", png.substr(0, png.size() / 2));
     },
     spriteWarning, Panel::Hidden},
    {"HeaderClaims100000x100000", [](const WorkDir& d) { d.write("circle.png", pngClaiming(100000, 100000)); },
     spriteWarning, Panel::Hidden},
    {"HeaderClaimsGigabytes", [](const WorkDir& d) { d.write("circle.png", pngClaiming(30000, 30000)); },
     spriteWarning, Panel::Hidden},
    {"CorruptChecksum",
     [](const WorkDir& d) {
         std::string png = smallPng(d);
         // The signature takes 8 bytes, the chunk's length and type 4 each and the header data 13:
         // 8 + 4 + 4 + 13 = 29, so the CRC is bytes 29 to 32. Flipping all bits of one byte is
         // sure to change it.
         png[29] = static_cast<char>(png[29] ^ 0xff);  // inside the header chunk's CRC
         d.write("circle.png", png);
     },
     spriteWarning, Panel::Hidden},
    {"JpegUnderAPngName", [](const WorkDir& d) { save(gradient(64, 64, 24), FIF_JPEG, sprite(d)); }, nothing,
     Panel::Hidden},
    {"OneBit",
     [](const WorkDir& d) {
         // The colour bitmap is kept in a variable because the conversion makes a second one; save
         // gets both and releases both. The cases below follow the same pattern.
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_Threshold(colour, 128), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"FourBit",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertTo4Bits(colour), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"SixteenBitColour",
     [](const WorkDir& d) {
         // PNG has no 5-6-5 pixels, so this one is stored as a BMP. The file is still called
         // circle.png, and only its contents tell the format.
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertTo16Bits565(colour), FIF_BMP, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"SixteenBitGrey",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertToUINT16(colour), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"FortyEightBit",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertToRGB16(colour), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"SixtyFourBit",
     [](const WorkDir& d) {
         // Starting from 32 bits gives the source an alpha channel: four channels of 16 bits make
         // the 64.
         FIBITMAP* colour = gradient(64, 64, 32);
         save(FreeImage_ConvertToRGBA16(colour), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"Palette",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ColorQuantize(colour, FIQ_WUQUANT), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"Greyscale",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertToGreyscale(colour), FIF_PNG, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"CmykTiff", [](const WorkDir& d) { save(gradient(64, 64, 32), FIF_TIFF, sprite(d), TIFF_CMYK); }, nothing,
     Panel::Hidden},
    {"FloatTiff",
     [](const WorkDir& d) {
         // PNG samples are integers, so the floating-point pictures go into TIFF, or into HDR
         // further down.
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertToFloat(colour), FIF_TIFF, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"FloatRgbaTiff",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 32);
         save(FreeImage_ConvertToRGBAF(colour), FIF_TIFF, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"Hdr",
     [](const WorkDir& d) {
         FIBITMAP* colour = gradient(64, 64, 24);
         save(FreeImage_ConvertToRGBF(colour), FIF_HDR, sprite(d), 0, colour);
     },
     nothing, Panel::Hidden},
    {"OneByOne", [](const WorkDir& d) { savePng(gradient(1, 1, 32), sprite(d)); }, nothing, Panel::Hidden},
    {"Size4096", [](const WorkDir& d) { savePng(gradient(4096, 4096, 32), sprite(d)); }, nothing, Panel::Hidden},
    // Far beyond any GL texture limit: the particles are drawn untextured.
    {"WiderThanTheTextureLimit", [](const WorkDir& d) { savePng(gradient(65536, 1, 32), sprite(d)); }, beyondTextureLimit,
     Panel::Hidden},
    {"Directory", [](const WorkDir& d) { std::filesystem::create_directory(sprite(d)); }, spriteWarning,
     Panel::Hidden},
    {"DanglingSymlink", [](const WorkDir& d) { std::filesystem::create_symlink("missing.png", sprite(d)); },
     spriteWarning, Panel::Hidden},
    {"SymlinkToAGoodFile",
     [](const WorkDir& d) {
         std::filesystem::copy_file(hardeningTest::shippedSprite(), d.data + "/real.png");
         // A relative target is resolved from the link's own directory, so this finds the copy
         // beside it in data.
         std::filesystem::create_symlink("real.png", sprite(d));
     },
     nothing, Panel::Hidden},
    // Opening a FIFO with no writer blocks for ever.
    {"Fifo", [](const WorkDir& d) { ASSERT_EQ(mkfifo(sprite(d).c_str(), 0600), 0); }, spriteWarning,
     Panel::Hidden},
    // A device reads for ever.
    {"DeviceZero", [](const WorkDir& d) { std::filesystem::create_symlink("/dev/zero", sprite(d)); },
     spriteWarning, Panel::Hidden},
};

// Readme files beside the shipped sprite.
std::string manyLines(int n) {
    std::string text;
    // For 200000 lines this comes to 2288890 bytes: 6 a line for the word, the space and the
    // newline, and 1088890 digits in all.
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// Every case copies the good sprite first; without it the texture warning would appear and the
// expected empty output would not match. The three special files must give no panel, while every
// regular file, however odd its text, must give one.
const HostileCase readmeCases[] = {
    {"Fifo",
     [](const WorkDir& d) {
         d.copySprite();
         // Mode 0600 lets the owner read, so it isn't a permission error that keeps the program
         // from the FIFO.
         ASSERT_EQ(mkfifo(readme(d).c_str(), 0600), 0);
     },
     nothing, Panel::Hidden},
    {"Directory",
     [](const WorkDir& d) {
         d.copySprite();
         std::filesystem::create_directory(readme(d));
     },
     nothing, Panel::Hidden},
    {"DeviceZero",
     [](const WorkDir& d) {
         d.copySprite();
         std::filesystem::create_symlink("/dev/zero", readme(d));
     },
     nothing, Panel::Hidden},
    {"CrlfLineEnds",
     [](const WorkDir& d) {
         d.copySprite();
         d.write("readme.txt", "one\r\ntwo\r\nthree\r\n");
     },
     nothing, Panel::Shown},
    {"NulBytes",
     [](const WorkDir& d) {
         d.copySprite();
         // The length is given because a plain literal would end at its first NUL, after "a". The
         // ten characters include one line made of NULs alone.
         d.write("readme.txt", std::string("a\0b\n\0\0\0\nc\0", 10));
     },
     nothing, Panel::Shown},
    {"BytesAbove127",
     [](const WorkDir& d) {
         d.copySprite();
         std::string text = "caf\xc3\xa9 \xff\xfe\x80\n";
         // The text so far mixes a valid UTF-8 letter with bytes that are never valid; the loop
         // then adds each value from 128 to 255 once.
         for (int c = 128; c < 256; ++c) text += static_cast<char>(c);
         d.write("readme.txt", text + "\n");
     },
     nothing, Panel::Shown},
    {"Tabs",
     [](const WorkDir& d) {
         d.copySprite();
         d.write("readme.txt", "\tindented\n\t\t\tdeeper\ta\tb\n");
     },
     nothing, Panel::Shown},
    {"LineOf100000Characters",
     [](const WorkDir& d) {
         d.copySprite();
         std::string line;
         // The letters run from a to z and start again at i = 26. No newline is ever added, so the
         // file is a single line without an end.
         for (int i = 0; i < 100000; ++i) line += static_cast<char>('a' + i % 26);
         d.write("readme.txt", line);
     },
     nothing, Panel::Shown},
    {"TwoHundredThousandLines",
     [](const WorkDir& d) {
         d.copySprite();
         d.write("readme.txt", manyLines(200000));
     },
     nothing, Panel::Shown},
};

// ---- The test -------------------------------------------------------------

// The panel's left edge, a one-pixel white column at x 178 of the 1024-pixel
// window, crosses the window's middle row whatever the readme's length.
bool panelShown(const glintTest::Screenshot& s) {
    auto white = [&](int x) {
        const glintTest::Rgb p = s.at(x, 384);
        return p.r == 255 && p.g == 255 && p.b == 255;
    };
    // The edge lies on the boundary between columns 177 and 178, and rasterising may put the line
    // on either side.
    return white(177) || white(178);
}

bool panelAbsent(const glintTest::Screenshot& s) {
    // This is stricter than the opposite of panelShown: anything at all drawn in these 17 columns
    // fails. Particles don't disturb it: by the cone in fountain_test.cpp they reach 374 * 0.364 +
    // 11, about 147 pixels, to the side of x 512 at this row.
    for (int x = 170; x <= 186; ++x) {
        const glintTest::Rgb p = s.at(x, 384);
        if (p.r != 0 || p.g != 0 || p.b != 0) return false;
    }
    return true;
}

// Decoding a picture of the claimed size would take gigabytes; a refusal
// before decoding keeps the whole program far below that.
constexpr long peakLimitKiB = 1536L * 1024;

void runCase(const HostileCase& c) {
    // Declared before the child so that it is destroyed after it, and the working directory
    // outlasts the program using it.
    WorkDir dir;
    c.make(dir);
    // A failed ASSERT in a maker only returns from the maker. Going on would test the program
    // against files that were never made.
    if (::testing::Test::HasFatalFailure()) return;
    FountainChild app(dir.root);
    ASSERT_TRUE(app.start());
    if (c.panel == Panel::Shown) {
        EXPECT_TRUE(panelShown(app.shot)) << "the readme panel is missing";
    } else {
        EXPECT_TRUE(panelAbsent(app.shot)) << "a readme panel is shown";
    }
    // The peak has to be read while the process still runs, as its id means nothing once it has
    // ended. By now the program has started, so the figure covers loading the files.
    const long peak = hardeningTest::peakResidentKiB(app.child.pid());
    // A reading of 0 would slip under the limit below and prove nothing.
    EXPECT_GT(peak, 0);
    // At 3 bytes a pixel, 30000 x 30000 would need 2.7 GB, well above this limit of 1.5 GiB, while
    // the genuine 4096 x 4096 sprite needs 64 MiB at 4 bytes.
    EXPECT_LT(peak, peakLimitKiB) << "peak resident memory " << peak << " KiB";
    EXPECT_TRUE(app.repainting());

    const glintTest::ChildResult result = app.quit();
    EXPECT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 0);
    // Compared after the program has ended, when nothing more can be added to the output.
    EXPECT_EQ(app.child.stdoutText(), c.output);
    EXPECT_EQ(hardeningTest::stderrWithoutLibraryChatter(app.child.stderrText()), "");
}

// Two empty fixtures keep the suites apart, since Fifo, Directory and DeviceZero occur in both
// arrays.
class HostileSprite : public ::testing::TestWithParam<HostileCase> {};
class HostileReadme : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSprite, ProgramRunsAndSaysOnlyWhatItShould) { runCase(GetParam()); }
TEST_P(HostileReadme, ProgramRunsAndSaysOnlyWhatItShould) { runCase(GetParam()); }

std::string caseName(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

// The parts join into names such as Files/HostileSprite.ProgramRunsAndSaysOnlyWhatItShould/Fifo,
// which can be used to run one case alone.
INSTANTIATE_TEST_SUITE_P(Files, HostileSprite, ::testing::ValuesIn(spriteCases), caseName);
INSTANTIATE_TEST_SUITE_P(Files, HostileReadme, ::testing::ValuesIn(readmeCases), caseName);

}  // namespace
