// Filling the level buffer from the generated pack (test mode: no loading
// screen and no waits), and setting up its largest level.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench_fixture.h"

#include "game/game.h"
#include "audio/music.h"
#include "game/game_state.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "resources/byte_io.h"
#include "resources/graphic.h"
#include "resources/pac.h"
#include "resources/settings.h"

namespace {

// Keeps a pack and a screen for as long as a benchmark uses the level buffer. ok stays false when
// no pack opens, and callers must check it before they touch the buffer.
struct BufferedPack {
    Pac pac;
    BenchFixture::SoftwareScreen screen;
    bool ok = false;
    BufferedPack() {
        const std::string path = BenchFixture::packPath();
        if (path.empty() || !pac.open(path)) return;
        BenchFixture::useTestMode();
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        Settings::setInt(Settings::alienBufferCount, 5);
        Game::pac = &pac;
        ok = true;
    }
    ~BufferedPack() {
        // The buffer is retired while the pack is still open and Game::pac still points to it; the
        // members are destroyed after this body.
        LevelBuffer::RetireBuffer();
        Game::pac = nullptr;
    }
};

void BM_FillLevelBuffer(benchmark::State& state) {
    BufferedPack pack;
    if (!pack.ok) {
        state.SkipWithError(BenchFixture::kNoPack);
        return;
    }
    for (auto _ : state) {
        // Retiring first makes a pass start without the levels of the one before. It is part of
        // the measured time, as is the counting that precedes the fill.
        LevelBuffer::RetireBuffer();
        LevelBuffer::CountLevelFiles(pack.pac);
        LevelBuffer::FillLevelBuffer(pack.pac);
    }
}
BENCHMARK(BM_FillLevelBuffer)->Unit(benchmark::kMillisecond)->Iterations(5);

// Members a campaign level spawns, counted from its file.
int memberCount(const LevelBuffer::Slot& s) {
    ByteReader in(s.image);
    in.seek(4);
    // The clamp bounds the loop whatever the file holds: a count of -1 gives 0 groups, and 40
    // gives 25.
    int groups = std::clamp<int32_t>(in.i32(), 0, 25);
    int total = 0;
    for (int g = 0; g < groups; ++g) {
        // Group records start at byte 108 and are 1636 bytes long, with the member count 16 bytes
        // in. For group 2 that is 108 + 3272 + 16 = 3396.
        in.seek(108 + 1636 * size_t(g) + 16);
        total += std::clamp<int32_t>(in.i32(), 0, 50);
    }
    return total;
}

void BM_SetUpLargestLevel(benchmark::State& state) {
    BufferedPack pack;
    if (!pack.ok) {
        state.SkipWithError(BenchFixture::kNoPack);
        return;
    }
    LevelBuffer::CountLevelFiles(pack.pac);
    LevelBuffer::FillLevelBuffer(pack.pac);
    // Starting at -1 lets even a level without members be chosen. Of equal levels the first wins,
    // and slot 6 stands for level 7 because levels count from 1.
    int largest = 1, most = -1;
    for (int i = 0; i < LevelBuffer::kCampaignLevels; ++i) {
        int n = memberCount(LevelBuffer::slots[i]);
        if (n > most) {
            most = n;
            largest = i + 1;
        }
    }
    Game::mode = Game::Mode::Single;
    Game::phase = Game::Phase::GetReady;
    Music::musicKind = 1;
    for (auto _ : state) {
        // SetUpLevel works on these tables, so they are cleared before each call. The player's
        // lives and level have to be written after the clearing.
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        std::memset(&Game::players, 0, sizeof Game::players);
        Game::players[0].lives = 3;
        Game::players[0].level = largest;
        Game::current = 0;
        Game::difficulty = Game::difficultyFor(1);
        Level::SetUpLevel();
        benchmark::DoNotOptimize(Game::players[0].waveTotal);
    }
    state.counters["members"] = most;
    state.counters["level"] = largest;
}
BENCHMARK(BM_SetUpLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
