// One frame of enemy bullets, flares and effect pools with every pool full.
// Each pass starts again from the same full pools (the copy is part of the
// time and small next to the update).
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/player.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

// Resets the globals that other benchmarks in the same binary may have changed. Assigning a fresh
// Player clears all its fields first, so the position and the lives have to be set after it.
void setUpPlay() {
    InitStarTables();
    RandomSeed(5);
    Settings::setInt(Settings::flareEffects, 1);
    Game::speedScale = 1.0f;
    Game::mode = Game::Mode::Single;
    Game::current = 0;
    Game::phase = Game::Phase::Playing;
    Player& p = Game::players[0];
    p = Player{};
    p.x = 380;
    p.y = 550;
    p.lives = 3;
}

void BM_EnemyBulletsFullPool(benchmark::State& state) {
    setUpPlay();
    Enemy e{};
    ClearEnemyBullets();
    for (int i = 0; i < Bullets::kCount; ++i) {
        // The one shooter is moved before it fires, so the bullets start apart: shot 30 leaves
        // from x 210 and y 390 % 300 = 90.
        e.x = float(i * 7 % 760);
        e.y = float(i * 13 % 300);
        // Of four shots in a row one is a rocket, one is aimed and two are plain, so a pass runs
        // through a mix of bullet kinds.
        if (i % 4 == 0)
            Bullets::fireRocket(e);
        else if (i % 4 == 1)
            Bullets::fireAimed(e, 0.5f, 2);
        else
            Bullets::fire(e, Game::players[0], true, 0);
    }
    Bullets::Bullet start[Bullets::kCount];
    std::memcpy(start, Bullets::bullets, sizeof start);
    for (auto _ : state) {
        // The full pool is put back before the update. Otherwise bullets that end in one pass
        // would be absent from the next, and later passes would measure less work.
        std::memcpy(Bullets::bullets, start, sizeof start);
        UpdateEnemyBullets();
        EnemyBulletsVsShip();
        // Makes the compiler treat the tables in memory as read here, so it cannot drop the writes
        // of a pass.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EnemyBulletsFullPool);

void BM_FlaresFullPool(benchmark::State& state) {
    setUpPlay();
    // Nothing is loaded into the picture. Static storage keeps the address given to SpawnFlare
    // valid after the benchmark returns.
    static Graphic picture;
    ClearFlares();
    // The arguments vary with i so that the flares differ: flare 900 starts at (100, 300) with
    // 180, 50 and 0 from the three later expressions.
    for (int i = 0; i < Flares::kCount; ++i)
        SpawnFlare(&picture, i % 800, i % 600, 20, 0.1f, 0, 2, i % 360, 255, 200, 100, 255, 500, 2,
                   i % 2 ? -1 : 50, 0.01f, i % 3, nullptr, nullptr, 0);
    static Flares::Flare start[Flares::kCount];
    std::memcpy(start, Flares::flares, sizeof start);
    for (auto _ : state) {
        std::memcpy(Flares::flares, start, sizeof start);
        UpdateFlares();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlaresFullPool);

void BM_EffectPoolsFull(benchmark::State& state) {
    setUpPlay();
    // Has to follow setUpPlay, which sets flareEffects to 1.
    Settings::setInt(Settings::flareEffects, 0);
    ClearEffects(true);
    ClearDebris();
    for (int i = 0; i < Effects::kExplosions; ++i) SpawnExplosionSmall(float(i * 16), 300);
    SpawnSparks(Effects::kSparks, 400, 300, 1.5f, 5, 1, 4, 255, 255, 255);
    SpawnDebris(400, 300, Effects::kDebris, 255, 255, 255);
    for (int i = 0; i < Effects::kPopups; ++i) SpawnScorePopup(i * 60, 300, 12345, i % 2);
    static Effects::Explosion explosions[Effects::kExplosions];
    static Effects::Spark sparks[Effects::kSparks];
    static Effects::Debris debris[Effects::kDebris];
    static Effects::Popup popups[Effects::kPopups];
    std::memcpy(explosions, Effects::explosions, sizeof explosions);
    std::memcpy(sparks, Effects::particles, sizeof sparks);
    std::memcpy(debris, Effects::debris, sizeof debris);
    std::memcpy(popups, Effects::popups, sizeof popups);
    for (auto _ : state) {
        std::memcpy(Effects::explosions, explosions, sizeof explosions);
        std::memcpy(Effects::particles, sparks, sizeof sparks);
        std::memcpy(Effects::debris, debris, sizeof debris);
        std::memcpy(Effects::popups, popups, sizeof popups);
        // The count lives outside the debris array, so the copy above does not restore it and it
        // is set to full by hand.
        Effects::debrisCount = Effects::kDebris;
        UpdateExplosions();
        UpdateParticles();
        UpdateDebris(1);
        UpdatePopups();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EffectPoolsFull);

}  // namespace
