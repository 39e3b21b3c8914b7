// One game frame on the generated install: level 1 onwards of a test-mode
// game flown by the pilot, the per-frame update alone and with the game
// screen drawn and flushed on the software renderer. The ship's lives are
// topped up so that the run stays in play.
//   korvanth_bench --benchmark_filter=GameFrame
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>

#include "bench_fixture.h"

#include "game/game.h"
#include "app/load_edition.h"
#include "flow/game_phases.h"
#include "play/enemy.h"
#include "play/player.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

constexpr uint32_t kFrameMs = 17;

void startGame() {
    BenchFixture::seedRandom(20261215);
    Game::now = 1000000;
    Game::mode = Game::Mode::Single;
    Game::demo = true;
    Gameplay::StartGame(false);
}

bool inPlay() {
    const int phase = Game::phase;
    return phase == Game::Phase::Playing || phase == Game::Phase::GetReady ||
           phase == Game::Phase::WarpOut || phase == Game::Phase::WarpMalfunction;
}

int activeEnemies() {
    int n = 0;
    for (const Enemy& e : Enemies::enemies[0]) n += e.active != 0;
    return n;
}

void runFrames(benchmark::State& state, bool draw,
               SDL_PixelFormat screen = SDL_PIXELFORMAT_RGBA32) {
    BenchFixture::LoadedEdition game(screen);
    if (!game.ok) {
        state.SkipWithError(BenchFixture::kNoPack);
        return;
    }
    startGame();
    int64_t frames = 0, enemies = 0, restarts = 0;
    for (auto _ : state) {
        Game::now += kFrameMs;
        Game::players[Game::current].lives = 3;
        // The menu dispatcher lifts the input block before each frame.
        if (uint32_t(Game::inputBlockedUntil) < uint32_t(Game::now)) Game::inputBlocked = false;
        Gameplay::UpdatePhase();
        if (draw && Game::screen) {
            Game::screen();
            FlushAllLayers();
            SDL_FlushRenderer(game.screen.renderer);
        }
        ++frames;
        enemies += activeEnemies();
        if (!inPlay() && Game::phase != Game::Phase::Shop) {
            state.PauseTiming();
            ++restarts;
            startGame();
            state.ResumeTiming();
        }
    }
    state.counters["level"] = Game::players[Game::current].level;
    state.counters["enemies/frame"] = frames ? double(enemies) / double(frames) : 0;
    state.counters["restarts"] = double(restarts);
    DiscardLayers(true);
}

void BM_GameFrameUpdate(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_GameFrameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_GameFrameDrawn(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_GameFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Onto a screen without alpha, as a window's is.
void BM_GameFrameDrawnOnAWindow(benchmark::State& state) {
    runFrames(state, true, BenchFixture::kWindowFormat);
}
BENCHMARK(BM_GameFrameDrawnOnAWindow)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
