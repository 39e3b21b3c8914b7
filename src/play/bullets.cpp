// Enemy bullets.
#include "play/bullets.h"

namespace Bullets {

Bullet bullets[kCount];
bool bright = false;

const float kRocketX[33] = {};
const float kRocketY[33] = {};

int fire(const Enemy&, const Player&, bool, float) { return kNone; }
int fireAimed(const Enemy&, float, float) { return kNone; }
int fireRocket(const Enemy&) { return kNone; }
int fireBeam(float, float) { return kNone; }
int fireBossShot(const Enemy&, int, float, float) { return kNone; }
int fireBossVolley(const Enemy&, int, float, float, float) { return kNone; }
void fireSound(const Enemy&, int) { }
int rocketAim(float, float, float, float) { return 0; }
void hitShip(Player&, int, float, float) { }

}  // namespace Bullets

void ClearEnemyBullets() { }
void UpdateEnemyBullets() { }
void EnemyBulletsVsShip() { }
void DrawEnemyBullets() { }
