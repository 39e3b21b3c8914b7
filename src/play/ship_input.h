#pragma once
// The player's devices turned into the actions of the ship, and the
// per-frame control step of the current player's ship.

struct Player;

// Each predicate answers for player slot 0 or 1 from that slot's device.
bool IsFireDown(int slot);
bool IsLeftDown(int slot);
bool IsRightDown(int slot);
bool IsRocketDown(int slot);
bool IsUpDown(int slot);
bool IsPauseDown(int slot);
bool IsProfileKeyDown(int slot);

// Per-frame control of the ship of Game::current while a wave is played.
void UpdatePlayerInput();
// Per-frame control of the title's attract-demo ship.
void ShowDemo();

namespace ShipInput {
// Steering strength of the last left or right reading (1.0 for keys).
float analog();
// A joystick X axis reading (0..65535, 32767 centred) against the steering
// thresholds for dir -1 (left) or +1 (right); sets the strength.
bool stickSteers(int axis, int dir);
// What a shot and a rocket call; tests put recorders here.
using FireFn = void (*)(int maxInFlight, int cost);
using RocketFn = void (*)(int player);
extern FireFn fire;
extern RocketFn launch;
// Every counter and target of this module back to its start value.
void reset();

// The bonus stages are the flow's, above the play field, which installs these
// at start-up (the Specials:: operations of the same names). Unset, there is
// nothing to steer for and the storm's speed is left alone.
extern float (*meteorTargetX)();
extern float (*gemTargetX)();
extern void (*meteorThrottle)(bool accelerate, bool markSlowed);

// The auto-play pilot is the flow's too (the DemoAI:: operations of the same
// names). Unset, it leaves the presses and the step as they are and neither
// fires nor buys.
struct Pilot {
    void (*steer)(Player& p, bool& left, bool& right, float target);
    float (*shipStep)(float step);
    bool (*mayFire)();
    bool (*scooping)(const Player& p);
    bool (*meteorThrottle)();
    bool (*shopMayBuy)();
};
extern Pilot pilot;
}  // namespace ShipInput
