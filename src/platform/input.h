#pragma once
// The pure half of the input queries: which SDL scancode answers a LegacyKey,
// and how the gamepad stands in for a few keys.
#include <cstdint>

namespace Input {

inline constexpr int kStickLow = -12000;  // a stick below this pushes left or up
inline constexpr int kStickHigh = 12001;  // at this or beyond, right or down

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

// Presses seen in the events the platform pumped. A key or mouse button
// that went down and up again between two reads of the device's state (a
// touchpad's tap, a fast click) still counts as held in the frame whose
// events held the press; frames are Platform::frameCounter() values. The
// held state is read from the device as before: a press only adds to it.
void notePress(int scancode, uint32_t frame);
void noteMouseButton(int button, uint32_t frame);  // SDL_BUTTON_LEFT, ...
bool pressSeen(int scancode, uint32_t frame);
bool mouseButtonSeen(int button, uint32_t frame);
bool anyPressSeen(uint32_t frame);
void forgetPresses();

}  // namespace Input
