#pragma once
// Everything the enemies shoot: plain and aimed shots, homing rockets, the
// boss's shots and volleys and the guard's beam columns, in one pool.
#include <cstdint>

#include "resources/gfx.h"

class Graphic;
struct Enemy;
struct Player;

namespace Bullets {

namespace Kind {
inline constexpr int Aimed = 6;
inline constexpr int Plain = 7;
inline constexpr int Rocket = 9;
inline constexpr int BossVolley = 14;
inline constexpr int BossShot = 15;
inline constexpr int Beam = 18;
}  // namespace Kind

struct Bullet {
    Graphic* sheet;
    Graphic* maskSheet;      // white silhouette of the sheet, for the bright style
    const HitMask* hitmask;  // null for a beam
    int32_t maskStride;
    int32_t maskHeight;
    int32_t srcRect[4];  // x0, y0, x1, y1 of the frame last drawn
    int32_t active;
    float phase;  // shots: blink row 0 or 1; beam: life left
    int32_t drawToggle;
    int32_t sheetToggle;
    float speed;      // rocket
    int32_t heading;  // rocket, 1..32 clockwise from up
    int32_t target;   // rocket: the player slot it chases
    float life;       // rocket
    int32_t frame;
    float frameDelay;
    float frameWait;
    float turnDelay;  // rocket: steps between steering; others: blink countdown
    float turnWait;
    float beepWait;
    int32_t kind;       // Kind
    int32_t hitBox[4];  // x, y, w, h relative to the position
    float x, y;         // top-left on screen
    float vx, vy;       // per frame, already scaled at firing
};

inline constexpr int kCount = 100;
inline constexpr int kNone = kCount;  // what a fire operation returns when the pool is full

extern Bullet bullets[kCount];
extern bool bright;  // the flashing bright style

// Rocket headings 1..32: the unit step of each, and the heading it steers
// for by the quadrant of its target (index 0 unused).
extern const float kRocketX[33];
extern const float kRocketY[33];

// Each returns the slot it filled, or kNone.
int fire(const Enemy& enemy, const Player& player, bool drift, float vx);
int fireAimed(const Enemy& enemy, float vx, float vy);
int fireRocket(const Enemy& enemy);
int fireBeam(float x, float y);
int fireBossShot(const Enemy& boss, int gun, float vx, float vy);
int fireBossVolley(const Enemy& boss, int group, float vx, float vy, float speed);
void fireSound(const Enemy& enemy, int bullet);

// The wanted heading of a rocket at (rx, ry) chasing (tx, ty): 0 when they
// share an x or a y.
int rocketAim(float rx, float ry, float tx, float ty);

// A bullet reached the ship of `slot` at (x, y): armour or a lost ship.
void hitShip(Player& player, int slot, float x, float y);

}  // namespace Bullets

void ClearEnemyBullets();
void UpdateEnemyBullets();
void EnemyBulletsVsShip();
void DrawEnemyBullets();

namespace Bullets {
// God mode's shield caught a shot: a burst of red debris and a bang.
void shieldCatch(float x, float y);
}  // namespace Bullets
