// The level parse and the wave set-up on any bytes: the buffer's name and
// points reading, the parse into the current level, the spawns of every
// level type and the malfunction aliens.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "audio/music.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "resources/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        char arg0[] = "fuzz", arg1[] = "--test";
        char* argv[] = {arg0, arg1};
        DebugSwitches::readArguments(2, argv);
        return true;
    }();
    (void)once;
    RandomSeed(7);
    std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
    std::memset(&Game::players, 0, sizeof Game::players);
    Game::players[0].lives = 3;
    Game::players[0].level = 1;
    Game::players[0].malfunctionAliens = 5;
    Game::players[0].malfunctionToughness = 3;
    Game::mode = Game::Mode::Single;
    Game::phase = Game::Phase::GetReady;
    Game::current = 0;
    Music::musicKind = 1;
    // Every set-up adds a century step's worth at most; keep the run's start equal.
    Game::difficulty = Game::difficultyFor(1);

    LevelBuffer::storeLevel(0, LevelBuffer::Campaign, 1, std::vector<uint8_t>(data, data + size));
    Level::SetUpLevel();
    Level::spawnMalfunctionAliens(0);
    LevelBuffer::slots[0] = LevelBuffer::Slot{};
    return 0;
}
