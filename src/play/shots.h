#pragma once
// The player's shots: one pool of 100 slots holds the weapon shots, their
// linked barrels, beams, side-ship shots and the homing rockets. The hit
// tests read and end slots of the pool too.
#include <cstdint>

namespace Shots {

// The weapon kinds held in `Player::weapon`.
enum Weapon : int16_t {
    SingleShot = 0,
    DoubleShot = 1,
    TripleShot = 2,
    QuadShot = 3,
    SuperTripleShot = 4,
    Plasma = 5,
    Fireballs = 6,
    Laser = 7,
    KorIPlasma = 8,
    TimeTrialWeapon = 9,
};

inline constexpr int kSlots = 100;
inline constexpr int kRocketType = 200;  // frameType of a homing rocket
inline constexpr int kNoSlot = -1;

// The homing part of a slot; only rockets use it, but `target` is -1 on
// every other shot so that ending one never unlocks an enemy.
struct Rocket {
    float speed;        // px per frame, 10
    int32_t heading;    // 1..32: 1 up, 9 right, 17 down, 25 left
    int32_t target;     // enemy slot, -1 none
    float fuel;         // frames left, 300 at launch
    int32_t animFrame;  // 0..2
    float frameDelay;   // frames between animation steps
    float frameWait;
    float turnDelay;  // frames between heading steps
    float turnWait;
};

}  // namespace Shots

struct Shot {
    int32_t srcRect[4];  // sheet rectangle of the frame drawn last
    uint8_t active;      // 0 free
    int32_t owner;       // player slot that fired it
    int32_t type;        // type it was spawned as
    float frameTimer;    // counts down by the step scale; below 0 the frame advances
    float damage;
    int32_t frameType;  // current type; -1 ends the shot; 200 a rocket
    int32_t firstType;
    int32_t linkA;  // slots of the shots spawned with it, -1 none
    int32_t linkB;
    int16_t cost;  // shot-cost units given back when it ends
    int32_t beam;
    int32_t w, h;
    float x, y;    // top-left
    float vx, vy;  // px per frame
    Shots::Rocket rocket;
    // Spawn number of this shot and of the two linked when it was spawned:
    // a linked slot may have been freed and taken by another shot since,
    // which must then be left alone.
    uint32_t serial;
    uint32_t linkSerialA;
    uint32_t linkSerialB;
};

namespace Shots {

extern Shot shots[kSlots];
extern int spawnedCount;  // shots spawned by the last weapon call
extern int shotCount;     // shot-cost units fired this game (saved with the game)

// Frees a slot and gives its cost back to its owner (not below 0). Does
// nothing to a free slot or an index outside the pool.
void endShot(int slot);
// Ends the two shots spawned with the shot in `slot`, each only while its
// slot still holds that shot.
void endLinkedShots(int slot);
// True while `slot` holds the shot spawned with number `serial`.
bool holds(int slot, uint32_t serial);

}  // namespace Shots

// One shot of the current player's weapon and of its settled side ships;
// nothing while `Player::shotsInFlight` is `maxInFlight` or more.
void FireWeapon(int maxInFlight, int cost);
// Spawns one shot and its linked shots; its slot, or -1 when the pool is full.
int SpawnShot(float x, float y, int owner, int type, float damage, int cost, float speedFactor,
              float spread);
// A homing rocket at a weighted random target; nothing without a target.
void LaunchRocket(int player);
void UpdateShots();
void DrawShots();
// Frees every slot; callers reset `Player::shotsInFlight` themselves.
void ClearShots();
