#pragma once
// Per-profile statistics, records and rewards written during play.
#include <cstdint>

namespace ProfileStats {

extern int gameToCount;
extern int64_t fastestWave;   // 100-ns ticks
extern int64_t fastestStorm;
extern int value;
extern char text[64];

bool gameMayWrite();
void commit(int slot);
void startRewards();
void levelsPlayed();
void gameOver();
void saveAll(bool countGame);
void addLevels(int slot, int count);
void bestHitPercent(int slot, int percent);
void bestGameScore(int slot, int64_t score);
void highestLevelReached(int slot, int level);
void mostMoneyHeld(int slot, double money);
void level100(int slot, int64_t score);
const char* level100Score(int slot);
void secret(int slot, int n);
void secretsInOneGame(int slot);
int hitPercentOf(int hits, int shots);
int medals(int slot);
void planetRanks(int slot, int medalBit);
void tenthLuckCard(int slot);
void resetClocks();
void waveClockStart();
void waveClockStop();
void stormClockStart();
void stormClockStop();
void fastestStormTime(int slot, int64_t ticks);

}  // namespace ProfileStats
