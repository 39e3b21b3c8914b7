// Mouse steering of the ship.
#include "play/mouse_control.h"

namespace MouseControl {
bool applies(int slot) { return (void)slot, false; }
bool leftDown(const Player&, int slot) { return (void)slot, false; }
bool rightDown(const Player&, int slot) { return (void)slot, false; }
bool fireDown(const Player&, int slot) { return (void)slot, false; }
bool rocketDown(const Player&, int slot) { return (void)slot, false; }
float speedFactor(const Player&) { return 1.0f; }
void updateGrab() { }
void reset() { }
}  // namespace MouseControl
