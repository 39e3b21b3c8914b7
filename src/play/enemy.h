#pragma once
// The enemy record: one per alien on the play field, 150 per player slot.
//
// The saved game copies the fields one by one in this order, so the field
// order and widths are a file format: add nothing among them, remove
// nothing, reorder nothing. Fields the saved game does not know go after
// sparkleTimer.
#include <cstddef>
#include <cstdint>
#include <vector>

class Graphic;
using HitMask = std::vector<uint8_t>;

// Speeds are px per frame, timers frames; both are scaled by the frame step.
struct Enemy {
    int32_t active;      // 1 while the slot holds a live enemy
    float x, y;          // sprite top-left (the boss: its centre - 16)
    float homeX, homeY;  // the boss's home
    float vx, vy;
    float ax, ay;       // path or pattern point / 256
    float speedFactor;  // wanderers and money ships
    float stepTimer;    // frames on the current path or pattern point
    float formationX, formationY;
    float speed, speedY;             // visitors and wanderers
    float swayOffsetX, swayOffsetY;  // added when drawn and when hit-tested
    int32_t curveFactor;             // rising levels: the member's attack-chance step
    float curveRate, curvePhase;     // rising levels: attack chance / 512, and its sum
    int32_t sideOwner;               // player slot of a side ship
    int32_t sideOffsetX;             // from the ship's x
    int32_t side;                    // 0 left, 1 right
    int32_t bossReturning;
    int32_t sideSettled;
    int32_t escortLeader;
    int32_t escortOf;        // slot of the leader, -1 none
    int32_t savedShootRate;  // a leader's, before it took escorts
    float savedHitPoints;
    float spareA, spareB;    // no behaviour reads them
    float beamVx, beamVy;    // while beamed up
    float appearDelay;       // frames before an entering member moves
    float turnTimer;         // frames to the next edge check
    float turnStep;          // states 6, 12: turn wait; 9, 11, 18: frame delay
    int32_t state;           // Enemies::State
    int32_t pattern;         // index into Enemies::attackPatterns
    int32_t alienKind;       // 1..6
    int32_t frameY, frameX;  // source of the current frame, px
    int32_t direction;       // 0..39 of wanderers and money ships
    // Wanderers and money ships: 1 turn counter-clockwise, 2 straight,
    // 3 clockwise. Chaser and guard: 0 right, 1 left. Bonus alien: 0 right,
    // 1 left, 3 fleeing upwards.
    int32_t directionMode;
    int32_t driftTurnWait;
    int32_t alpha;
    float driftX, driftAccel;  // a formation wanderer's sideways drift
    float riseSpeed, riseAccel, weaveSpeed, weaveAccel, weaveTimer, weavePeriod;
    float frame;
    float frameDelay, frameTimer;  // reload value and countdown
    int32_t frameDirection;        // 1 frames count up, 0 down
    int32_t reservedFacing;        // always 0
    int32_t hitFlash;              // frames of white flash left
    Graphic* sheet;
    Graphic* maskSheet;      // white silhouette of the sheet
    Graphic* previousSheet;  // before an armour change
    Graphic* previousMaskSheet;
    HitMask* hitmask;  // null: a box hit is a hit
    int32_t maskStride, maskHeight;
    int32_t srcRect[4];   // x0, y0, x1, y1 drawn last, unclipped
    int32_t morphFrames;  // armour change countdown, 100 to 0
    float hitPoints, maxHitPoints;
    int64_t points;
    int32_t attackChance;  // a dive with chance 1 in this per frame; 0 never
    int32_t attackChanceStep;
    int32_t shootRate;  // a shot when RandomFloat(0, rate) < 2 s or 3 s
    int32_t shootRateStep;
    int32_t patternEnd;     // end kind of the pattern in use
    int32_t maskBounds[8];  // hit-mask bounds of the alien kind
    int32_t hitRect[4];     // x, y, w, h inside the frame
    int32_t group;          // level group, or the boss's current path
    int32_t idSet;
    int32_t pointIndex;     // 0..149 on the current path or pattern
    float frameDelayScale;  // frame delay = hitPoints / this
    int32_t spareC;         // no behaviour reads it
    float turnStepReload;
    int32_t lastFrame;
    int32_t frameLoop;     // 1 frames ping-pong, 0 they wrap
    int32_t faceOverride;  // facing to use once, -1 none
    // The boss's special points of group kinds 7, 8 and 9.
    struct SpecialPoints {
        int32_t active[3][10];
        struct Places {
            float x[10];
            float y[10];
        } kind[3];
    } specialPoints;
    int32_t explosionColour[5];  // flare index, explosion size, r, g, b
    uint8_t special;             // locked by a player rocket
    uint8_t bomb;                // an explosive alien
    uint8_t sparkle;             // drawn as sparks instead of the sprite
    float sparkleTimer;
    // Not in the saved game.
    int32_t shotCooldown;  // set by an armour change
};

// The saved game's runs rely on these offsets.
static_assert(offsetof(Enemy, active) == 0);
static_assert(offsetof(Enemy, escortOf) == 104);
static_assert(offsetof(Enemy, savedShootRate) == 108);
static_assert(offsetof(Enemy, turnTimer) == 136);
static_assert(offsetof(Enemy, turnStep) == 140);
static_assert(offsetof(Enemy, state) == 144);
static_assert(offsetof(Enemy, pattern) == 148);
static_assert(offsetof(Enemy, alienKind) == 152);
static_assert(offsetof(Enemy, hitFlash) == 232);
static_assert(offsetof(Enemy, sheet) == 240);
static_assert(offsetof(Enemy, hitmask) == 272);
static_assert(offsetof(Enemy, maskStride) == 280);
static_assert(offsetof(Enemy, maxHitPoints) == 312);
static_assert(offsetof(Enemy, points) == 320);
static_assert(offsetof(Enemy, attackChance) == 328);
static_assert(offsetof(Enemy, shootRate) == 336);
static_assert(offsetof(Enemy, patternEnd) == 344);
static_assert(offsetof(Enemy, maskBounds) == 348);
static_assert(offsetof(Enemy, hitRect) == 380);
static_assert(offsetof(Enemy, group) == 396);
static_assert(offsetof(Enemy, faceOverride) == 428);
static_assert(offsetof(Enemy, specialPoints) == 432);
static_assert(offsetof(Enemy, specialPoints.kind) == 552);
static_assert(offsetof(Enemy, explosionColour) == 792);
static_assert(offsetof(Enemy, special) == 812);
static_assert(offsetof(Enemy, sparkle) == 814);
static_assert(offsetof(Enemy, sparkleTimer) == 816);
static_assert(offsetof(Enemy, shotCooldown) == 820);
static_assert(sizeof(Enemy) == 824);

namespace Enemies {

namespace State {
inline constexpr int Entering = 1;       // waits appearDelay, then flies the entry path
inline constexpr int Formation = 2;      // eases home, sways, may dive
inline constexpr int Diving = 3;         // follows an attack pattern
inline constexpr int Wandering = 4;      // drifts down and sideways, wraps to the top
inline constexpr int BeamedUp = 5;       // flies off upward after a capture
inline constexpr int Malfunction = 6;    // 40 directions, wraps on all sides
inline constexpr int Unused7 = 7;        // not moved; nothing sets it
inline constexpr int SideShip = 8;       // flies beside a player's ship
inline constexpr int HurryUpChaser = 9;  // crosses the screen releasing rockets
inline constexpr int Rising = 10;        // rises and leaves off the top
inline constexpr int MoneySucker = 11;   // the bonus alien
inline constexpr int MoneyShip = 12;
inline constexpr int Boss = 13;
inline constexpr int Guard = 18;  // the rare guard, fires beam columns
}  // namespace State

inline constexpr int kTables = 4;
inline constexpr int kPerTable = 150;

// Table t belongs to player slot t; in mode Together both ships share table 0.
extern Enemy enemies[kTables][kPerTable];
// The kind an armoured alien turns into (0 none).
extern int16_t alienIndex[kTables][kPerTable];
extern int bossIndex;   // slot of the boss this frame, -1 none
extern int idleFrames;  // frames in a row in which no enemy moved

}  // namespace Enemies
