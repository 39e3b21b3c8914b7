#pragma once
// The meteor storm bonus stage and its results: the ship crosses a distance
// through falling rocks; fire speeds the storm up, bonus and gem meteors pay,
// a rock ends it at once.
#include <cstdint>
#include <vector>

class Graphic;
using HitMask = std::vector<uint8_t>;

namespace Specials {

// One falling meteor.
struct Meteor {
    int active;
    int srcX, srcY;  // frame's top-left in the picture; srcY steps when animated
    int height, width;
    float animWait;  // frames to the next animation step (bonus and gem meteors)
    int kind;        // MeteorKind
    int passVolume;  // 0..255, the rock's pass sound
    Graphic* picture;
    HitMask* hitMask;  // none for bonus meteors
    int maskWidth, maskHeight;
    int rect[4];  // source rectangle of the mask test
    float x, y;
    float vx;
    float fallSpeed;
};

namespace MeteorKind {
inline constexpr int Rock = 0;
inline constexpr int Bonus = 1;
inline constexpr int Gem = 2;
}  // namespace MeteorKind

inline constexpr int kMeteorSlots = 30;

// A meteor as the pilot sees it: box and this frame's motion.
struct Falling {
    float x, y, width, height, dx, dy;
    int kind;
};

// One row of the reward of a finished storm.
struct StormReward {
    int64_t points;  // times the player's multiplier
    int credits;
    int site;
    int resultsMs;  // 0: the default 3000
};

// Starts the storm for Game::current.
void startMeteorStorm();

// The storm's speed control, every frame from the ship control: accelerate
// while fire is held, else slow down (markSlowed spoils a perfect run).
void meteorThrottle(bool accelerate, bool markSlowed);
float meteorSpeed();
// Centre x of the lowest meteor still worth dodging, -1 when none.
float meteorTargetX();
// Up to max records of the active meteors in slot order; the count written.
int fallingMeteors(Falling* out, int max);

void meteorFrame();
void meteorScreen();
void meteorResultsFrame();
void meteorResultsScreen();

// The reward row (0..3) of a storm flown at `percent` speed, slowed or not,
// and the row's payment sober or drunk.
int stormRewardRow(float percent, bool slowed);
const StormReward& stormReward(int row, bool drunk);

// Test seams: the slots, and the storm's running values.
Meteor* meteorSlots();
struct StormState {
    float meteorsAllowed;
    int meteorsFalling;
    float distance;     // 0 finished, 1 crashed, above 1 in flight
    uint32_t startsAt;  // ms: the flight starts
    float drift;
    float speed;
    int slowFrames, fastFrames;
    float speedPercent;
    bool slowed;
    bool drunk;
    uint32_t introUntil;  // ms: the intro, later the results
    int colour;           // rock tint 0..2
};
StormState& stormState();

}  // namespace Specials
