/*
 * Grants the score and popup whether or not money is taken; a balance of exactly 500,000 stays
 * untouched.
 */
#include "records/big_bonus.h"

#include "play/effects.h"
#include "play/hits.h"
#include "play/player.h"

namespace ProfileStats {

void bigBonus(int awardSite) {
    Player& p = Game::players[Game::current & 3];
    if (p.money > 500000) p.money -= 500000;
    Hits::addScore(Game::current, kBigBonus, awardSite);
    SpawnScorePopup(400, 300, kBigBonus, true);
}

}  // namespace ProfileStats
