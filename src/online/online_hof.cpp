// Stand-in online hall of fame: statistics are counted, nothing is sent.
#include "online/online_hof.h"

namespace OnlineHof {

namespace {
Stats gStats[2];

Stats* statsOf(int player) { return (player == 0 || player == 1) ? &gStats[player] : nullptr; }
}  // namespace

void resetStats(int player) {
    if (Stats* s = statsOf(player)) *s = Stats{};
}

void countKill(int player) {
    if (Stats* s = statsOf(player)) s->kills += 1;
}

void countAward(int player, int64_t award) {
    Stats* s = statsOf(player);
    if (!s) return;
    s->awards += 1;
    if (award > s->largest) s->largest = award;
}

void recordEntry(int table, int slot, Hiscore::Entry& entry) { (void)table; (void)slot; (void)entry; }
void submitInBackground() { }

}  // namespace OnlineHof
