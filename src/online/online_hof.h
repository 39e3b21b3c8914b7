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

// Whether the online hall of fame is offered (true until a test says not).
bool available();
void setAvailable(bool on);
// The status line of the background send at height y: 0 none, 1 sending,
// 2 accepted, 3 refused, 4 unreachable; results show for 20 s.
void setStatus(int status);
void drawStatus(int y);

}  // namespace OnlineHof
