// Fuzzes image decoding through ofImage::loadImage, with the texture off so
// no window is needed. The first byte picks the file name's extension (the
// format FreeImage falls back to when the contents name none); the rest is
// written to a temporary file and loaded. A picture that loads must be whole:
// a sane size and depth, and every pixel byte readable.
//
// Files FreeImage reads as XPM are skipped: its XPM reader leaks a string on
// malformed files (a plain FreeImage program shows it; nothing of ours is
// involved), which would drown every other finding.
#include "graphics/ofImage.h"

#include "fuzz_check.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const extensions[] = {"png", "jpg", "bmp", "gif", "tif", "tga", "ico", "pcx", "ppm", "pgm",
                                  "hdr", "exr", "psd", "dds", "webp", "jp2", "pfm", "xpm", "iff", "raw"};
constexpr std::size_t extensionCount = sizeof extensions / sizeof extensions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string path = fuzzWriteScratchFile("image", extensions[data[0] % extensionCount], data + 1, size - 1);
    if (path.empty()) return 0;

    ofImage image;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_XPM) {
        std::remove(path.c_str());
        return 0;
    }
    image.setUseTexture(false);
    if (image.loadImage(path)) {
        FUZZ_CHECK(image.width > 0 && image.height > 0, "loaded %d x %d", image.width, image.height);
        FUZZ_CHECK(image.bitsPerPixel == 8 || image.bitsPerPixel == 24 || image.bitsPerPixel == 32, "loaded %d bits",
                   image.bitsPerPixel);
        const unsigned char* pixels = image.getPixels();
        FUZZ_CHECK(pixels != nullptr, "loaded without pixels");
        // Reading every byte lets the address sanitizer vouch for the buffer's size.
        const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * (image.bitsPerPixel / 8);
        unsigned sum = 0;
        for (std::size_t i = 0; i < bytes; ++i) sum += pixels[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    std::remove(path.c_str());
    return 0;
}
