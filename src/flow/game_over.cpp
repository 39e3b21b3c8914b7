// Game over. Filled in by the game-over code: the game goes straight back
// to the title.
#include "flow/game_over.h"

#include "flow/game_phases.h"

namespace Game {
int hiscoreTable = 1;
}  // namespace Game

namespace GameOver {

void newGame() { }
void clearPending() { }
void begin() { Game::phase = Game::Phase::Title; }
void update() { }
void updateNameEntry() { }

}  // namespace GameOver
