// Bitmap text: a built-in fixed-width font of 8x14 cells drawn with
// glBitmap, upright and unscaled whatever the transform.
#pragma once

#include <string>

// Draws text in the current colour with the first line's baseline starting
// at (x, y); newlines start further lines; unprintable bytes are skipped.
void ofDrawBitmapString(const std::string& text, float x, float y);

// Draws count single-line texts, text i with its baseline starting at
// (x, y + i * lineStep), as ofDrawBitmapString would one after the other:
// the same pixels, but the lines whose start point lies outside the view
// volume (they would draw nothing) are skipped without being looked at.
void ofDrawBitmapStringLines(const std::string* lines, int count, float x, float y, float lineStep);

// Draws one glyph at the raster position and advances it by the glyph width.
void ofDrawBitmapCharacter(int character);

// For count single-line texts (no line feeds) drawn with ofDrawBitmapString
// at (x, y + i * lineStep), i = 0 .. count - 1, under the current matrices:
// sets [first, end) to the indices whose start point may lie inside the
// view volume. The others would get an invalid raster position and draw
// nothing, so a caller can skip them; the range errs on the side of drawing.
void ofBitmapStringLinesInView(float x, float y, float lineStep, int count, int& first, int& end);
