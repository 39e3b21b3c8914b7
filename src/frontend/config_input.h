#pragma once
// The input-configuration screen (game phase 23): each player's device and
// the key or joystick button of each game function, plus the binding helpers
// the title hotkeys and the help pages share.
#include <cstdint>

// The selected line, 0..17 (player line / 9, row line % 9); the title sets
// it to 0 when it opens the screen.
extern int selectedLine;

// One frame of the screen: drawing, then keys, then duplicate removal.
void ScreenConfigInput();

// Exchanges the two players' device, keys and buttons (all fifteen fields).
void SwapInputPlayers();

// The display name of a binding: a joystick button mask or a key. The text
// lives in one buffer per kind, overwritten by the next call of that kind,
// so a caller that keeps several names copies each.
const char* InputBindingName(int joystick, int value);

namespace ConfigInput {

// The input the screen reads, replaceable for tests; the defaults are the
// platform's queries.
struct Input {
    bool (*keyDown)(int legacyKey);
    int (*joystickCount)();
    uint32_t (*joystickButtons)(int index);
};
void setInput(const Input* replacement);  // nullptr restores the platform's

// As at program start: no capture, no wait for Escape, every latch unarmed
// (so a key held when the screen opens acts only after it is released).
void reset();
bool capturing();

}  // namespace ConfigInput
