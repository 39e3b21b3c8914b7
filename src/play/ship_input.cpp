// Ship control: device reading per player slot and the per-frame step.
#include "play/ship_input.h"

namespace {
float gAnalog = 1.0f;
}  // namespace

bool IsFireDown(int slot) { return (void)slot, false; }
bool IsLeftDown(int slot) { return (void)slot, false; }
bool IsRightDown(int slot) { return (void)slot, false; }
bool IsRocketDown(int slot) { return (void)slot, false; }
bool IsUpDown(int slot) { return (void)slot, false; }
bool IsPauseDown(int slot) { return (void)slot, false; }
bool IsProfileKeyDown(int slot) { return (void)slot, false; }

void UpdatePlayerInput() { }
void ShowDemo() { }

namespace ShipInput {
float analog() { return gAnalog; }
void reset() { gAnalog = 1.0f; }
}  // namespace ShipInput
