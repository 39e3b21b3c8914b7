// Loading every picture of the table from the generated pack, and a frame
// with every blit layer filled to its capacity, on the software renderer.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "bench_fixture.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"

namespace {

using BenchFixture::SoftwareScreen;

// The pack is opened once, outside the loop, so the measured time is that of LoadGraphics alone.
void BM_LoadGraphics(benchmark::State& state) {
    const std::string path = BenchFixture::packPath();
    Pac pac;
    if (path.empty() || !pac.open(path)) {
        state.SkipWithError(BenchFixture::kNoPack);
        return;
    }
    // The loading screen would wait for a frame deadline each time.
    BenchFixture::useTestMode();
    // Has to exist before LoadGraphics, because it makes its renderer the current one for Graphic.
    SoftwareScreen screen;
    for (auto _ : state) {
        if (!LoadGraphics(pac)) {
            state.SkipWithError("the pack misses a picture of the table");
            // SkipWithError does not leave the loop by itself, hence the break.
            break;
        }
        // Unloading is not timed, but it is needed so that the next pass loads the pictures
        // afresh.
        state.PauseTiming();
        UnloadGraphics();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGraphics)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullLayersQueueAndFlush(benchmark::State& state) {
    SoftwareScreen screen;
    Graphic sprite;
    // All 4096 bytes are 200, so each channel has that value whatever the byte order. Alpha is
    // then below 255, and the sprite is not fully opaque.
    std::vector<uint8_t> px(32 * 32 * 4, 200);
    sprite.loadPixels(px.data(), 32, 32);
    const int rect[4] = {0, 0, 16, 16};
    for (auto _ : state) {
        // One loop fills two queues, the normal and the top one. The remainders keep the sprites
        // within the 800x600 screen: sprite 800 is queued at (20, 220) and at (30, 230).
        for (int i = 0; i < Layers::kBlitCapacity; ++i) {
            QueueBlitRect(float(i % 780), float(i % 580), &sprite, rect);
            QueueBlitRectTop(float(i % 770), float(i % 570), &sprite, rect);
        }
        for (int i = 0; i < Layers::kStretchCapacity; ++i)
            QueueStretchRect(float(i * 5), 10, 24, 24, &sprite, 0, 0, 32, 32);
        // The corners are 20 apart, so the 32x32 picture is drawn scaled down.
        for (int i = 0; i < Layers::kSpriteCapacity; ++i)
            QueueSprite(&sprite, float(i % 700), 50, float(i % 700) + 20, 70, 255, 128, 64, 200, 0);
        for (int i = 0; i < Layers::kRotatedLowCapacity; ++i)
            QueueSpriteRotatedLow(&sprite, float(i % 700), 100, float(i % 700) + 20, 120, 255, 255,
                                  255, 255, 0, float(i));
        for (int i = 0; i < Layers::kSpriteIntCapacity; ++i)
            QueueSpriteInt(&sprite, float(i * 5), 200, float(i * 5) + 20, 220, 255, 255, 255, 255);
        for (int i = 0; i < Layers::kRotatedCapacity; ++i)
            QueueSpriteRotated(&sprite, float(i * 40), 300, float(i * 40) + 30, 330, 255, 255, 255,
                               128, 0, float(i * 10));
        // One flush follows after all the queues have been filled exactly to their capacity, so a
        // pass measures queueing and drawing together.
        FlushAllLayers();
        // The renderer batches draws; flushing it makes them happen here.
        SDL_FlushRenderer(screen.renderer);
    }
    // The blit capacity counts twice because the first loop queues two sprites per step.
    state.counters["sprites/frame"] =
        double(2 * Layers::kBlitCapacity + Layers::kStretchCapacity + Layers::kSpriteCapacity +
               Layers::kRotatedLowCapacity + Layers::kSpriteIntCapacity + Layers::kRotatedCapacity);
}
BENCHMARK(BM_FullLayersQueueAndFlush)->Unit(benchmark::kMillisecond);

}  // namespace
