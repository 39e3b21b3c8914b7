// The enemies' state machine.
#include "play/enemies.h"

#include "flow/game_phases.h"

namespace Enemies {

Enemy enemies[kTables][kPerTable];
int16_t alienIndex[kTables][kPerTable];
int bossIndex = -1;
int idleFrames = 0;

int tableInPlay() { return Game::mode == Game::Mode::Together ? 0 : Game::current; }

void enemyGone(int player) { (void)player; }

void endEnemy(int table, int slot) {
    if (table < 0 || table >= kTables || slot < 0 || slot >= kPerTable) return;
    enemies[table][slot].active = 0;
}

void rearmHurryUp() { }

int facingOf(float vx, float vy) {
    (void)vx;
    (void)vy;
    return 0;
}

}  // namespace Enemies

void UpdateEnemies() { }
void DrawEnemies() { }
void PlayQueuedSamples() { }
