// Effect pools.
#include "play/effects.h"

namespace Effects {

Explosion explosions[kExplosions];
Spark particles[kSparks];
Ring rings[kRings];
Debris debris[kDebris];
Popup popups[kPopups];
int sparksMin = 5;
int debrisCount = 0;
int ringCount = 0;

namespace {
Firework gFireworks[kFireworks];
bool gTitleExtra = false;
}  // namespace

void UpdateSparksMin() { }
const Firework* fireworks() { return gFireworks; }
bool titleExtra() { return gTitleExtra; }

}  // namespace Effects

void SpawnSparks(int, float, float, float, float, float, float, int, int, int) { }
void SpawnSparksRandom(int, float, float, float, float, float, float) { }
void SpawnExplosion(float, float, int, int, int, int, int, int, int, int, int, int, int) { }
void SpawnExplosionLarge(float, float, int, int, int, int, int, int, int) { }
void SpawnExplosionBig(float, float, int, int, int, int, int, int, int, int) { }
void SpawnExplosionSmall(float, float) { }
void SpawnDebris(float, float, int, int, int, int) { }
void SpawnScorePopup(int, int, int64_t, bool) { }
void SpawnFireworks() { }
void UpdateExplosions() { }
void UpdateParticles() { }
void UpdateDebris(float) { }
void UpdatePopups() { }
void DrawRingsAndExplosions() { }
void DrawParticles() { }
void DrawDebris(int, int, int, int) { }
void DrawPopups() { }
void DrawTitleExtra() { }
void ClearEffects(bool) { }
void ClearDebris() { }
