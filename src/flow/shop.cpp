// Stand-in shop: it holds no pictures, and a visit is left at once for the
// next level, as leaving the shop does.
#include "flow/shop.h"

#include "app/game.h"
#include "flow/game_phases.h"
#include "flow/update_phase.h"
#include "play/player.h"

namespace Shop {
bool left = true;
int itemCode = 83;

int player = 0;

void releasePictures() { }
void reset() { }

void enter(int slot) {
    player = slot == -1 ? Game::current : slot;
    if (Game::mode == Game::Mode::Together) {
        Game::players[0].shopPending = 0;
        Game::players[1].shopPending = 0;
    } else {
        Game::players[player & 3].shopPending = 0;
    }
    Game::phase = Game::Phase::Playing;
    Gameplay::nextLevel();
}

void screen() { }

// Filled in by the shop code.
void enterSaved() { }

}  // namespace Shop
