// The special visitors.
#include "play/visitors.h"

namespace Enemies {

int rareAlienLevel = 0;

namespace {
uint32_t gBonusAlienAt = 0;
}  // namespace

void spawnHurryUpChaser() { }
void spawnBonusAlien() { }
void spawnRareAlien() { }
bool spawnMoneyShip() { return false; }

uint32_t bonusAlienAt() { return gBonusAlienAt; }
void setBonusAlienAt(uint32_t ms) { gBonusAlienAt = ms; }

}  // namespace Enemies
