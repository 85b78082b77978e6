// sdl2-shapes-peer: the shapes workload written the way a user of SDL2's 2D
// renderer draws shapes one by one: each of the 10,000 circles as its own
// SDL_RenderGeometry call (a fan of 22 triangles around the centre, in the
// circle's colour) and each of the 10,000 rectangles as SDL_SetRenderDrawColor
// and SDL_RenderFillRectF, with alpha blending; exits 0 after --frames
// frames with one BENCH line on stdout.
#include "bench_common.h"
#include "shapes_model.h"

#include <SDL.h>

#include <cstdio>

// Draws a fixed set of moving translucent shapes, one SDL call per shape, and times the run. The
// triangle indices of a circle are built once, while its vertices are rewritten in a single reused
// array for each circle, since SDL_RenderGeometry takes them anew on each call. Positions depend
// only on the shape and the frame number, so a slow frame changes the timing but not the picture
// drawn for that number.
int main(int argc, char** argv) {
    bench::RunClock runClock;
    bench::Options options;
    if (!bench::parseOptions(argc, argv, options)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl2-shapes-peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl2-shapes-peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          bench::ShapesModel::width, bench::ShapesModel::height, 0);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.fps > 0) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl2-shapes-peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "sdl2-shapes-peer: renderer %s\n", info.name);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    const bench::ShapesModel model(options.seed);
    constexpr int rim = bench::ShapesModel::rimPoints;
    // Slot 0 holds the centre and slots 1 to rim hold the edge points.
    SDL_Vertex fan[rim + 1];
    int fanIndices[3 * rim];
    for (int k = 0; k < rim; ++k) {
        fanIndices[3 * k] = 0;
        fanIndices[3 * k + 1] = 1 + k;
        // The modulo closes the fan: with 22 rim points, k = 21 gives the triangle 0, 22, 1.
        fanIndices[3 * k + 2] = 1 + (k + 1) % rim;
    }
    const Uint32 frameDelay = options.fps > 0 ? 1000 / options.fps : 0;
    runClock.start();
    for (int frame = 0; frame < options.frames; ++frame) {
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        // The rectangles below leave their own colour in the renderer, so black must be set again
        // before each clear.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Circles go first and rectangles after them; with alpha blending, changing this order
        // would change the picture.
        for (const bench::ModelShape& c : model.circles) {
            const SDL_Color colour{c.r, c.g, c.b, bench::ShapesModel::alpha};
            const float x = bench::ShapesModel::xAt(c, frame);
            fan[0] = SDL_Vertex{SDL_FPoint{x, c.y}, colour, SDL_FPoint{0.0f, 0.0f}};
            for (int k = 0; k < rim; ++k) {
                // For circles, w serves as the radius, whereas for rectangles it is the full width
                // and is halved to find the left edge.
                fan[1 + k] = SDL_Vertex{SDL_FPoint{x + c.w * model.rimCos[k], c.y + c.w * model.rimSin[k]}, colour,
                                        SDL_FPoint{0.0f, 0.0f}};
            }
            // No texture is bound, so the texture coordinates are zeros that only complete each
            // vertex.
            SDL_RenderGeometry(renderer, nullptr, fan, rim + 1, fanIndices, 3 * rim);
        }
        for (const bench::ModelShape& r : model.rectangles) {
            SDL_SetRenderDrawColor(renderer, r.r, r.g, r.b, bench::ShapesModel::alpha);
            const SDL_FRect rect{bench::ShapesModel::xAt(r, frame) - r.w * 0.5f, r.y - r.h * 0.5f, r.w, r.h};
            SDL_RenderFillRectF(renderer, &rect);
        }
        SDL_RenderPresent(renderer);
        if (frame == 0) runClock.firstFramePresented();
        const Uint32 frameTime = SDL_GetTicks() - frameStart;
        // At 60 fps the delay is 16 ms, so a frame that took 5 sleeps for 11.
        if (frameDelay > frameTime) SDL_Delay(frameDelay - frameTime);
    }
    // The factor of two counts the circles and the rectangles together.
    runClock.finish(options.frames, 2 * bench::ShapesModel::count);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
