#pragma once
// The play statistics of each game that the online hall of fame tags new
// entries with, counted by the play field.
#include <cstdint>

namespace HofStats {

struct Stats {
    int64_t kills;
    int64_t awards;
    int64_t largest;
};

// Players 0 and 1, the two slots that can enter the hall of fame.
extern Stats playerStats[2];

// Player 0's or 1's statistics, null for any other player number.
Stats* statsOf(int player);
// Kept play statistics; other player numbers are ignored.
void resetStats(int player);
void countKill(int player);
// An award site below 0 (the end-of-game bonus count) is not counted.
void countAward(int player, int64_t points, int awardSite);

}  // namespace HofStats
