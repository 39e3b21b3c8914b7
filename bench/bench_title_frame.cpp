// One title frame on the generated install, drawn and flushed on the
// software renderer: the background, the star field, the emblem with its
// flares, glows and sparks after the intro, the logo and the menu bar. Once
// with the star count and style of the game-frame benchmark (the defaults:
// 600 pixel stars), once with 3,000 sprite stars. Each times 300 frames
// after the untimed intro, while the emblem rests and glows, so the pictures
// the title keeps for its resting parts are made before the timing starts;
// a time is the mean cost of one such frame, to be held against
// BM_GameFrameDrawn's (a drawn play frame on the same renderer). The whole
// generator is seeded, so every repetition draws the same frames; "sweep
// frames" counts those the logo's sweep crosses, the dearest.
//   korvanth_bench --benchmark_filter='GameFrameDrawn|TitleFrame'
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "bench_fixture.h"

#include "game/game.h"
#include "app/load_edition.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

constexpr int kFrameMs = 17;
constexpr int kIntroFrames = 300;  // the emblem is complete and idle by then

// The loaded edition, with the title's state put back afterwards.
struct LoadedTitle : BenchFixture::LoadedEdition {
    explicit LoadedTitle(SDL_PixelFormat screen) : LoadedEdition(screen) {}
    ~LoadedTitle() {
        Game::screen = nullptr;
        Title::reset();
        Settings::setDefaults();
    }
};

void titleFrame(SDL_Renderer* renderer) {
    Game::now += kFrameMs;
    Game::mouseActive = true;  // the bar shows
    UpdateStarfield();
    ScreenTitle();
    FlushAllLayers();
    SDL_FlushRenderer(renderer);
}

void runTitle(benchmark::State& state, float stars, int style,
              SDL_PixelFormat screen = SDL_PIXELFORMAT_RGBA32) {
    LoadedTitle title(screen);
    if (!title.ok) {
        state.SkipWithError(BenchFixture::kNoPack);
        return;
    }
    Settings::setFloat(Settings::starCount, stars);
    Settings::setInt(Settings::starStyle, style);
    BenchFixture::seedRandom(20261215);
    Game::now = 1000000;
    Game::phase = Game::Phase::Title;
    Game::mouseX = 300;
    Game::mouseY = 300;
    InitStarDrift();
    Title::reset();
    for (int i = 0; i < kIntroFrames; ++i) titleFrame(title.screen.renderer);
    int sweepFrames = 0;
    for (auto _ : state) {
        titleFrame(title.screen.renderer);
        sweepFrames += Title::sweeping();
    }
    state.counters["sparks"] = Title::liveSparks();
    state.counters["sweep frames"] = sweepFrames;
    DiscardLayers(true);
}

void BM_TitleFrameDrawn(benchmark::State& state) { runTitle(state, 600, 1); }
BENCHMARK(BM_TitleFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Onto a screen without alpha, as a window's is: against BM_GameFrameDrawnOnAWindow.
void BM_TitleFrameDrawnOnAWindow(benchmark::State& state) {
    runTitle(state, 600, 1, BenchFixture::kWindowFormat);
}
BENCHMARK(BM_TitleFrameDrawnOnAWindow)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_TitleFrameDrawn3000SpriteStars(benchmark::State& state) { runTitle(state, 3000, 0); }
BENCHMARK(BM_TitleFrameDrawn3000SpriteStars)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
