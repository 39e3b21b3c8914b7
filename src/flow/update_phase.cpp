// The per-frame game update and the level flow.
#include "flow/update_phase.h"

#include "app/game.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"

namespace Gameplay {

bool warpStarted = false;
bool getReadyShown = false;
uint32_t getReady2EndsAt = 0;

bool UpdatePhase() {
    if (Game::phase == Game::Phase::GetReady || Game::phase == Game::Phase::Playing)
        Game::screen = ScreenGame;
    return true;
}

bool runHotkeys() { return true; }
void runWarp() { }
void runPlayer() { }
void nextLevel() { }

}  // namespace Gameplay
