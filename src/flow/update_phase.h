#pragma once
// The game's logic for one frame and the level flow: get ready, the end of a
// wave, the warp out of a finished level with its chance of a malfunction,
// and the step to the next level. Gameplay::UpdatePhase itself is declared
// with the phase machine (flow/game_phases.h).
#include <cstdint>

namespace Gameplay {

// Level-flow state that the game start and the player switch reset.
extern bool warpStarted;          // a warp out of the level runs
extern bool getReadyShown;        // this get ready filled its texts already
extern uint32_t getReady2EndsAt;  // ms; end of the other player's get ready (turns mode)

// The pieces of the play frame that the bonus stages and the promotion run
// from their own frames.
bool runHotkeys();  // always true
void runWarp();
void runPlayer();

// Steps the active player to the next level, once per level outside time trial.
void nextLevel();

}  // namespace Gameplay
