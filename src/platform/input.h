#pragma once
// The pure half of the input queries: which SDL scancode answers a LegacyKey,
// and how the gamepad stands in for a few keys.
#include <cstdint>

namespace Input {

inline constexpr int kStickLow = -12000;    // a stick below this pushes left or up
inline constexpr int kStickHigh = 12001;    // at this or beyond, right or down

// The SDL scancode of a LegacyKey; 0 (SDL_SCANCODE_UNKNOWN) for values outside
// 0..99. LegacyKey::Alt answers LALT here; the query also accepts RALT.
int scancodeFor(int key);

// One reading of the open gamepad: a bit per SDL_GamepadButton and the left
// stick's axes.
struct PadState {
    uint32_t buttons = 0;
    int stickX = 0, stickY = 0;
};

// Whether the gamepad holds the key (only Left, Up, Down, Right, Space,
// LShift, Return, LCtrl, Escape and P have a gamepad meaning).
bool padHolds(int key, const PadState& pad);

}  // namespace Input
