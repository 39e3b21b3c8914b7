#pragma once
// The auto-play pilot: flies the ship in auto play and in the title's attract demo.
// It looks 60 frames ahead for bullets, divers and meteors and dodges them, paces the
// ship's fire, boosts the ship over the first 90 seconds and steps the shop cursor at a
// human pace. Game thread only.
#include <cstdint>

struct Player;

namespace DemoAI {

// One moving box, in screen pixels and pixels per frame.
struct Threat {
    float left = 0, top = 0, right = 0, bottom = 0;
    float vx = 0, vy = 0;
};

constexpr int kMaxThreats = 280;
constexpr int kLookAhead = 60;  // frames the prediction looks ahead
constexpr int kNoHit = kLookAhead + 1;

void startGame();        // a new game starts: boost 1, first-call flag and fire clock reset
int startingMoney();     // money of an auto-play game at its start
void adjustFrameStep();  // auto play runs at the difficulty's game speed

// The pilot's say over the ship control: may replace the default presses (never both
// true); target is the control's own target x, -1 none.
void steer(Player& p, bool& left, bool& right, float target);
float shipStep(float step);      // the boost scales the pilot's step outside the storms
bool mayFire();                  // fire pacing; true takes the shot
bool scooping(const Player& p);  // the scoop beam runs: the ship holds fire
bool meteorThrottle();           // the storm is still slow enough to speed up

// Shop pacing: the shop moves its cursor one row when shopStep() is true, reports every
// frame whether the cursor rests on the wanted row, and buys when shopMayBuy() is true.
bool shopStep();
void shopWantsFire(bool ready);
bool shopMayBuy();

// The prediction: first frame 1..60 at which the ship, moving by step each frame toward
// target (dead zone deadZone) or by dir x step when target is below 0, meets one of the
// current threats; kNoHit for none.
int firstHit(const Player& p, float step, int dir, float target, float deadZone);

// Test seams.
void reset();               // every value back to its program-start value
void seed(uint32_t value);  // reseeds the pilot's own generator
void setThreats(const Threat* threats, int count);
int threatCount();
float plan();  // the dodge position kept from last frame, -1 none
float wanderGoal();
int boost();

}  // namespace DemoAI
