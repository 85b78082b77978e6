// Bitmap text: a built-in fixed-width font of 8x14 cells drawn with
// glBitmap, upright and unscaled whatever the transform.
#pragma once

#include <string>

// Draws text in the current colour with the first line's baseline starting
// at (x, y); newlines start further lines; unprintable bytes are skipped.
void ofDrawBitmapString(const std::string& text, float x, float y);

// Draws one glyph at the raster position and advances it by the glyph width.
void ofDrawBitmapCharacter(int character);
