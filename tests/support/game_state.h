#pragma once
// The game's shared state as a test found it, put back when the test ends:
// the globals of the game state (Game::, players, enemies, shots, pools, the
// level buffer, pictures and samples, hooks and seams, clocks, the random
// generator, the settings block, the hall of fame) and the environment.
//
// Every test binary takes it before each test and puts it back after the
// fixture's TearDown (a listener installed by the support library), so a
// test passes or fails the same alone, in order or shuffled in one process.
namespace GameState {

// Remembers everything as it stands now.
void take();
// Releases what the test loaded (pictures, samples, the level buffer),
// puts the file-local state of the game's components back to its
// program-start values, then every remembered global and variable.
void putBack();

}  // namespace GameState
