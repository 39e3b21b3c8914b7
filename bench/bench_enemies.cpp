// One game frame of the aliens with every table full: 150 enemies diving and
// shooting, the 100 enemy bullets and the 999 flares, moved together.
//   korvanth_bench --benchmark_filter=EnemyFrame
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/attack_patterns.h"
#include "play/bullets.h"
#include "play/enemies.h"
#include "play/flares.h"
#include "play/level.h"
#include "play/player.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

void fullField() {
    RandomSeed(5);
    Settings::setInt(Settings::flareEffects, 1);
    Game::mode = Game::Mode::Single;
    Game::current = 0;
    Game::phase = Game::Phase::Playing;
    // With the clock at 100000 and getReadyEndsAt at 0, the get-ready time already lies in the
    // past.
    Game::now = 100000;
    Game::speedScale = 1;
    Game::getReadyEndsAt = 0;
    Game::difficulty = Game::difficultyFor(1);
    Player& p = Game::players[0];
    std::memset(&p, 0, sizeof p);
    p.lives = 3;
    p.x = 380;
    p.y = 550;
    p.waveTotal = 1000;
    p.swayXMax = 30;
    p.swayXSpeed = 0.5f;
    std::memset(&Level::current, 0, sizeof Level::current);
    Level::current.type = Level::Formation;
    // A long weaving dive that never ends during the run.
    AttackPattern& a = Enemies::attackPatterns[0];
    std::memset(&a, 0, sizeof a);
    a.startVy = 64;
    // The first value alternates between -3 and 3 and the second runs through -1, 0 and 1, so the
    // points repeat after six: point 5 is {3, 1, 0, 0, 40}.
    for (int i = 0; i < Enemies::kPatternPoints; ++i)
        a.points[i] = {i % 2 ? 3 : -3, i % 3 - 1, 0, 0, 40};
    a.pointCount = Enemies::kPatternPoints;
    Enemies::attackPatternCount = 1;
    for (int i = 0; i < Enemies::kPerTable; ++i) {
        Enemy& e = Enemies::enemies[0][i];
        // Zeroing comes first, since the fields set below, among them the two -1 values, would be
        // wiped by it.
        std::memset(&e, 0, sizeof e);
        e.active = 1;
        e.state = Enemies::State::Diving;
        // The enemies stand in rows of 15, 48 apart across and 36 apart down: enemy 149 is in
        // column 14 of row 9, at (712, 364).
        e.x = (float)(40 + (i % 15) * 48);
        e.y = (float)(40 + (i / 15) * 36);
        e.escortOf = -1;
        e.faceOverride = -1;
        e.shootRate = 40;
        e.stepTimer = 1;
    }
    // Both pools are emptied before the flares are spawned, so leftovers from another benchmark
    // take up no slots.
    ClearEnemyBullets();
    ClearFlares();
    for (int i = 0; i < Flares::kCount; ++i)
        SpawnFlare(nullptr, 400, 300, 20, 0, 0, 1, i % 360, 255, 255, 255, 255, 1e9f, 0.5f, -1, 0,
                   Flares::Kind::Free, nullptr, nullptr, 0);
}

// The field is built once and then runs on from pass to pass, unlike a benchmark that restores a
// snapshot. The counters therefore report how full the bullet and flare tables stayed on average.
void EnemyFrame(benchmark::State& state) {
    fullField();
    int64_t bullets = 0, flares = 0;
    for (auto _ : state) {
        UpdateEnemies();
        UpdateEnemyBullets();
        UpdateFlares();
        // Moves the game clock by hand, since nothing else in this loop sets it: after 1000 passes
        // it reads 116000.
        Game::now += 16;
        // Counting walks both tables, so it is kept out of the measured time.
        state.PauseTiming();
        for (const Bullets::Bullet& b : Bullets::bullets) bullets += b.active;
        for (const Flares::Flare& f : Flares::flares) flares += f.active;
        state.ResumeTiming();
    }
    const double n = (double)state.iterations();
    state.counters["bullets_in_flight"] = benchmark::Counter((double)bullets / n);
    state.counters["flares"] = benchmark::Counter((double)flares / n);
}
BENCHMARK(EnemyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
