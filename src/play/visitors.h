#pragma once
// The visitors no level file names: the hurry-up chaser (with a money ship
// every eighth time), the money-sucking bonus alien and the rare guard. Each
// spawn tests its conditions in order and brings at most one visitor.
#include <cstdint>

namespace Enemies {

extern int rareAlienLevel;  // the player's level at the last guard; 0 at game start

void spawnHurryUpChaser();
void spawnBonusAlien();
void spawnRareAlien();
// The money ship every eighth chaser brings; its animation speed follows the
// hit points of that chaser. False when the table is full.
bool spawnMoneyShip(float chaserHitPoints);

// No bonus alien before this time (ms). It runs on the program's clock and
// spans games; tests set it.
uint32_t bonusAlienAt();
void setBonusAlienAt(uint32_t ms);

}  // namespace Enemies
