#pragma once
// The play statistics of each game that the online hall of fame tags new
// entries with, counted by the play field, and what the folders below the
// online services call of the hall of fame, which it sets at start-up.
// Unset, nothing is sent or drawn and the online hall of fame is not offered.
#include <cstdint>

namespace Hiscore {
struct Entry;
}

namespace OnlineHof {

struct Stats {
    int64_t kills;
    int64_t awards;
    int64_t largest;
};

// Players 0 and 1, the two slots that can enter the hall of fame.
extern Stats gPlayerStats[2];

// Player 0's or 1's statistics, null for any other player number.
Stats* statsOf(int player);
// Kept play statistics; other player numbers are ignored.
void resetStats(int player);
void countKill(int player);
// An award site below 0 (the end-of-game bonus count) is not counted.
void countAward(int player, int64_t points, int awardSite);

}  // namespace OnlineHof

namespace OnlineHofHooks {

extern void (*recordEntry)(int table, int player, Hiscore::Entry& entry);  // OnlineHof::recordEntry
extern void (*submitInBackground)();  // OnlineHof::submitInBackground
extern bool (*submitAll)();           // OnlineHof::submitAll
extern void (*drawStatus)(int y);     // OnlineHof::drawStatus
extern bool (*available)();           // OnlineHof::available
extern bool (*clockWrong)();          // OnlineHof::clockWrong
extern void (*openPage)(int table);   // OnlineHof::openPage

}  // namespace OnlineHofHooks
