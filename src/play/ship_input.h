#pragma once
// The player's devices turned into the actions of the ship, and the
// per-frame control step of the current player's ship.

struct Player;

// Each predicate answers for player slot 0 or 1 from that slot's device.
bool IsFireDown(int slot);
// Fire as a screen's press (a purchase, a prompt): fire held since the screen
// changed reads as up until it has been let go. Play fires with IsFireDown.
bool IsFirePressed(int slot);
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
}  // namespace ShipInput
