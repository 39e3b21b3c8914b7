// Stand-in profile statistics: with no profile every recording call does
// nothing, which is what the callers expect for slot -1.
#include "records/profile_stats.h"

#include "records/profiles.h"

#include <climits>
#include <cmath>

namespace ProfileStats {

int gameToCount = 0;
int64_t fastestWave = 999999999;
int64_t fastestStorm = 999999999;
int value = 0;
char text[64] = "";

bool gameMayWrite() { return true; }
// A change to the open profile is kept only when the game may write records.
void commit(int slot) {
    if (!gameMayWrite()) {
        Profiles::close();
        return;
    }
    Profiles::store(slot);
    Profiles::save(slot);
}
void startRewards() { }
void levelsPlayed() { }
void gameOver() { }
void saveAll(bool countGame) { (void)countGame; }
void addLevels(int slot, int count) { (void)slot; (void)count; }
void bestHitPercent(int slot, int percent) { (void)slot; (void)percent; }
void bestGameScore(int slot, int64_t score) { (void)slot; (void)score; }
void highestLevelReached(int slot, int level) { (void)slot; (void)level; }
void mostMoneyHeld(int slot, double money) { (void)slot; (void)money; }
void level100(int slot, int64_t score) { (void)slot; (void)score; }
const char* level100Score(int slot) { (void)slot; return "0"; }
void secret(int slot, int n) { (void)slot; (void)n; }
void secretsInOneGame(int slot) { (void)slot; value = 0; text[0] = '0'; text[1] = 0; }

int hitPercentOf(int hits, int shots) {
    double q = (double)hits / (double)shots * 100.0;
    if (!std::isfinite(q) || q >= 2147483648.0 || q <= -2147483649.0) return INT_MIN;
    return (int)q;
}

int medals(int slot) { (void)slot; return 0; }
void planetRanks(int slot, int medalBit) { (void)slot; (void)medalBit; }
void tenthLuckCard(int slot) { (void)slot; }
void resetClocks() { fastestWave = 999999999; fastestStorm = 999999999; }
void waveClockStart() { }
void waveClockStop() { }
void stormClockStart() { }
void stormClockStop() { }
void fastestStormTime(int slot, int64_t ticks) { (void)slot; (void)ticks; }

}  // namespace ProfileStats
