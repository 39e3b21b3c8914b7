/*
 * Tallies kills and awards in one shared two-element array; updates find their entry through
 * statsOf, so an out-of-range player changes nothing, and largest only rises between resets.
 */
#include "play/online_hof_stats.h"

namespace HofStats {

Stats playerStats[2];

Stats* statsOf(int player) { return (player == 0 || player == 1) ? &playerStats[player] : nullptr; }

void resetStats(int player) {
    if (Stats* s = statsOf(player)) *s = Stats{};
}

void countKill(int player) {
    if (Stats* s = statsOf(player)) s->kills += 1;
}

void countAward(int player, int64_t points, int awardSite) {
    Stats* s = statsOf(player);
    if (!s || awardSite < 0) return;
    s->awards += 1;
    if (points > s->largest) s->largest = points;
}

}  // namespace HofStats
