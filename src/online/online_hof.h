#pragma once
// The online hall of fame: per-player statistics and the background send.
#include <cstdint>

namespace Hiscore { struct Entry; }

namespace OnlineHof {

struct Stats {
    int64_t kills;
    int64_t awards;
    int64_t largest;
};

void resetStats(int player);
void countKill(int player);
void countAward(int player, int64_t award);
void recordEntry(int table, int slot, Hiscore::Entry& entry);
void submitInBackground();

}  // namespace OnlineHof
