// Data-folder paths, number-to-text and text-to-number conversion,
// splitting, opening a web address and the version text.
#pragma once

#include <string>
#include <vector>

void ofEnableDataPath();
void ofDisableDataPath();
// Replaces the data folder prefix verbatim (no separator is added).
void ofSetDataPathRoot(std::string root);
// Resolves a bare name against the data folder ("data/" by default); paths
// starting with "/", with a drive letter or with the root are kept. With
// makeAbsolute a relative result is joined to the working directory; when
// that cannot be read, a warning is logged and the path stays relative.
std::string ofToDataPath(std::string path, bool makeAbsolute = false);

// Decimal text, "-" before negative values. Every integer type has its own
// form, so none of them is taken for a floating-point value or cut to int.
std::string ofToString(int value);
std::string ofToString(unsigned value);
std::string ofToString(long value);
std::string ofToString(unsigned long value);
std::string ofToString(long long value);
std::string ofToString(unsigned long long value);
// The shortest text that reads back as the same value: 3.7 gives "3.7",
// 2.0 gives "2". Fixed-point notation, except below 1e-5 and from 1e16 on,
// where the exponent form ("1e-07", "2.5e+20") is used.
std::string ofToString(float value);
std::string ofToString(double value);
std::string ofToString(long double value);
// Fixed-point text with exactly precision digits after the point; a
// precision above 1074 (the most decimals a double has) counts as 1074.
std::string ofToString(double value, int precision);
// The leading integer of the text; 0 when there is none, INT_MAX or INT_MIN
// when it is out of range.
int ofToInt(const std::string& text);
// The leading number of the text; 0 when there is none.
float ofToFloat(const std::string& text);
// Tokens separated by any of the delimiter characters; no empty tokens.
std::vector<std::string> ofSplitString(const std::string& text, const std::string& delimiters);

// Opens an "http://" address in the desktop's browser; anything else is refused with a warning.
void ofLaunchBrowser(std::string url);
std::string ofGetVersionInfo();
