#pragma once
// The logged-in profile's lifetime statistics and records: formatters that
// turn one statistic of any slot into a number and a text for the overview
// and the start rewards, and recorders that play calls (through its hooks)
// to raise a record or add to a total; the clocks of the shortest wave and
// meteor storm are the running game's (play/game_stats.h). Every
// operation opens its slot and leaves the working block closed again; slot
// -1 (no profile) does nothing unless the operation says otherwise.
#include <cstdint>

#include "play/game_stats.h"
#include "records/big_bonus.h"
#include "records/rewards.h"

namespace ProfileStats {

extern int64_t value;    // number of the last formatter
extern char text[64];    // text of the last formatter
extern int highestRank;  // rank read by the last rank()
extern int gameToCount;  // 1 while the running game may still count as played

// Write guard: auto play, the attract demo and a cheated game leave the
// profile as it was.
bool gameMayWrite();
// Ends an update of the open block: stored and saved when the game may
// write, otherwise dropped.
void commit(int slot);

// Formatters.
void bestScore(int slot);
void meteorScore(int slot);
void trialScore(int slot);
int64_t level100Score(int slot);
// The best level-100 score of the profile in `slot`, read without the
// formatter's side effects; it decides whether the luck cards show.
int64_t bestLevel100Score(int slot);
void bonusLevels(int slot);
void perfectBonusLevels(int slot);
void perfectRatio(int slot);
void hitRatio(int slot);
void secretsInOneGame(int slot);
void highestLevel(int slot);
void gamesPlayed(int slot);
void hitPercent(int slot);
void playTime(int slot);
void fastestLevel(int slot);  // also sets the extra-time cap it earns
void fastestMeteorStorm(int slot);
void secretsFound(int slot);
void levelsPlayed(int slot);  // also grants the level-count rewards
void mostMoney(int slot);
void rank(int slot);  // also resets an impossible best rank
int medals(int slot);
bool tenthLuckFound(int slot);

// Recorders.
void bestGameScore(int slot, int64_t score);
void level100(int slot, int64_t score);
void fastestStormTime(int slot, int64_t ticks);
void bestHitPercent(int slot, int percent);
void highestLevelReached(int slot, int level);
void addLevels(int slot, int count);
void mostMoneyHeld(int slot, int64_t money);
void tenthLuckCard(int slot);
void fastestWaveTime(int slot, int64_t ticks);
void addBonusLevels(int slot);
void addShotsAndHits(int slot);
void bonusLevelMedal(int slot);

// The logged-in profile and the current player at the end of a game, and
// during one (the profile hotkey, false) or after the name entry (true).
void gameOver();
void saveAll(bool countGame);

}  // namespace ProfileStats
