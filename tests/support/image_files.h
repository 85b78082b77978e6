// Image files made on the spot for the tests: gradients of any depth saved
// through FreeImage in any format, and PNG files put together by hand whose
// header claims whatever size a test wants.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>

namespace glintTest {

inline void initFreeImage() {
    static const bool initialised = (FreeImage_Initialise(FALSE), true);
    (void)initialised;
}

// A w x h bitmap of bpp bits with a gradient in every byte; the caller unloads it.
inline FIBITMAP* gradientBitmap(int w, int h, int bpp) {
    initFreeImage();
    FIBITMAP* bitmap = FreeImage_Allocate(w, h, bpp);
    if (bitmap == nullptr) return nullptr;
    const unsigned lineBytes = FreeImage_GetLine(bitmap);
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (unsigned i = 0; i < lineBytes; ++i) line[i] = static_cast<BYTE>(i * 7 + static_cast<unsigned>(y) * 3);
    }
    return bitmap;
}

namespace detail {

inline void putBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

inline std::string pngChunk(const char* type, const std::string& data) {
    std::string typed = std::string(type, 4) + data;
    std::string out;
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    out += typed;
    putBig32(out, FreeImage_ZLibCRC32(0, reinterpret_cast<BYTE*>(typed.data()), static_cast<DWORD>(typed.size())));
    return out;
}

}  // namespace detail

// The bytes of an RGBA PNG whose header claims w x h pixels, followed by
// 64 KiB of zero rows: tiny on disk, as large as claimed once decoded.
inline std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    initFreeImage();
    std::string header;
    detail::putBig32(header, w);
    detail::putBig32(header, h);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string rows(65536, '\0');
    std::string packed(rows.size() + 1024, '\0');
    const DWORD n = FreeImage_ZLibCompress(reinterpret_cast<BYTE*>(packed.data()), static_cast<DWORD>(packed.size()),
                                           reinterpret_cast<BYTE*>(rows.data()), static_cast<DWORD>(rows.size()));
    packed.resize(n);
    return std::string("\x89PNG\r\n\x1a\n", 8) + detail::pngChunk("IHDR", header) + detail::pngChunk("IDAT", packed) +
           detail::pngChunk("IEND", "");
}

}  // namespace glintTest
