#include "play/shots.h"

#include "play/shot_tables.h"

namespace Shots {
Shot shots[kSlots];
int spawnedCount = 0;
int shotCount = 0;

void endShot(int) {}
void endLinkedShots(int) {}
bool holds(int slot, uint32_t serial) {
    return slot >= 0 && slot < kSlots && shots[slot].active && shots[slot].serial == serial;
}
}  // namespace Shots

void FireWeapon(int, int) {}
int SpawnShot(float, float, int, int, float, int, float, float) { return -1; }
void LaunchRocket(int) {}
void UpdateShots() {}
void DrawShots() {}
void ClearShots() {}
