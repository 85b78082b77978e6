// The built-in font's glyph table: cell layout of every printable glyph,
// the records other text relies on byte for byte, and the shared entries.
#include "graphics/ofBitmapFontData.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {

using Record = std::array<unsigned char, OF_BITMAP_GLYPH_RECORD_SIZE>;

// Table entries are pointers, so comparing them directly compares addresses. Copying the width
// byte and all rows into an array lets the tests below compare glyphs by content and use them as
// map keys.
Record recordOf(int code) {
    Record record;
    std::copy_n(ofBitmapFontGlyphs[code], OF_BITMAP_GLYPH_RECORD_SIZE, record.begin());
    return record;
}

// Row r of a glyph (0 = bottom row of the cell).
unsigned char row(int code, int r) { return ofBitmapFontGlyphs[code][1 + r]; }

bool isCapitalOrDigit(int code) { return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'); }

// Covers all 256 codes, not just the printable ones, so indexing the table with any unsigned char
// yields a usable record.
TEST(BitmapFontTable, EveryEntryRefersToARecordOfWidthEight) {
    for (int code = 0; code < 256; ++code) {
        // An assertion that stops the test, because the next line reads through this pointer.
        ASSERT_NE(ofBitmapFontGlyphs[code], nullptr) << "code " << code;
        // Byte 0 holds the width and the rows follow it, which is why row() adds 1 to its index.
        EXPECT_EQ(ofBitmapFontGlyphs[code][0], 8) << "code " << code;
    }
}

TEST(BitmapFontTable, PrintableGlyphsLeaveRowsZeroTwelveAndThirteenEmpty) {
    for (int code = 32; code <= 126; ++code) {
        EXPECT_EQ(row(code, 0), 0) << "code " << code;
        EXPECT_EQ(row(code, 12), 0) << "code " << code;
        EXPECT_EQ(row(code, 13), 0) << "code " << code;
    }
}

TEST(BitmapFontTable, CapitalsAndDigitsStandOnTheBaselineWithinRowsThreeToEleven) {
    for (int code = 32; code <= 126; ++code) {
        if (!isCapitalOrDigit(code)) continue;
        // The OR is zero only if both rows are empty. For 'A', rows 1 and 2 are 0x00, row 3 is
        // 0x42 and row 11 is 0x18, so it passes all three checks.
        EXPECT_EQ(row(code, 1) | row(code, 2), 0) << "code " << code << " reaches below the baseline";
        EXPECT_NE(row(code, 3), 0) << "code " << code << " does not stand on the baseline";
        EXPECT_NE(row(code, 11), 0) << "code " << code << " does not reach the cap height";
    }
}

TEST(BitmapFontTable, EveryPrintableGlyphButSpaceHasPixels) {
    for (int code = 33; code <= 126; ++code) {
        int lit = 0;
        // Gathers the bits of all rows, so a single lit pixel anywhere makes the result non-zero.
        for (int r = 0; r < OF_BITMAP_GLYPH_HEIGHT; ++r) lit |= row(code, r);
        EXPECT_NE(lit, 0) << "code " << code;
    }
}

// Rows run bottom first: in the record of code 103 the bytes 0x3C and 0x42 after the empty row 0
// are rows 1 and 2, the descender below the baseline at row 3.
TEST(BitmapFontTable, PublishedRecordsAreByteExact) {
    const std::map<int, Record> published = {
        {32, {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {33, {0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00}},
        {48, {0x08, 0x00, 0x00, 0x00, 0x18, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {65, {0x08, 0x00, 0x00, 0x00, 0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {70, {0x08, 0x00, 0x00, 0x00, 0x40, 0x40, 0x40, 0x40, 0x78, 0x40, 0x40, 0x40, 0x7E, 0x00, 0x00}},
        {103, {0x08, 0x00, 0x3C, 0x42, 0x3C, 0x40, 0x38, 0x44, 0x44, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {112, {0x08, 0x00, 0x40, 0x40, 0x40, 0x5C, 0x62, 0x42, 0x62, 0x5C, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {127, {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& [code, record] : published) EXPECT_EQ(recordOf(code), record) << "code " << code;
}

TEST(BitmapFontTable, DeleteAndCodes128To159ShareTheSpaceRecord) {
    // Compares the pointers on purpose: an equal copy of the blank record would fail here, only
    // the same storage passes.
    for (int code = 127; code <= 159; ++code) EXPECT_EQ(ofBitmapFontGlyphs[code], ofBitmapFontGlyphs[32]) << "code " << code;
}

TEST(BitmapFontTable, PrintableGlyphsArePairwiseDistinct) {
    // Maps each bitmap to the first code that had it. When emplace finds the key taken it inserts
    // nothing and returns the earlier entry, which the failure message names.
    std::map<Record, int> seen;
    for (int code = 32; code <= 126; ++code) {
        const auto [at, inserted] = seen.emplace(recordOf(code), code);
        EXPECT_TRUE(inserted) << "code " << code << " has the bitmap of code " << at->second;
    }
}

}  // namespace
