// Resuming a saved game: inflating a save file's bytes, and checking and
// laying its snapshot over the live game (what a load does before the shop).
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "flow/saved_game.h"
#include "play/enemy.h"
#include "play/player.h"

namespace {

// A snapshot of a game of two players with a full enemy table in play.
std::vector<uint8_t> busySnapshot() {
    // Only critical log messages get through, so logging adds little to the timings.
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
    for (int i = 0; i < 2; ++i) {
        // Each slot is reset to a default Player before a few fields are filled, so nothing left
        // from earlier use reaches the snapshot. The two get levels 40 and 41 and scores 123456
        // and 246912.
        Player& p = Game::players[i];
        p = Player{};
        p.lives = 3;
        p.level = 40 + i;
        p.score = 123456 * (i + 1);
        p.memoryColumns = p.memoryRows = 4;
        p.saveScrambleRow = 3;
    }
    for (int e = 0; e < Enemies::kPerTable; ++e) {
        Enemy& n = Enemies::enemies[0][e];
        n = Enemy{};
        n.active = 1;
        n.state = 2;
        // Spreads the enemies over six rows: e = 7 gives x 55, y 70 and frame 3.
        n.x = float(20 + 5 * e);
        n.y = float(40 + e % 6 * 30);
        n.frame = float(e % 4);
    }
    Game::current = 0;
    Game::mode = Game::Mode::Single;
    Game::savedMode = -1;
    std::vector<uint8_t> image = SaveGame::snapshot();
    const int64_t magic = 0x594453;
    // Stamps the image by hand at two places: eight bytes at the start and four at kEndMarkerAt,
    // so the image must be at least kEndMarkerAt + 4 bytes long.
    std::memcpy(image.data(), &magic, 8);
    std::memcpy(image.data() + SaveGame::kEndMarkerAt, &SaveGame::kEndMarker, 4);
    return image;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw) {
    // compressBound gives the worst-case size, so the buffer has room for any input; compress2
    // then overwrites size with the real length, to which the buffer is cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 6);
    out.resize(size);
    return out;
}

void BM_SavedGameRestore(benchmark::State& state) {
    // The image is built once, outside the timed loop.
    const std::vector<uint8_t> image = busySnapshot();
    for (auto _ : state) benchmark::DoNotOptimize(SaveGame::restore(image));
}
BENCHMARK(BM_SavedGameRestore)->Unit(benchmark::kMicrosecond);

void BM_SavedGameUnpackAndRestore(benchmark::State& state) {
    const std::vector<uint8_t> file = deflated(busySnapshot());
    // Declared outside the loop, so its storage can be reused from one pass to the next.
    std::vector<uint8_t> image;
    for (auto _ : state) {
        if (!SaveGame::unpack(file.data(), file.size(), image))
            state.SkipWithError("the save does not unpack");
        benchmark::DoNotOptimize(SaveGame::restore(image));
    }
}
BENCHMARK(BM_SavedGameUnpackAndRestore)->Unit(benchmark::kMicrosecond);

}  // namespace
