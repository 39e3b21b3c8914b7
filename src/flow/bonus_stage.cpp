// The bonus stages' shared steps. Filled in by the bonus-stage code.
#include "flow/bonus_stage.h"

namespace Specials {

int introFlareAt = 0;
int introFlareKill = 0;
int endFlareKill = 0;
int memoryPlayer = 0;

// Filled in by the bonus-stage code.
void saveWarp(Player& p) { (void)p; }
void restoreWarp(const Player& from, Player& to) {
    (void)from;
    (void)to;
}
void releaseSideShips(int slot, int enemyTable) {
    (void)slot;
    (void)enemyTable;
}
void finishWave(Player& p) { (void)p; }
void clearField() { }
void introLines(int count, int y) {
    (void)count;
    (void)y;
}
void stageMusic(int kind, const char* song) {
    (void)kind;
    (void)song;
}
void drawBand(int band) { (void)band; }

void shiftTimers(uint32_t delta) { (void)delta; }

}  // namespace Specials
