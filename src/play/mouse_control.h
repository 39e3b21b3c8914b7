#pragma once
// Mouse steering of the ship.
namespace MouseControl {
void updateGrab();
}  // namespace MouseControl
