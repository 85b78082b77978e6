// sdl2-peer: the fountain's workload written the way a user of SDL2's 2D
// renderer writes it: one SDL_RenderCopy per particle with additive
// blending and a colour modulation, text from a glyph atlas, SDL_Delay
// pacing. The fastest thing a user would pick instead of the framework.
#include "bench_common.h"
#include "fountain_model.h"
#include "graphics/ofBitmapFontData.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws a particle simulation through SDL's renderer, with two status lines and an optional text
// panel on top. main sets up the window, sprite texture and font atlas once; each frame then
// handles events, steps the model, draws the particles, draws text through drawText, presents, and
// sleeps off what is left of the frame's time. Blend mode and colour modulation are state held by
// the textures and the renderer, so they are set again wherever a previous draw may have changed
// them.
constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr int glyphWidth = 8;
constexpr int glyphHeight = 14;
constexpr int glyphBaseline = 3;  // rows of the cell below the baseline

// Glyphs 32..127 side by side in one white-on-transparent texture.
SDL_Texture* makeFontAtlas(SDL_Renderer* renderer) {
    const int count = 96;
    // Zero is a fully transparent pixel, so only the set bits need writing below.
    std::vector<Uint32> pixels(static_cast<size_t>(count) * glyphWidth * glyphHeight, 0);
    for (int c = 0; c < count; ++c) {
        const unsigned char* glyph = ofBitmapFontGlyphs[32 + c];
        for (int row = 0; row < glyphHeight; ++row) {
            const unsigned char bits = glyph[1 + row];  // bottom row first
            for (int x = 0; x < glyphWidth; ++x) {
                // The highest bit is the leftmost pixel of the row.
                if (bits & (0x80 >> x)) {
                    // Flips the glyph upright, since texture rows run downwards: row 0 of the data
                    // lands on texture row 13. The atlas is 96 * 8 = 768 pixels wide, and 'A'
                    // (code 65, c = 33) takes columns 264 to 271.
                    pixels[static_cast<size_t>(glyphHeight - 1 - row) * count * glyphWidth + c * glyphWidth + x] =
                        0xffffffffu;
                }
            }
        }
    }
    SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           count * glyphWidth, glyphHeight);
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), count * glyphWidth * 4);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    return atlas;
}

// Text with its baseline starting at (x, y).
void drawText(SDL_Renderer* renderer, SDL_Texture* atlas, const std::string& text, float x, float y, SDL_Color c) {
    // The modulation stays on the atlas after the call, so each call sets its own colour and
    // alpha.
    SDL_SetTextureColorMod(atlas, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(atlas, c.a);
    float penX = x;
    // Eleven rows of the cell lie above the baseline: y = 20 puts the cell's top at 9 and its
    // bottom edge at 23.
    const float top = y - (glyphHeight - glyphBaseline);
    for (const char ch : text) {
        // The cast keeps bytes above 127 from turning negative where char is signed. Codes outside
        // the atlas are skipped without moving the pen, so tabs and each byte of a multi-byte
        // UTF-8 character take no space.
        const int code = static_cast<unsigned char>(ch);
        if (code < 32 || code > 127) continue;
        const SDL_Rect source{(code - 32) * glyphWidth, 0, glyphWidth, glyphHeight};
        const SDL_FRect target{penX, top, static_cast<float>(glyphWidth), static_cast<float>(glyphHeight)};
        SDL_RenderCopyF(renderer, atlas, &source, &target);
        penX += glyphWidth;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::RunClock runClock;
    bench::Options options;
    if (!bench::parseOptions(argc, argv, options)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl2-peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl2-peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, windowWidth,
                                          windowHeight, 0);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.fps > 0) flags |= SDL_RENDERER_PRESENTVSYNC;
    // The fountain scales its sprite with linear filtering; SDL defaults to
    // nearest, a cheaper and blockier picture, so ask for the same quality.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A failed window gives a null renderer too, so the one check below covers both failures.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl2-peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "sdl2-peer: renderer %s\n", info.name);

    const bench::Sprite sprite = bench::loadSprite("data/circle.png");
    if (sprite.width == 0) {
        std::fprintf(stderr, "sdl2-peer: data/circle.png is missing or unreadable\n");
        return 1;
    }
    // SDL reads the scale quality hint when a texture is created, so the hint has to be set before
    // this. ABGR8888 names the order within a 32-bit value; on a little-endian machine the bytes
    // in memory run R, G, B, A.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                             sprite.width, sprite.height);
    SDL_UpdateTexture(texture, nullptr, sprite.rgba.data(), sprite.width * 4);
    // Source and destination factors one: the colour is added to the window.
    SDL_SetTextureBlendMode(texture,
                            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                                       SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDOPERATION_ADD));
    SDL_Texture* atlas = makeFontAtlas(renderer);
    std::vector<std::string> readmeLines;
    if (!options.readme.empty()) readmeLines = bench::readLines(options.readme);

    // Seeded before the model is built, so that anything it takes from std::rand repeats for the
    // same seed.
    std::srand(static_cast<unsigned>(options.seed));
    bench::FountainModel model(static_cast<float>(windowWidth / 2), static_cast<float>(windowHeight - 10),
                               options.ppf);
    // Integer division, so 60 fps gives 16 ms; 0 means no delay.
    const Uint32 frameDelay = options.fps > 0 ? 1000 / options.fps : 0;
    float smoothedFrameRate = options.fps > 0 ? static_cast<float>(options.fps) : 60.0f;
    Uint64 previousFrame = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());

    runClock.start();
    for (int frame = 0; frame < options.frames; ++frame) {
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        // One step per drawn frame, with no elapsed time passed in, so the amount of simulation
        // depends on the frame count and not on speed.
        model.update(windowWidth, windowHeight);

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const bench::ModelParticle& p : model.particles) {
            // With both colour factors at one, the sprite's alpha does not weaken what is added,
            // so brightness comes from the texel colour times this modulation.
            SDL_SetTextureColorMod(texture, static_cast<Uint8>(p.r), static_cast<Uint8>(p.g), static_cast<Uint8>(p.b));
            const SDL_FRect target{p.x - p.size * 0.5f, p.y - p.size * 0.5f, p.size, p.size};
            SDL_RenderCopyF(renderer, texture, nullptr, &target);
        }
        char status[64];
        std::snprintf(status, sizeof status, "FPS: %.7f", static_cast<double>(smoothedFrameRate));
        drawText(renderer, atlas, status, 10.0f, 20.0f, SDL_Color{255, 0, 128, 255});
        std::snprintf(status, sizeof status, "Particles: %d", static_cast<int>(model.particles.size()));
        drawText(renderer, atlas, status, 10.0f, 30.0f, SDL_Color{255, 0, 128, 255});
        if (!readmeLines.empty()) {
            const int n = static_cast<int>(readmeLines.size());
            // The two extra lines leave room for the closing message. With n = 10 the height is
            // 144 and ty is 312, so the message's baseline is at 444 and the panel spans 302 to
            // 456.
            const float textHeight = static_cast<float>((n + 2) * 12);
            const float tx = (windowWidth - 648) * 0.5f;
            const float ty = (windowHeight - textHeight) * 0.5f;
            const SDL_FRect panel{tx - 10.0f, ty - 10.0f, 658.0f, textHeight + 10.0f};
            // Fills use the renderer's own blend mode, separate from the textures'; without it the
            // alpha of 230 would not let the particles show through. SDL_RenderClear ignores this
            // mode, so the next frame still starts opaque.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 230);
            SDL_RenderFillRectF(renderer, &panel);
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            SDL_RenderDrawRectF(renderer, &panel);
            for (int i = 0; i < n; ++i) {
                drawText(renderer, atlas, readmeLines[i], tx, ty + 12.0f * (i + 1), SDL_Color{255, 255, 255, 255});
            }
            drawText(renderer, atlas, "Press any key to hide this message", tx, ty + 12.0f * (n + 1),
                     SDL_Color{170, 170, 170, 255});
        }
        SDL_RenderPresent(renderer);
        if (frame == 0) runClock.firstFramePresented();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float diff = static_cast<float>((now - previousFrame) / ticksPerSecond);
        // A moving average: 60 followed by a frame at 30 fps gives 0.9 * 60 + 0.1 * 30 = 57. The
        // interval runs from present to present and so includes the delay; the threshold avoids
        // dividing by a near-zero time.
        if (diff > 0.00001f) smoothedFrameRate = 0.9f * smoothedFrameRate + 0.1f * (1.0f / diff);
        previousFrame = now;

        const Uint32 frameTime = SDL_GetTicks() - frameStart;
        // Both values are unsigned, so the comparison must come first: a frame longer than the
        // delay would otherwise wrap to a huge wait.
        if (frameDelay > frameTime) SDL_Delay(frameDelay - frameTime);
    }
    runClock.finish(options.frames, static_cast<int>(model.particles.size()));
    // Destroying the renderer also frees the textures made from it, the sprite and the atlas.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
