// The glyph table of the built-in bitmap font, shared by the text drawing
// and its tests: one 15-byte record per character code.
#pragma once

#include <array>

// Bytes of a glyph record: the width, then the rows of the cell.
constexpr int OF_BITMAP_GLYPH_RECORD_SIZE = 15;
// Rows of a glyph cell; row 3 is the baseline.
constexpr int OF_BITMAP_GLYPH_HEIGHT = 14;

// The record of each code 0..255: byte 0 the width in pixels (also the
// advance), bytes 1-14 the rows bottom row first, most significant bit the
// leftmost pixel. Codes without a glyph of their own share the space record.
extern const std::array<const unsigned char*, 256> ofBitmapFontGlyphs;
