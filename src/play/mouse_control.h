#pragma once
// Mouse steering of the ship: the ship follows the pointer while the mouse
// moves, and the mouse buttons stand in for fire and rocket.
struct Player;

namespace MouseControl {

// True while mouse steering applies to the slot this frame.
bool applies(int slot);
bool leftDown(const Player& p, int slot);
bool rightDown(const Player& p, int slot);
// Left and right button, armed only after they were seen released.
bool fireDown(const Player& p, int slot);
bool rocketDown(const Player& p, int slot);
// Steering strength from the pointer's distance to the ship, 0.33..1.0.
float speedFactor(const Player& p);
// Grabs the pointer while a wave is flown with the mouse, else frees it.
void updateGrab();
// Follow, settle and button states back to their start values.
void reset();

}  // namespace MouseControl
