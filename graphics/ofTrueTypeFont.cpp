// TrueType text: FreeType renders each glyph once, the first time a string
// needs it, into an atlas page kept in memory and mirrored in a GL alpha
// texture; a string becomes one quad per glyph, drawn in one vertex-array
// draw per page. Font names that are not data-path files go to fontconfig.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofTrueTypeFont.h"

#include "graphics/ofGraphicsInternal.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"
#include "utils/ofMath.h"
#include "utils/ofUtils.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace {

FT_Library library = nullptr;  // FreeType, opened with the first font face and closed with the last
int openFaces = 0;             // font faces open on it

constexpr int maxSize = 1000;          // largest em height, in pixels
constexpr int glyphPadding = 1;        // empty texels around each glyph: filtering never reaches a neighbour
constexpr int pageWidth = 1024;        // atlas pages are this wide, or as wide as a wider glyph needs
constexpr int firstPageHeight = 64;    // and start this tall, doubling as glyphs fill them, up to square
constexpr int tabSpaces = 4;           // a tab advances as far as this many spaces
constexpr char32_t replacementCharacter = 0xFFFD;
constexpr int floatsPerGlyph = 16;     // four corners of x, y, s, t

// The font file suffixes that make a name a file name rather than a fontconfig pattern.
const char* const fontSuffixes[] = {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa", ".woff", ".woff2", ".dfont"};

// The code point starting at text[i], i moved past it. A byte that cannot
// start a sequence, or a sequence cut short, overlong, a surrogate or beyond
// U+10FFFF, gives U+FFFD for its longest valid-looking start (the
// replacement Unicode recommends), and decoding goes on after it.
char32_t nextCodePoint(const std::string& text, size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int following = 0;
    char32_t code = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        ++i;
        return replacementCharacter;
    }
    size_t next = i + 1;
    for (int k = 0; k < following; ++k, ++next) {
        if (next >= text.size()) {
            i = next;
            return replacementCharacter;
        }
        const unsigned char byte = static_cast<unsigned char>(text[next]);
        if (byte < low || byte > high) {
            i = next;
            return replacementCharacter;
        }
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (byte & 0x3Fu);
    }
    i = next;
    return code;
}

bool endsWithFontSuffix(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* suffix : fontSuffixes) {
        const std::string s(suffix);
        if (lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

// The file and face index of a font name: a data-path file when one
// exists, a name that is plainly a file name (a folder in it, a font
// suffix) only as such a file, anything else through fontconfig. False with
// the reason when there is none.
bool resolveFont(const std::string& name, std::string& path, int& index, std::string& reason) {
    if (name.empty()) {
        reason = "no font name given";
        return false;
    }
    namespace fs = std::filesystem;
    const std::string dataPath = ofToDataPath(name);
    std::error_code error;
    const fs::file_status status = fs::status(dataPath, error);
    if (fs::is_regular_file(status)) {
        path = dataPath;
        index = 0;
        return true;
    }
    if (name.find('/') != std::string::npos || endsWithFontSuffix(name)) {
        reason = fs::exists(status) ? dataPath + " is not a regular file" : "there is no file " + dataPath;
        return false;
    }

    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr) {
        reason = "fontconfig cannot read it as a font pattern";
        return false;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
        index = faceIndex;
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (path.empty()) {
        reason = "fontconfig finds no installed font for it";
        return false;
    }
    return true;
}

void warnNotLoaded(const std::string& name, const std::string& reason) {
    ofLog(OF_WARNING, "ofTrueTypeFont - cannot load font \"%s\": %s", name.c_str(), reason.c_str());
}

// The GL state a string is drawn in, for the lifetime of the object: the
// first texture unit with a 2D texture enabled in modulate mode (the
// current colour times the glyph's coverage as alpha), the vertex and
// texture-coordinate arrays on and the colour array off, alpha blending
// when blending is off. Everything it changes comes back on destruction,
// set by hand: an attribute push and pop costs the driver far more than a
// string of text.
class GlyphDrawState {
public:
    GlyphDrawState() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
        if (activeUnit != GL_TEXTURE0) glActiveTexture(GL_TEXTURE0);
        if (clientUnit != GL_TEXTURE0) glClientActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        texture2d = glIsEnabled(GL_TEXTURE_2D);
        rectangle = glIsEnabled(GL_TEXTURE_RECTANGLE);
        vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
        texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        colorArray = glIsEnabled(GL_COLOR_ARRAY);
        blend = glIsEnabled(GL_BLEND);

        if (!texture2d) glEnable(GL_TEXTURE_2D);
        // A rectangle texture enabled would win over the 2D one.
        if (rectangle) glDisable(GL_TEXTURE_RECTANGLE);
        if (envMode != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (!vertexArray) glEnableClientState(GL_VERTEX_ARRAY);
        if (!texCoordArray) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        if (colorArray) glDisableClientState(GL_COLOR_ARRAY);
        if (!blend) {
            glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunc[0]);
            glGetIntegerv(GL_BLEND_DST_RGB, &blendFunc[1]);
            glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunc[2]);
            glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunc[3]);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    ~GlyphDrawState() {
        if (!blend) {
            glBlendFuncSeparate(static_cast<GLenum>(blendFunc[0]), static_cast<GLenum>(blendFunc[1]),
                                static_cast<GLenum>(blendFunc[2]), static_cast<GLenum>(blendFunc[3]));
            glDisable(GL_BLEND);
        }
        if (colorArray) glEnableClientState(GL_COLOR_ARRAY);
        if (!texCoordArray) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (!vertexArray) glDisableClientState(GL_VERTEX_ARRAY);
        if (envMode != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        if (rectangle) glEnable(GL_TEXTURE_RECTANGLE);
        if (!texture2d) glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        if (clientUnit != GL_TEXTURE0) glClientActiveTexture(static_cast<GLenum>(clientUnit));
        if (activeUnit != GL_TEXTURE0) glActiveTexture(static_cast<GLenum>(activeUnit));
    }

    GlyphDrawState(const GlyphDrawState&) = delete;
    GlyphDrawState& operator=(const GlyphDrawState&) = delete;

private:
    GLint activeUnit = GL_TEXTURE0;
    GLint clientUnit = GL_TEXTURE0;
    GLint bound = 0;
    GLint envMode = GL_MODULATE;
    GLint blendFunc[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    GLboolean texture2d = GL_FALSE;
    GLboolean rectangle = GL_FALSE;
    GLboolean vertexArray = GL_FALSE;
    GLboolean texCoordArray = GL_FALSE;
    GLboolean colorArray = GL_FALSE;
    GLboolean blend = GL_FALSE;
};

}  // namespace

// A glyph as the atlas keeps it: where the pen goes next, where its bitmap
// sits from the pen (left, and top above the baseline) and in the atlas.
struct TrueTypeGlyph {
    FT_UInt index = 0;    // the font's glyph index (0: the missing-glyph box)
    float advance = 0.0f;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int page = -1;        // atlas page; -1 for a glyph without ink (a space)
    int atlasX = 0;
    int atlasY = 0;
};

// An atlas page: alpha coverage rows, top row first, packed in shelves
// (rows of glyphs left to right, a new shelf below when one is full), and
// the GL texture mirroring it, created and brought up to date when drawn.
struct TrueTypeAtlasPage {
    int width = pageWidth;
    int height = firstPageHeight;
    std::vector<unsigned char> pixels;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    GLuint texture = 0;
    int textureHeight = 0;      // height of the texture's storage; 0 before it exists
    int dirtyTop = INT_MAX;     // rows [dirtyTop, dirtyBottom) changed since the last upload
    int dirtyBottom = 0;
    bool tooLarge = false;      // GL cannot hold it (reported once)
    std::vector<GLfloat> vertices;  // the quads of the string being drawn
};

struct ofTrueTypeFont::Face {
    FT_Face ft = nullptr;
    std::string name;
    int size = 0;
    bool antialiased = true;
    float lineHeight = 0.0f;
    bool kerning = false;
    std::vector<TrueTypeGlyph> glyphs;
    std::unordered_map<FT_UInt, int> byIndex;          // glyph index -> glyphs entry
    std::array<int, 128> ascii;                        // ASCII code point -> glyphs entry, -1 not yet
    std::unordered_map<char32_t, int> byCodePoint;     // any other code point -> glyphs entry
    std::vector<TrueTypeAtlasPage> pages;

    Face() {
        ascii.fill(-1);
        ++openFaces;
    }

    ~Face() {
        if (ofPlatformHasGLContext()) {
            for (TrueTypeAtlasPage& page : pages) {
                if (page.texture != 0) glDeleteTextures(1, &page.texture);
            }
        }
        if (ft != nullptr) FT_Done_Face(ft);
        if (--openFaces == 0 && library != nullptr) {
            FT_Done_FreeType(library);
            library = nullptr;
        }
    }

    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // A place for a w x h bitmap in the atlas (page, x, y of its top-left
    // texel), growing the last page or starting a new one.
    void place(int w, int h, int& page, int& x, int& y) {
        const int paddedW = w + 2 * glyphPadding;
        const int paddedH = h + 2 * glyphPadding;
        if (pages.empty() || !placeOn(pages.back(), paddedW, paddedH, x, y)) {
            TrueTypeAtlasPage fresh;
            fresh.width = std::max(pageWidth, ofNextPow2(paddedW));
            fresh.height = std::max(firstPageHeight, std::min(fresh.width, ofNextPow2(paddedH)));
            fresh.pixels.assign(static_cast<size_t>(fresh.width) * fresh.height, 0);
            pages.push_back(std::move(fresh));
            placeOn(pages.back(), paddedW, paddedH, x, y);
        }
        page = static_cast<int>(pages.size()) - 1;
        x += glyphPadding;
        y += glyphPadding;
    }

    // Puts a paddedW x paddedH cell on the page's shelves, doubling its
    // height as far as needed (up to square, or the cell's own height);
    // false when it does not fit.
    static bool placeOn(TrueTypeAtlasPage& p, int paddedW, int paddedH, int& x, int& y) {
        if (paddedW > p.width) return false;
        int shelfX = p.shelfX;
        int shelfY = p.shelfY;
        int shelfHeight = p.shelfHeight;
        if (shelfX + paddedW > p.width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        const int needed = shelfY + paddedH;
        if (needed > std::max(p.width, ofNextPow2(paddedH))) return false;
        int height = p.height;
        while (height < needed) height *= 2;
        if (height != p.height) {
            p.height = height;
            p.pixels.resize(static_cast<size_t>(p.width) * height, 0);
        }
        p.shelfX = shelfX + paddedW;
        p.shelfY = shelfY;
        p.shelfHeight = std::max(shelfHeight, paddedH);
        x = shelfX;
        y = shelfY;
        return true;
    }

    // Renders glyph index into the atlas; a glyph FreeType cannot load is
    // the missing-glyph box instead, or blank when that fails too.
    int loadGlyph(FT_UInt index) {
        const FT_Int32 flags = antialiased ? (FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)
                                           : (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
        TrueTypeGlyph glyph;
        glyph.index = index;
        FT_Error error = FT_Load_Glyph(ft, index, flags);
        if (error != 0 && index != 0) {
            glyph.index = 0;
            error = FT_Load_Glyph(ft, 0, flags);
        }
        if (error == 0) {
            const FT_GlyphSlot slot = ft->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            const bool readable = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO ||
                                  bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
            if (readable && bitmap.width > 0 && bitmap.rows > 0) {
                glyph.width = static_cast<int>(bitmap.width);
                glyph.height = static_cast<int>(bitmap.rows);
                place(glyph.width, glyph.height, glyph.page, glyph.atlasX, glyph.atlasY);
                copyCoverage(bitmap, pages[glyph.page], glyph.atlasX, glyph.atlasY);
            }
        }
        glyphs.push_back(glyph);
        const int entry = static_cast<int>(glyphs.size()) - 1;
        byIndex.emplace(index, entry);
        return entry;
    }

    // Copies a rendered bitmap's coverage (grey levels, bits, or the alpha
    // of colour glyphs) into the page at (x, y).
    static void copyCoverage(const FT_Bitmap& bitmap, TrueTypeAtlasPage& page, int x, int y) {
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            unsigned char* target = &page.pixels[static_cast<size_t>(y + static_cast<int>(row)) * page.width + x];
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                switch (bitmap.pixel_mode) {
                    case FT_PIXEL_MODE_MONO:
                        target[col] = (source[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                        break;
                    case FT_PIXEL_MODE_BGRA:
                        target[col] = source[col * 4 + 3];
                        break;
                    default:
                        target[col] = source[col];
                        break;
                }
            }
        }
        page.dirtyTop = std::min(page.dirtyTop, y);
        page.dirtyBottom = std::max(page.dirtyBottom, y + static_cast<int>(bitmap.rows));
    }

    // The glyphs entry of a code point, rendered on first use.
    int glyphFor(char32_t code) {
        if (code < 128 && ascii[code] >= 0) return ascii[code];
        if (code >= 128) {
            const auto found = byCodePoint.find(code);
            if (found != byCodePoint.end()) return found->second;
        }
        const FT_UInt index = FT_Get_Char_Index(ft, code);
        const auto known = byIndex.find(index);
        const int entry = known != byIndex.end() ? known->second : loadGlyph(index);
        if (code < 128) {
            ascii[code] = entry;
        } else {
            byCodePoint.emplace(code, entry);
        }
        return entry;
    }

    // Lays out text from a pen at (0, 0): calls each(glyph, penX, baselineY)
    // for every glyph drawn, in order.
    template <typename Each>
    void layout(const std::string& text, Each each) {
        float penX = 0.0f;
        float baseline = 0.0f;
        FT_UInt previous = 0;
        size_t i = 0;
        while (i < text.size()) {
            const char32_t code = nextCodePoint(text, i);
            if (code == '\n') {
                penX = 0.0f;
                baseline += lineHeight;
                previous = 0;
                continue;
            }
            if (code == '\t') {
                penX += tabSpaces * glyphs[glyphFor(' ')].advance;
                previous = 0;
                continue;
            }
            // Other control characters (a carriage return among them) take no room.
            if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
            const TrueTypeGlyph& glyph = glyphs[glyphFor(code)];
            if (kerning && previous != 0 && glyph.index != 0) {
                FT_Vector delta{0, 0};
                if (FT_Get_Kerning(ft, previous, glyph.index, FT_KERNING_DEFAULT, &delta) == 0) {
                    penX += static_cast<float>(delta.x) / 64.0f;
                }
            }
            each(glyph, penX, baseline);
            penX += glyph.advance;
            previous = glyph.index;
        }
    }

    // Creates or updates the page's texture from its pixels; false when GL
    // cannot hold a texture that large.
    bool upload(TrueTypeAtlasPage& page) {
        if (page.tooLarge) return false;
        if (page.texture != 0 && page.textureHeight == page.height && page.dirtyTop >= page.dirtyBottom) return true;
        GLint limit = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
        if (page.width > limit || page.height > limit) {
            page.tooLarge = true;
            ofLog(OF_WARNING, "ofTrueTypeFont - glyphs of \"%s\" at %d pixels need a %d x %d texture, beyond the limit of %d; they are not drawn",
                  name.c_str(), size, page.width, page.height, static_cast<int>(limit));
            return false;
        }
        ofGraphicsInternal::PixelStoreSaver tightRows(ofGraphicsInternal::PixelStoreSaver::Unpack);
        if (page.texture == 0) glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        if (page.textureHeight != page.height) {
            const GLint filter = antialiased ? GL_LINEAR : GL_NEAREST;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, page.width, page.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                         page.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            page.textureHeight = page.height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, page.width, page.dirtyBottom - page.dirtyTop, GL_ALPHA,
                            GL_UNSIGNED_BYTE, &page.pixels[static_cast<size_t>(page.dirtyTop) * page.width]);
        }
        page.dirtyTop = INT_MAX;
        page.dirtyBottom = 0;
        return true;
    }
};

ofTrueTypeFont::ofTrueTypeFont() = default;

ofTrueTypeFont::ofTrueTypeFont(const ofTrueTypeFont& other) { *this = other; }

ofTrueTypeFont& ofTrueTypeFont::operator=(const ofTrueTypeFont& other) {
    if (this == &other) return *this;
    if (!other.face) {
        face.reset();
        return *this;
    }
    const float lineHeight = other.face->lineHeight;
    if (loadFont(other.face->name, other.face->size, other.face->antialiased)) face->lineHeight = lineHeight;
    return *this;
}

ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&& other) noexcept = default;
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept = default;
ofTrueTypeFont::~ofTrueTypeFont() = default;

bool ofTrueTypeFont::loadFont(const std::string& name, int size, bool antialiased) {
    face.reset();
    if (size < 1 || size > maxSize) {
        warnNotLoaded(name, "the size " + std::to_string(size) + " is not between 1 and " + std::to_string(maxSize) +
                                " pixels");
        return false;
    }
    std::string path;
    int index = 0;
    std::string reason;
    if (!resolveFont(name, path, index, reason)) {
        warnNotLoaded(name, reason);
        return false;
    }

    auto loaded = std::make_unique<Face>();
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        warnNotLoaded(name, "FreeType cannot start");
        return false;
    }
    FT_Error error = FT_New_Face(library, path.c_str(), index, &loaded->ft);
    if (error != 0) {
        loaded->ft = nullptr;
        const char* text = FT_Error_String(error);
        warnNotLoaded(name, path + " is not a font FreeType reads (" +
                                (text ? std::string(text) : "error " + std::to_string(error)) + ")");
        return false;
    }
    // Fonts without a Unicode map keep whatever map FreeType chose.
    FT_Select_Charmap(loaded->ft, FT_ENCODING_UNICODE);
    error = FT_Set_Pixel_Sizes(loaded->ft, 0, static_cast<FT_UInt>(size));
    if (error != 0) {
        warnNotLoaded(name, path + " cannot be scaled to " + std::to_string(size) + " pixels");
        return false;
    }
    loaded->name = name;
    loaded->size = size;
    loaded->antialiased = antialiased;
    loaded->lineHeight = std::round(static_cast<float>(loaded->ft->size->metrics.height) / 64.0f);
    loaded->kerning = FT_HAS_KERNING(loaded->ft);
    face = std::move(loaded);
    ofLog(OF_VERBOSE, "ofTrueTypeFont - \"%s\" is %s, face %d", name.c_str(), path.c_str(), index);
    return true;
}

bool ofTrueTypeFont::isLoaded() const { return face != nullptr; }

int ofTrueTypeFont::getSize() const { return face ? face->size : 0; }

float ofTrueTypeFont::getLineHeight() const { return face ? face->lineHeight : 0.0f; }

void ofTrueTypeFont::setLineHeight(float height) {
    if (!face) return;
    if (!std::isfinite(height)) {
        ofLog(OF_WARNING, "ofTrueTypeFont - setLineHeight: %g is not a finite number; the line height stays %g",
              static_cast<double>(height), static_cast<double>(face->lineHeight));
        return;
    }
    face->lineHeight = height;
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) {
    if (!face || text.empty() || !ofPlatformHasGLContext()) return;
    for (TrueTypeAtlasPage& page : face->pages) page.vertices.clear();
    face->layout(text, [&](const TrueTypeGlyph& glyph, float penX, float baseline) {
        if (glyph.page < 0) return;
        const float x0 = x + penX + static_cast<float>(glyph.left);
        const float y0 = y + baseline - static_cast<float>(glyph.top);
        const float x1 = x0 + static_cast<float>(glyph.width);
        const float y1 = y0 + static_cast<float>(glyph.height);
        // Texel coordinates for now: the page may still grow while the string is laid out.
        const float s0 = static_cast<float>(glyph.atlasX);
        const float t0 = static_cast<float>(glyph.atlasY);
        const float s1 = s0 + static_cast<float>(glyph.width);
        const float t1 = t0 + static_cast<float>(glyph.height);
        const GLfloat quad[floatsPerGlyph] = {x0, y0, s0, t0, x1, y0, s1, t0, x1, y1, s1, t1, x0, y1, s0, t1};
        std::vector<GLfloat>& vertices = face->pages[glyph.page].vertices;
        vertices.insert(vertices.end(), quad, quad + floatsPerGlyph);
    });

    GlyphDrawState state;
    for (TrueTypeAtlasPage& page : face->pages) {
        if (page.vertices.empty() || !face->upload(page)) continue;
        const float toS = 1.0f / static_cast<float>(page.width);
        const float toT = 1.0f / static_cast<float>(page.height);
        for (size_t v = 2; v < page.vertices.size(); v += 4) {
            page.vertices[v] *= toS;
            page.vertices[v + 1] *= toT;
        }
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), page.vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), page.vertices.data() + 2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(page.vertices.size() / 4));
    }
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string& text, float x, float y) {
    if (!face) return ofRectangle(x, y, 0.0f, 0.0f);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool any = false;
    face->layout(text, [&](const TrueTypeGlyph& glyph, float penX, float baseline) {
        if (glyph.page < 0) return;
        const float x0 = penX + static_cast<float>(glyph.left);
        const float y0 = baseline - static_cast<float>(glyph.top);
        const float x1 = x0 + static_cast<float>(glyph.width);
        const float y1 = y0 + static_cast<float>(glyph.height);
        if (!any) {
            left = x0;
            top = y0;
            right = x1;
            bottom = y1;
            any = true;
            return;
        }
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    });
    if (!any) return ofRectangle(x, y, 0.0f, 0.0f);
    return ofRectangle(x + left, y + top, right - left, bottom - top);
}

float ofTrueTypeFont::stringWidth(const std::string& text) { return getStringBoundingBox(text, 0.0f, 0.0f).width; }

float ofTrueTypeFont::stringHeight(const std::string& text) { return getStringBoundingBox(text, 0.0f, 0.0f).height; }
